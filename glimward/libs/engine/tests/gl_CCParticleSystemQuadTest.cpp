// Quad and point particle systems on an offscreen ES 1.1 surface: the quads they write, their
// texture coordinates, what they draw, the presets and particle descriptions with real textures.
#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "support/CCFileUtils.h"
#include "particles/CCParticleExamples.h"
#include "particles/CCParticleSystemPoint.h"
#include "particles/CCParticleSystemQuad.h"
#include "sprites/CCSpriteFrame.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "EngineTest.h"
#include "GLCanvas.h"
#include "platform/LogCapture.h"
#include "director/ccDirectorServices.h"
#include "support/ccRandom.h"
#include "platform/Plist.h"
#include "platform/PlistValue.h"

namespace glimward::test {
namespace {

using platform::PlistValue;

// SetUp makes this the bundle path, so particleWithFile resolves bare names such as
// "particles_embedded.plist" here.
const std::string kFixtures = std::string(TEST_SOURCE_DIR) + "/fixtures";

// An autoreleased texture of one colour.
CCTexture2D* plainTexture(unsigned side, ccColor4B colour) {
    std::vector<ccColor4B> pixels(side * side, colour);
    auto* texture = new CCTexture2D();
    texture->initWithData(pixels.data(), kPixelFormatRGBA8888, side, side, CGSizeMake(side, side));
    // Autoreleased, so pool_.drain() in TearDown releases it unless a system or frame still holds
    // it.
    texture->autorelease();
    return texture;
}

sCCParticle particle(float size, float rotation, ccColor4F colour) {
    // Zero-initialised: only size, rotation, colour and lifeLeft are non-zero.
    sCCParticle p{};
    p.size = size;
    p.rotation = rotation;
    p.color = colour;
    p.lifeLeft = 1;
    return p;
}

// Over a white texture, one long-lived particle of one size and colour at a pixel position.
void emitSteady(CCParticleSystem* system, float size, ccColor4F colour, CGPoint at) {
    system->setTexture(plainTexture(8, {255, 255, 255, 255}));
    // Grouped, with the end size equal to the start size and one colour at both ends, so nothing
    // but the emitter position changes the quad. A life of 10 outlasts every update these tests
    // run.
    system->setPositionType(kCCPositionTypeGrouped);
    system->setLife(10);
    system->setStartSize(size);
    system->setEndSize(kCCParticleStartSizeEqualToEndSize);
    system->setStartColor(colour);
    system->setEndColor(colour);
    system->setSourcePosition(at);
    // Adds one particle at once instead of waiting for the emission rate.
    system->addParticle();
}

class ParticleQuadGLTest : public EngineTest {
protected:
    void SetUp() override {
        canvas_ = GLCanvas::create(64, 64);
        ASSERT_TRUE(canvas_);
        // A fixed seed gives the random variances the same values on every run.
        ccSrandom(3);
        CCFileUtils::setBundlePath(kFixtures);
    }
    void TearDown() override {
        // The autoreleased systems and textures are released first; the shared scheduler and
        // texture cache are purged after that.
        pool_.drain();
        CCScheduler::purgeSharedScheduler();
        CCTextureCache::purgeSharedTextureCache();
        CCFileUtils::setBundlePath("");
        // Clears the window services that the preset test installs.
        ccSetDirectorServices(nullptr);
        EngineTest::TearDown();
    }
    std::unique_ptr<GLCanvas> canvas_;
};

TEST_F(ParticleQuadGLTest, QuadCornersTurnClockwiseWithRotation) {
    struct Case {
        float rotation;
        ccVertex2F bl, br, tl, tr;
    };
    // Size 10 at (100, 50) gives half-sides of 5, so the unrotated corners are 95 to 105 and 45 to
    // 55. At 90 degrees, y pointing up, bl moves from (95, 45) to (95, 55), the old top-left: a
    // clockwise turn.
    const Case cases[] = {
        {0, {95, 45}, {105, 45}, {95, 55}, {105, 55}},
        {90, {95, 55}, {95, 45}, {105, 55}, {105, 45}},
        {180, {105, 55}, {95, 55}, {105, 45}, {95, 45}},
    };
    CCParticleSystemQuad* system = new CCParticleSystemQuad();
    ASSERT_TRUE(system->initWithTotalParticles(2));
    system->autorelease();
    for (const Case& c : cases) {
        sCCParticle p = particle(10, c.rotation, {1, 1, 1, 1});
        // Selects slot 1 of 2 as the quad that updateQuadWithParticle writes, which is why
        // quads()[1] is checked.
        system->setParticleIdx(1);
        system->updateQuadWithParticle(&p, CGPointMake(100, 50));
        const ccV2F_C4B_T2F_Quad& q = system->quads()[1];
        const std::pair<ccVertex2F, ccVertex2F> corners[] = {{q.bl.vertices, c.bl}, {q.br.vertices, c.br},
                                                             {q.tl.vertices, c.tl}, {q.tr.vertices, c.tr}};
        for (const auto& [got, want] : corners) {
            EXPECT_NEAR(got.x, want.x, 1e-3) << "rotation " << c.rotation;
            EXPECT_NEAR(got.y, want.y, 1e-3) << "rotation " << c.rotation;
        }
    }
}

TEST_F(ParticleQuadGLTest, ColourBytesTruncateAndClamp) {
    struct Case {
        float component;
        uint8_t byte;
    };
    CCParticleSystemQuad* system = new CCParticleSystemQuad();
    ASSERT_TRUE(system->initWithTotalParticles(1));
    system->autorelease();
    // 0.5 x 255 = 127.5 truncates to 127. Values above 1 clamp to 255, and negative values and NaN
    // give 0. The same component is the alpha, checked on another corner.
    for (const Case& c : {Case{0.5f, 127}, {1, 255}, {0, 0}, {1.5f, 255}, {-0.2f, 0}, {NAN, 0}}) {
        sCCParticle p = particle(4, 0, {c.component, 0, 0, c.component});
        system->setParticleIdx(0);
        system->updateQuadWithParticle(&p, CGPointZero);
        EXPECT_EQ(system->quads()[0].tr.colors.r, c.byte) << c.component;
        EXPECT_EQ(system->quads()[0].bl.colors.a, c.byte) << c.component;
    }
}

TEST_F(ParticleQuadGLTest, TextureRectangleMapsTopRowToTheTopEdge) {
    struct Case {
        float scale;
        CGRect rect;  // points
        float left, right, top, bottom;
    };
    // Over a 64-pixel texture, the rectangle (32, 16, 32, 16) gives u from 32/64 = 0.5 to 1 and v
    // from 16/64 = 0.25 to 32/64 = 0.5. At scale 2, a 16-point rectangle is 32 pixels, so 0.5
    // again. v = top sits on the tl corner, so row 0 of the texture is the quad's top edge.
    const Case cases[] = {
        {1, {{0, 0}, {32, 32}}, 0, 0.5f, 0, 0.5f},
        {1, {{32, 16}, {32, 16}}, 0.5f, 1, 0.25f, 0.5f},
        {2, {{0, 0}, {16, 16}}, 0, 0.5f, 0, 0.5f},
    };
    for (const Case& c : cases) {
        // A global, set again by each case before the system is built.
        __ccContentScaleFactor = c.scale;
        CCParticleSystemQuad* system = new CCParticleSystemQuad();
        ASSERT_TRUE(system->initWithTotalParticles(3));
        system->autorelease();
        // The rectangle is written into every quad of the pool, all three of them.
        system->setTexture(plainTexture(64, {255, 255, 255, 255}), c.rect);
        for (int i = 0; i < 3; ++i) {
            const ccV2F_C4B_T2F_Quad& q = system->quads()[i];
            EXPECT_FLOAT_EQ(q.bl.texCoords.u, c.left);
            EXPECT_FLOAT_EQ(q.tr.texCoords.u, c.right);
            EXPECT_FLOAT_EQ(q.tl.texCoords.v, c.top);
            EXPECT_FLOAT_EQ(q.br.texCoords.v, c.bottom);
        }
    }
}

// A frame gives its whole texture, not its rectangle; a frame with an offset is refused.
TEST_F(ParticleQuadGLTest, DisplayFrameTakesTheWholeTexture) {
    CCParticleSystemQuad* system = new CCParticleSystemQuad();
    ASSERT_TRUE(system->initWithTotalParticles(1));
    system->autorelease();
    CCTexture2D* texture = plainTexture(64, {255, 255, 255, 255});
    system->setDisplayFrame(CCSpriteFrame::frameWithTexture(texture, CGRectMake(0, 0, 16, 16)));
    EXPECT_EQ(system->texture(), texture);
    // The frame asks for 16 x 16 of a 64 x 64 texture, yet u and v reach 1: the whole texture is
    // mapped.
    EXPECT_FLOAT_EQ(system->quads()[0].tr.texCoords.u, 1);
    EXPECT_FLOAT_EQ(system->quads()[0].bl.texCoords.v, 1);
    // An offset of (2, 0) is enough to make setDisplayFrame abort.
    CCSpriteFrame* offset = CCSpriteFrame::frameWithTexture(texture, CGRectMake(0, 0, 16, 16), false,
                                                            CGPointMake(2, 0), CGSizeMake(16, 16));
    EXPECT_DEATH(system->setDisplayFrame(offset), "QuadParticle only supports SpriteFrames with no offsets");
}

TEST_F(ParticleQuadGLTest, IndicesMakeTwoTrianglesAQuad) {
    CCParticleSystemQuad* system = new CCParticleSystemQuad();
    ASSERT_TRUE(system->initWithTotalParticles(kCCParticleMaxPool));
    system->autorelease();
    // Each quad takes six indices, triangles (0, 1, 2) and (3, 2, 1) of its four vertices. The
    // expected values put the last quad's vertices at 65532 to 65535, so kCCParticleMaxPool quads
    // fill the 16-bit index range exactly.
    const uint16_t* last = system->indices() + (kCCParticleMaxPool - 1) * 6;
    const std::vector<uint16_t> six(last, last + 6);
    EXPECT_EQ(six, (std::vector<uint16_t>{65532, 65533, 65534, 65535, 65534, 65533}));
}

// One red particle of 16 pixels at (20, 40) reads back red there and nowhere else; a pool that
// grew after the update draws what the update wrote.
TEST_F(ParticleQuadGLTest, DrawsLivingParticlesHeadless) {
    CCParticleSystemQuad* system = new CCParticleSystemQuad();
    ASSERT_TRUE(system->initWithTotalParticles(4));
    system->autorelease();
    // A 16-pixel red particle at (20, 40) covers 12 to 28 by 32 to 48, so (27, 47) is inside and
    // (30, 40) is outside.
    emitSteady(system, 16, {1, 0, 0, 1}, CGPointMake(20, 40));
    system->update(0.1f);
    system->setSourcePosition(CGPointMake(50, 10));
    // Added after the update, so its quad was not written yet and (50, 10) stays dark in the first
    // draw.
    system->addParticle();  // not written by any update: drawn from the next one on
    EXPECT_EQ(system->particleIdx(), 1u);
    system->draw();
    canvas_->capture();
    EXPECT_EQ(canvas_->pixel(20, 40), (platform::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(canvas_->pixel(27, 47), (platform::Rgba{255, 0, 0, 255}));
    EXPECT_FALSE(canvas_->lit(30, 40));
    EXPECT_FALSE(canvas_->lit(50, 10));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    canvas_->resetState();
    // This update writes the second particle's quad, so it is drawn this time.
    system->update(0.1f);
    system->draw();
    canvas_->capture();
    EXPECT_TRUE(canvas_->lit(50, 10));
    GLint buffer = -1;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &buffer);
    // The draw leaves no array buffer bound.
    EXPECT_EQ(buffer, 0);
}

TEST_F(ParticleQuadGLTest, PointSystemDrawsSizedPointsAndKeepsItsLimits) {
    CCParticleSystemPoint* system = new CCParticleSystemPoint();
    ASSERT_TRUE(system->initWithTotalParticles(2));
    system->autorelease();
    // A 12-pixel point at (32, 32) reaches 6 pixels each way: (36, 28) is inside and (40, 32) is
    // outside.
    emitSteady(system, 12, {0, 1, 0, 1}, CGPointMake(32, 32));
    system->update(0.1f);
    EXPECT_FLOAT_EQ(system->vertices()[0].size, 12);
    system->draw();
    canvas_->capture();
    EXPECT_EQ(canvas_->pixel(32, 32), (platform::Rgba{0, 255, 0, 255}));
    EXPECT_EQ(canvas_->pixel(36, 28), (platform::Rgba{0, 255, 0, 255}));
    EXPECT_FALSE(canvas_->lit(40, 32));
    // After the draw, the texture coordinate array is on and the point sprite and point size array
    // are off.
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_POINT_SPRITE_OES));
    EXPECT_FALSE(glIsEnabled(GL_POINT_SIZE_ARRAY_OES));

