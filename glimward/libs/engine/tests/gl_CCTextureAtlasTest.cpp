/*
 * Exercises CCTextureAtlas over a 1 x 1 white texture, so each quad draws in its vertex colour
 * alone. quad() builds 8 x 8 squares in 10-pixel slots along x and stores an id in their z. ids()
 * reads those ids back, showing the order of the used quads after each edit. The drawing tests
 * sample slot centres in the read-back frame, which shows what the atlas's GL buffers held at the
 * time of each draw.
 */
#include <GLES/gl.h>

#include <vector>

#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "TextureTestSupport.h"

namespace glimward::test {
namespace {

class CCTextureAtlasTest : public TextureGLTest {
protected:
    void SetUp() override {
        TextureGLTest::SetUp();
        // A fresh white texture is made for every test and released in TearDown; atlas() hands it
        // to each atlas.
        white_ = new CCTexture2D();
        const unsigned char pixel[4] = {255, 255, 255, 255};
        ASSERT_TRUE(white_->initWithData(pixel, kPixelFormatRGBA8888, 1, 1, CGSize{1, 1}));
    }
    void TearDown() override {
        white_->release();
        TextureGLTest::TearDown();
    }
    // The capacity is the number of quads the atlas makes room for. The result is null when the
    // capacity is refused, as it is past kMaxCapacity.
    CCTextureAtlas* atlas(unsigned capacity) { return CCTextureAtlas::textureAtlasWithTexture(white_, capacity); }

    // Quad `id` covers x from 10 * slot to 10 * slot + 8, y 0 to 8, in one colour; its id rides in z.
    static ccV3F_C4B_T2F_Quad quad(int id, int slot, ccColor4B colour = ccc4(255, 0, 0, 255)) {
        // Slot 3, for example, spans x 30 to 38 and y 0 to 8; z carries the id and is not used as
        // a depth.
        const float left = 10.0f * slot, right = left + 8, z = static_cast<float>(id);
        ccV3F_C4B_T2F_Quad q;
        q.tl.vertices = {left, 8, z};
        q.bl.vertices = {left, 0, z};
        q.tr.vertices = {right, 8, z};
        q.br.vertices = {right, 0, z};
        for (ccV3F_C4B_T2F* corner : {&q.tl, &q.bl, &q.tr, &q.br}) corner->colors = colour;
        return q;
    }
    // Ids of the quads in use, read back from their z.
    static std::vector<int> ids(const CCTextureAtlas* a) {
        std::vector<int> out;
        // Reads only the first totalQuads entries and takes each id from the top-left corner's z;
        // zero-filled quads read as id 0.
        for (unsigned i = 0; i < a->totalQuads(); ++i) out.push_back(static_cast<int>(a->quads()[i].tl.vertices.z));
        return out;
    }
    // Samples the centre of a slot, at 10 * slot + 4 along x and height 4, inside the quad's 8 x 8
    // square.
    platform::Rgba slotColour(const platform::Image& image, int slot) { return pixelAt(image, 10 * slot + 4, 4); }