    // 64 is the largest size allowed and a start spin of 0 is accepted. A size of 65, a size of -2
    // and any non-zero end spin abort.
    system->setEndSize(64);
    system->setStartSpin(0);
    EXPECT_DEATH(system->setStartSize(65), "PointParticleSystem only supports 0 <= size <= 64");
    EXPECT_DEATH(system->setEndSize(-2), "PointParticleSystem only supports 0 <= size <= 64");
    EXPECT_DEATH(system->setEndSpin(10), "PointParticleSystem doesn't support spinning");
}

TEST_F(ParticleQuadGLTest, PresetsTakeTheirTableValues) {
    // A 480 x 320 window puts the centred presets at (240, 160). The rates follow count over life,
    // for example 1500 / 3.5 for fireworks, or count over duration, 700 / 0.1 = 7000 for the
    // explosion.
    static const ccDirectorServices window{[] { return CGSizeMake(480, 320); }, nullptr, nullptr};
    ccSetDirectorServices(&window);
    struct Case {
        const char* name;
        CCParticleSystemQuad* (*make)();
        unsigned count;
        float duration, rate;
        CGPoint position, posVar;
        bool additive;
    };
    const Case cases[] = {
        {"fireworks", []() -> CCParticleSystemQuad* { return CCParticleFireworks::node(); }, 1500, -1, 1500 / 3.5f,
         {240, 160}, {0, 0}, false},
        {"fire", []() -> CCParticleSystemQuad* { return CCParticleFire::node(); }, 250, -1, 250 / 3.0f, {240, 60},
         {40, 20}, true},
        {"sun", []() -> CCParticleSystemQuad* { return CCParticleSun::node(); }, 350, -1, 350, {240, 160}, {0, 0}, true},
        {"explosion", []() -> CCParticleSystemQuad* { return CCParticleExplosion::node(); }, 700, 0.1f, 7000,
         {240, 160}, {0, 0}, false},
        {"snow", []() -> CCParticleSystemQuad* { return CCParticleSnow::node(); }, 700, -1, 10, {240, 330}, {240, 0},
         false},
        {"rain", []() -> CCParticleSystemQuad* { return CCParticleRain::node(); }, 1000, -1, 20, {240, 320}, {240, 0},
         false},
    };
    for (const Case& c : cases) {
        CCParticleSystemQuad* system = c.make();
        ASSERT_NE(system, nullptr) << c.name;
        EXPECT_EQ(system->totalParticles(), c.count) << c.name;
        EXPECT_FLOAT_EQ(system->duration(), c.duration) << c.name;
        EXPECT_NEAR(system->emissionRate(), c.rate, 1e-2) << c.name;
        EXPECT_FLOAT_EQ(system->position().x, c.position.x) << c.name;
        EXPECT_FLOAT_EQ(system->position().y, c.position.y) << c.name;
        EXPECT_FLOAT_EQ(system->posVar().x, c.posVar.x) << c.name;
        EXPECT_EQ(system->blendAdditive(), c.additive) << c.name;
        EXPECT_FLOAT_EQ(system->endSize(), kCCParticleStartSizeEqualToEndSize) << c.name;
        ASSERT_NE(system->texture(), nullptr) << c.name;
        EXPECT_FLOAT_EQ(system->texture()->contentSize().width, 32) << c.name;
    }
    // Every other preset builds too.
    for (CCParticleSystemQuad* system :
         {static_cast<CCParticleSystemQuad*>(CCParticleGalaxy::node()), static_cast<CCParticleSystemQuad*>(CCParticleFlower::node()),
          static_cast<CCParticleSystemQuad*>(CCParticleMeteor::node()), static_cast<CCParticleSystemQuad*>(CCParticleSpiral::node()),
          static_cast<CCParticleSystemQuad*>(CCParticleSmoke::node())})
        ASSERT_NE(system, nullptr);
}

TEST_F(ParticleQuadGLTest, ExplosionFillsItsSlotsThenStops) {
    CCParticleExplosion* explosion = CCParticleExplosion::node();
    ASSERT_NE(explosion, nullptr);
    int frames = 0;
    // At 7000 a second, one 1/60 s frame emits about 116.7 particles, so 700 slots fill in about 6
    // frames; the loop stops at 10 frames so a stalled system cannot hang the test.
    while (!explosion->isFull() && frames < 10) {
        explosion->update(1.0f / 60);
        ++frames;
    }
    EXPECT_TRUE(explosion->isFull());
    EXPECT_LE(frames, 7);
    // By then the 0.1 s duration has run out, and the system turns inactive.
    for (int i = 0; i < 3; ++i) explosion->update(1.0f / 60);
    EXPECT_FALSE(explosion->active());
}

TEST_F(ParticleQuadGLTest, DescriptionWithAnEmbeddedImageLoadsAndDraws) {
    CCParticleSystemQuad* system = CCParticleSystemQuad::particleWithFile("particles_embedded.plist");
    ASSERT_NE(system, nullptr);
    ASSERT_NE(system->texture(), nullptr);
    EXPECT_GT(system->texture()->pixelsWide(), 0u);
    EXPECT_EQ(system->totalParticles(), 60u);
    EXPECT_TRUE(system->blendAdditive());
    system->update(0.05f);
    ASSERT_GT(system->particleCount(), 0u);
    // draw() does not apply the node's own transform, so the test translates by hand.
    glTranslatef(32, 32, 0);  // where the node's own transform would put it
    system->draw();
    canvas_->capture();
    EXPECT_TRUE(canvas_->litNear(32, 32));
}

// A level makes thousands of systems out of one description (a dust cloud a crate): they share the
// texture of its embedded image, read the file once until it changes, and make their pools only
// when they first emit.
TEST_F(ParticleQuadGLTest, SystemsOfOneDescriptionShareItsImageAndMakeTheirPoolsWhenTheyEmit) {
    CCParticleSystemQuad* first = CCParticleSystemQuad::particleWithFile("particles_embedded.plist");
    CCParticleSystemQuad* second = CCParticleSystemQuad::particleWithFile("particles_embedded.plist");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->texture(), second->texture());
    // No particle pool and no quads exist until the first update emits.
    EXPECT_EQ(first->particles(), nullptr);
    EXPECT_FALSE(first->hasQuads());
    first->update(0.05f);
    EXPECT_GT(first->particleCount(), 0u);
    EXPECT_TRUE(first->hasQuads());
    // Updating one system builds no quads for the other.
    EXPECT_FALSE(second->hasQuads());