    CCTexture2D* white_ = nullptr;
};

TEST_F(CCTextureAtlasTest, EditsKeepTheQuadsInOrder) {
    struct Case {
        const char* name;
        void (*edit)(CCTextureAtlas*);
        std::vector<int> expected;
    };
    // Every case starts from quads 0 to 4 in a capacity of 10.
    const Case cases[] = {
        {"move 1 to 3", [](CCTextureAtlas* a) { a->insertQuadFromIndex(1, 3); }, {0, 2, 3, 1, 4}},
        {"move 3 to 1", [](CCTextureAtlas* a) { a->insertQuadFromIndex(3, 1); }, {0, 3, 1, 2, 4}},
        {"move onto itself", [](CCTextureAtlas* a) { a->insertQuadFromIndex(2, 2); }, {0, 1, 2, 3, 4}},
        {"insert at 2", [](CCTextureAtlas* a) { const auto q = quad(9, 0); a->insertQuad(&q, 2); }, {0, 1, 9, 2, 3, 4}},
        {"remove 0", [](CCTextureAtlas* a) { a->removeQuadAtIndex(0); }, {1, 2, 3, 4}},
        {"update past the end", [](CCTextureAtlas* a) { const auto q = quad(9, 0); a->updateQuad(&q, 7); },
         {0, 1, 2, 3, 4, 0, 0, 9}},
        {"shrink below the count", [](CCTextureAtlas* a) { EXPECT_TRUE(a->resizeCapacity(3)); }, {0, 1, 2}},
        {"grow", [](CCTextureAtlas* a) { EXPECT_TRUE(a->resizeCapacity(40)); }, {0, 1, 2, 3, 4}},
        {"remove all", [](CCTextureAtlas* a) { a->removeAllQuads(); }, {}},
    };
    // Each case gets a fresh atlas, filled by inserting quads 0 to 4 at the end. In "move 1 to 3",
    // quad 1 leaves 0,1,2,3,4 to give 0,2,3,4 and goes back in at index 3, giving 0,2,3,1,4.
    // "update past the end" writes index 7 of five quads, so the count grows to 8 and the gap at 5
    // and 6 reads as id 0. Shrinking the capacity to 3 drops the quads past it.
    for (const Case& c : cases) {
        CCTextureAtlas* a = atlas(10);
        ASSERT_TRUE(a);
        for (int i = 0; i < 5; ++i) {
            const auto q = quad(i, i);
            a->insertQuad(&q, static_cast<unsigned>(i));
        }
        c.edit(a);
        EXPECT_EQ(ids(a), c.expected) << c.name;
    }

    CCTextureAtlas* empty = atlas(10);
    const auto q = quad(5, 5);
    // An update at index 5 of an empty atlas counts every quad up to it, six in all. Quads 0 to 4
    // are zero-filled, down to a colour alpha of 0, and description prints the count after two
    // spaces.
    empty->updateQuad(&q, 5);
    EXPECT_EQ(empty->totalQuads(), 6u) << "update at 5 of an empty atlas";
    EXPECT_EQ(ids(empty), (std::vector<int>{0, 0, 0, 0, 0, 5}));
    EXPECT_EQ(empty->quads()[0].tl.colors.a, 0) << "skipped quads are zero-filled";
    EXPECT_NE(empty->description().find("| totalQuads =  6>"), std::string::npos) << empty->description();
}

TEST_F(CCTextureAtlasTest, DrawsQuadsFromItsBuffersAndNoChangeStaysBehind) {
    CCTextureAtlas* a = atlas(10);
    const ccColor4B red = ccc4(255, 0, 0, 255), blue = ccc4(0, 0, 255, 255), green = ccc4(0, 255, 0, 255);
    // Every slot of capacity 10 is filled with red through updates, and all ten are drawn once.
    for (int i = 0; i < 10; ++i) {
        const auto q = quad(i, i, red);
        a->updateQuad(&q, static_cast<unsigned>(i));
    }
    a->drawQuads();
    EXPECT_EQ(slotColour(frame(), 9), (platform::Rgba{255, 0, 0, 255}));

    // A change to quad 7, then a draw of quads 0 to 4 only: a full draw afterwards shows quad 7 changed.
    const auto changed = quad(7, 7, blue);
    a->updateQuad(&changed, 7);
    glClear(GL_COLOR_BUFFER_BIT);
    // Only quads 0 to 4 reach the frame, so slot 4 is red and slot 7 keeps the black of the clear.
    a->drawNumberOfQuads(5);
    platform::Image image = frame();
    EXPECT_EQ(slotColour(image, 4), (platform::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(slotColour(image, 7), (platform::Rgba{0, 0, 0, 255})) << "not drawn";
    a->drawQuads();
    EXPECT_EQ(slotColour(frame(), 7), (platform::Rgba{0, 0, 255, 255}));

    // A run from the middle.
    glClear(GL_COLOR_BUFFER_BIT);
    // drawNumberOfQuads(n, start) draws n quads from index start. Here that is quads 6 and 7,
    // leaving slots 5 and 8 black.
    a->drawNumberOfQuads(2, 6);
    image = frame();
    EXPECT_EQ(slotColour(image, 5), (platform::Rgba{0, 0, 0, 255}));
    EXPECT_EQ(slotColour(image, 6), (platform::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(slotColour(image, 7), (platform::Rgba{0, 0, 255, 255}));
    EXPECT_EQ(slotColour(image, 8), (platform::Rgba{0, 0, 0, 255}));

    // Emptying does not mark the quads changed: a quad written behind the atlas's back stays
    // unseen until the next edit marks them.
    a->removeAllQuads();
    // Green is written into quad 2's memory directly through quads(), after totalQuads has gone to
    // 0, so no atlas call marks the buffers for upload.
    a->quads()[2].tl.colors = a->quads()[2].bl.colors = a->quads()[2].tr.colors = a->quads()[2].br.colors = green;
    // No clear comes before this draw, and slot 2 was black in the last frame. Red here therefore
    // means the old buffer contents were drawn, not the green now in memory.
    a->drawNumberOfQuads(3);
    EXPECT_EQ(slotColour(frame(), 2), (platform::Rgba{255, 0, 0, 255}));
    const auto first = quad(0, 0, red);
    // Inserting one quad marks the buffers for upload. The next three-quad draw then takes quads 0
    // to 2 from memory, including the green quad 2, even though totalQuads is 1.
    a->insertQuad(&first, 0);
    a->drawNumberOfQuads(3);
    EXPECT_EQ(slotColour(frame(), 2), (platform::Rgba{0, 255, 0, 255}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(CCTextureAtlasTest, GrowingKeepsTheQuadsDrawable) {
    // Two green quads fill capacity 2. After the resize to 12, an update at 11 zero-fills indices
    // 2 to 10. Quad 1 must survive the buffer growth, and quad 11 must land in the grown buffer.
    CCTextureAtlas* a = atlas(2);
    for (int i = 0; i < 2; ++i) {
        const auto q = quad(i, i, ccc4(0, 255, 0, 255));
        a->updateQuad(&q, static_cast<unsigned>(i));
    }
    ASSERT_TRUE(a->resizeCapacity(12));
    const auto q = quad(11, 11, ccc4(0, 0, 255, 255));
    a->updateQuad(&q, 11);
    a->drawQuads();
    const platform::Image image = frame();
    EXPECT_EQ(slotColour(image, 1), (platform::Rgba{0, 255, 0, 255}));
    EXPECT_EQ(slotColour(image, 11), (platform::Rgba{0, 0, 255, 255}));
}

TEST_F(CCTextureAtlasTest, CapacitiesBeyondSixteenBitIndicesAreRefused) {
    LogLines log;
    // Past kMaxCapacity, creation returns null and resizeCapacity returns false. Each refusal
    // writes one log line, and the atlas keeps its old capacity.
    EXPECT_EQ(atlas(CCTextureAtlas::kMaxCapacity + 1), nullptr);
    CCTextureAtlas* a = atlas(CCTextureAtlas::kMaxCapacity);
    ASSERT_TRUE(a);
    const auto q = quad(3, 3);
    // Updating the last index fills the atlas, so totalQuads reaches kMaxCapacity.
    a->updateQuad(&q, CCTextureAtlas::kMaxCapacity - 1);
    EXPECT_FALSE(a->resizeCapacity(CCTextureAtlas::kMaxCapacity + 1));
    EXPECT_EQ(a->capacity(), CCTextureAtlas::kMaxCapacity) << "left as it was";
    EXPECT_EQ(a->totalQuads(), CCTextureAtlas::kMaxCapacity);
    EXPECT_EQ(log.lines.size(), 2u) << log.all();
    // A texture file that does not exist gives no atlas.
    EXPECT_EQ(CCTextureAtlas::textureAtlasWithFile("missing.png", 4), nullptr);
}

TEST_F(CCTextureAtlasTest, IndexErrorsStopTheProgram) {
    // The atlas has capacity 4 and one quad in use. updateQuad and insertQuad at index 4, a move
    // to index 1, a removal at index 1 and a second init each stop the program with the message
    // shown.
    CCTextureAtlas* a = atlas(4);
    const auto q = quad(0, 0);
    a->updateQuad(&q, 0);
    EXPECT_DEATH(a->updateQuad(&q, 4), "updateQuadWithTexture: Invalid index");
    EXPECT_DEATH(a->insertQuad(&q, 4), "insertQuadWithTexture: Invalid index");
    EXPECT_DEATH(a->insertQuadFromIndex(0, 1), "insertQuadFromIndex:atIndex: Invalid index");
    EXPECT_DEATH(a->removeQuadAtIndex(1), "removeQuadAtIndex: Invalid index");
    EXPECT_DEATH(a->initWithTexture(white_, 4), "CCTextureAtlas re-initialization is not allowed");
}

}  // namespace
}  // namespace glimward::test