    PlistValue description;
    ASSERT_TRUE(platform::Plist::readFile(kFixtures + "/particles_embedded.plist", description));
    const std::string copy = std::string(TEST_BINARY_DIR) + "/particles_rewritten.plist";
    // Both writes use the same path. 60 matches the original description, and 7 only appears if
    // the changed file is read again.
    for (const int count : {60, 7}) {
        description.set("maxParticles", PlistValue::integer(count));
        ASSERT_TRUE(platform::Plist::writeFile(copy, description));
        CCParticleSystemQuad* fromCopy = CCParticleSystemQuad::particleWithFile(copy);
        ASSERT_NE(fromCopy, nullptr);
        EXPECT_EQ(fromCopy->totalParticles(), unsigned(count)) << "a description written anew is read anew";
    }
    std::remove(copy.c_str());
}

TEST_F(ParticleQuadGLTest, BrokenTexturesGiveNothingWithOneLogLine) {
    struct Case {
        const char* name;
        PlistValue data;
    };
    const Case cases[] = {
        {"not base64", PlistValue::string("!!!!")},
        {"not compressed", PlistValue::string("AAAAAAAA")},
        {"no texture at all", PlistValue()},
    };
    for (const Case& c : cases) {
        PlistValue d = PlistValue::dict();
        d.set("maxParticles", PlistValue::integer(10));
        d.set("particleLifespan", PlistValue::real(1));
        // An empty file name, so only the embedded data could give a texture.
        d.set("textureFileName", PlistValue::string(""));
        if (!c.data.isNull()) d.set("textureImageData", c.data);
        platform::LogCapture log;
        EXPECT_EQ(CCParticleSystemQuad::particleWithDictionary(d), nullptr) << c.name;
        // Each broken or missing image gives no system and exactly one log line.
        EXPECT_EQ(log.lines.size(), 1u) << c.name << ": " << log.all();
    }
}

}  // namespace
}  // namespace glimward::test
