// Particle quads on a real GL context: quad corners, colours and texture coordinates, textures
// from files, sprite frames and embedded data, buffer growth, and a drawn frame read back.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "CCAutoreleasePool.h"
#include "CCConfiguration.h"
#include "CCDictionary.h"
#include "CCDirector.h"
#include "CCEngineServices.h"
#include "CCFileUtils.h"
#include "CCMatrixStack.h"
#include "CCParticleSystemQuad.h"
#include "CCShaderCache.h"
#include "CCSpriteFrame.h"
#include "CCSpriteFrameCache.h"
#include "CCString.h"
#include "CCTexture2D.h"
#include "CCTextureCache.h"
#include "FileTestSupport.h"
#include "Mat4.h"
#include "ccGLStateCache.h"
#include "platform/Image.h"
#include "platform/OffscreenGL.h"
#include "platform/Random.h"

namespace {

using namespace engine;

// Side of the square offscreen target in pixels; SetUp's orthographic projection spans 0 to kSize
// on both axes, so one point is one pixel and a particle at (32, 20) lands on pixel (32, 20).
constexpr int kSize = 64;
using Pixel = std::array<int, 4>;
using Keys = std::map<std::string, std::string>;

// Each test gets its own ES2 context, autorelease pool, random seed and projection, and TearDown
// purges the shared caches so no texture, frame or program built on this context reaches the next
// test.
class ParticleQuadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The context must exist before any engine call touches GL; a failed creation ends the
        // test here instead of in the first draw.
        gl = platform::OffscreenGL::create(platform::GLVersion::ES2, kSize, kSize);
        ASSERT_TRUE(gl);
        // The director is fetched only so that it exists before any node or texture in the test is
        // built.
        CCDirector::sharedDirector();
        // Every autoreleased system and texture made during the test joins this pool and is
        // released by the pop in TearDown.
        CCPoolManager::sharedPoolManager()->push();
        // A fresh context has nothing bound, so bindings cached during an earlier test must not
        // make the engine skip a bind it now needs.
        ccGLInvalidateStateCache();
        // A fixed seed makes the random variation in emitted particles repeat on every run.
        platform::seedRandom(7);
        matrixStackMode(kMatrixModeProjection);
        matrixStackLoadIdentity();
        Mat4 ortho;
        // Near and far at -1024 and 1024 leave room for any z the quads carry while x and y map
        // straight to pixels.
        mat4Orthographic(&ortho, 0, kSize, 0, kSize, -1024, 1024);
        matrixStackMultiply(&ortho);
        matrixStackMode(kMatrixModeModelView);
        // An identity model-view leaves each node's own transform as the only one applied.
        matrixStackLoadIdentity();
        glClearColor(0, 0, 0, 1);
        // Opaque black is the clear value every test compares against, read back as {0, 0, 0,
        // 255}.
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override {
        // The pool is popped before the caches are purged, so the test's systems are released
        // while the caches their textures came from still exist.
        CCPoolManager::sharedPoolManager()->pop();
        CCEngineServices::purge();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCTextureCache::purgeSharedTextureCache();
        CCShaderCache::purgeSharedShaderCache();
        CCConfiguration::purgeConfiguration();
        // The bundle path is reset so that no later test resolves its file names against the
        // bundle set in LoadsTheBundleFilesWithTheirTextures.
        CCFileUtils::setBundlePath("");
        CCFileUtils::purgeSharedFileUtils();
        ccGLInvalidateStateCache();
    }
    // Reads one RGBA pixel from the current framebuffer; GL counts y from the bottom, matching the
    // projection's upward y.
    Pixel pixel(int x, int y) {
        unsigned char p[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2], p[3]};
    }
    // A particle file in a temporary folder, with an opaque square image beside it.
    std::string writeParticleFile(const Keys& keys, const Pixel& colour = {255, 0, 0, 255}) {
        platform::Image image;
        image.resize(8, 8);
        // The pixels are RGBA bytes one after another, so i % 4 picks the channel: with the
        // default colour each pixel becomes 255, 0, 0, 255.
        for (size_t i = 0; i < image.pixels.size(); ++i)
            image.pixels[i] = static_cast<std::uint8_t>(colour[i % 4]);
        EXPECT_TRUE(image.savePng(folder / "dot.png"));
        std::string text =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
        // Every value is written as a string element; the keys come out in the map's sorted order.
        for (const auto& entry : keys)
            text += "<key>" + entry.first + "</key><string>" + entry.second + "</string>\n";
        text += "</dict>\n</plist>\n";
        // The counter gives each call its own name, particle0.plist, particle1.plist and so on, so
        // two files in one test never overwrite each other.
        return folder.write("particle" + std::to_string(fileCount++) + ".plist", text);
    }

    std::unique_ptr<platform::OffscreenGL> gl;
    testsupport::TempFolder folder{"particles"};
    int fileCount = 0;
};

// One still particle of the given size at the node's position, living 10 s.
Keys stillParticle(float size, Keys extra = {}) {
    // One particle, white at start and finish, so the vertex colour leaves the texture's colour
    // unchanged; blend 1 and 771 are GL_ONE and GL_ONE_MINUS_SRC_ALPHA.
    Keys keys = {{"maxParticles", "1"},         {"particleLifespan", "10"},   {"duration", "-1"},
                 {"startParticleSize", std::to_string(size)}, {"finishParticleSize", "-1"},
                 {"startColorRed", "1"},        {"startColorGreen", "1"},     {"startColorBlue", "1"},
                 {"startColorAlpha", "1"},      {"finishColorRed", "1"},      {"finishColorGreen", "1"},
                 {"finishColorBlue", "1"},      {"finishColorAlpha", "1"},    {"blendFuncSource", "1"},
                 {"blendFuncDestination", "771"}, {"textureFileName", "dot.png"}};
    // Extra keys replace the defaults of the same name, as an empty textureFileName does in
    // BadEmbeddedImagesFailWithALogLine.
    for (const auto& entry : extra)
        keys[entry.first] = entry.second;
    return keys;
}

TEST_F(ParticleQuadTest, DrawsEachLivingParticleAsATexturedQuad) {
    // The source position places the particle's centre at pixel (32, 20) under the fixture's
    // projection.
    CCParticleSystemQuad* system = CCParticleSystemQuad::create(
        writeParticleFile(stillParticle(16, {{"sourcePositionx", "32"}, {"sourcePositiony", "20"}})).c_str());
    ASSERT_NE(system, nullptr);
    ASSERT_NE(system->getTexture(), nullptr);
    system->setEmissionRate(100);
    // At 100 per second, 0.05 s would emit five particles, but maxParticles 1 holds the count at
    // one.
    system->update(0.05f);
    ASSERT_EQ(system->getParticleCount(), 1u);
    // A single visit of one system must add exactly one draw call, however many particles it
    // holds.
    const unsigned int drawsBefore = g_uNumberOfDraws;
    system->visit();
    EXPECT_EQ(g_uNumberOfDraws, drawsBefore + 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The 16-point square centred on (32, 20) is red; outside it stays clear.
    EXPECT_EQ(pixel(32, 20), (Pixel{255, 0, 0, 255}));
    // (26, 14) is 6 pixels from the centre on both axes, inside the half-size of 8; the two clear
    // pixels lie 20 above and 22 to the left.
    EXPECT_EQ(pixel(26, 14), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(pixel(32, 40), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(pixel(10, 20), (Pixel{0, 0, 0, 255}));
}

TEST_F(ParticleQuadTest, InvisibleStepDrawsNothing) {
    CCParticleSystemQuad* system = CCParticleSystemQuad::create(
        writeParticleFile(stillParticle(16, {{"sourcePositionx", "32"}, {"sourcePositiony", "32"}})).c_str());
    ASSERT_NE(system, nullptr);
    system->setEmissionRate(100);
    system->update(0.05f);
    system->setVisible(false);
    system->update(0.05f);
    system->setVisible(true);
    // draw() is called directly on a visible node, so the black centre comes from what the
    // invisible update left in the quads.
    system->draw();
    EXPECT_EQ(pixel(32, 32), (Pixel{0, 0, 0, 255}));
}

TEST_F(ParticleQuadTest, QuadCornersFollowSizeAndClockwiseRotation) {
    CCParticleSystemQuad* system = CCParticleSystemQuad::create(writeParticleFile(stillParticle(10)).c_str());
    ASSERT_NE(system, nullptr);
    sCCParticle particle{};
    // Size 10 at (100, 50) puts each corner 5 points from the centre: bl (95, 45), tr (105, 55)
    // when unrotated.
    particle.size = 10;
    particle.color = {1, 1, 1, 1};
    struct Corner {
        float x, y;
    };
    struct Case {
        float rotation;
        Corner bl, br, tl, tr;
    };
    // At 90 degrees clockwise the offset (-5, -5) of bl becomes (-5, +5), so bl moves to (95, 55),
    // where tl sat unrotated.
    for (const Case& c : {Case{0, {95, 45}, {105, 45}, {95, 55}, {105, 55}},
                          Case{90, {95, 55}, {95, 45}, {105, 55}, {105, 45}}}) {
        particle.rotation = c.rotation;
        system->updateQuadWithParticle(&particle, CCPoint(100, 50));
        const ccV3F_C4B_T2F_Quad& q = system->getQuads()[0];
        EXPECT_NEAR(q.bl.vertices.x, c.bl.x, 1e-3f) << c.rotation;
        EXPECT_NEAR(q.bl.vertices.y, c.bl.y, 1e-3f) << c.rotation;
        EXPECT_NEAR(q.br.vertices.x, c.br.x, 1e-3f) << c.rotation;
        EXPECT_NEAR(q.br.vertices.y, c.br.y, 1e-3f) << c.rotation;
        EXPECT_NEAR(q.tl.vertices.x, c.tl.x, 1e-3f) << c.rotation;
        EXPECT_NEAR(q.tl.vertices.y, c.tl.y, 1e-3f) << c.rotation;
        EXPECT_NEAR(q.tr.vertices.x, c.tr.x, 1e-3f) << c.rotation;
        EXPECT_NEAR(q.tr.vertices.y, c.tr.y, 1e-3f) << c.rotation;
        // Only one corner's z is checked; a 2D particle quad is expected to lie in the z = 0
        // plane.
        EXPECT_EQ(q.tl.vertices.z, 0.0f);
    }
}

TEST_F(ParticleQuadTest, VertexColoursArePremultipliedOnlyWhenAsked) {
    CCParticleSystemQuad* system = CCParticleSystemQuad::create(writeParticleFile(stillParticle(10)).c_str());
    ASSERT_NE(system, nullptr);
    sCCParticle particle{};
    // With premultiplying, each channel is scaled by alpha 0.5 and truncated: green 0.5 x 0.5 x
    // 255 = 63.75 gives 63, red and alpha 127.5 give 127.
    particle.color = {1, 0.5f, 0, 0.5f};
    struct Case {
        bool premultiply;
        ccColor4B colour;
    };
    for (const Case& c : {Case{true, {127, 63, 0, 127}}, Case{false, {255, 127, 0, 127}}}) {
        system->setOpacityModifyRGB(c.premultiply);
        system->updateQuadWithParticle(&particle, CCPoint(0, 0));
        // Two opposite corners are checked, since every corner of a quad gets the same colour.
        for (const ccV3F_C4B_T2F* v : {&system->getQuads()[0].tl, &system->getQuads()[0].br}) {
            EXPECT_EQ(v->colors.r, c.colour.r);
            EXPECT_EQ(v->colors.g, c.colour.g);
            EXPECT_EQ(v->colors.b, c.colour.b);
            EXPECT_EQ(v->colors.a, c.colour.a);
        }
    }
}

TEST_F(ParticleQuadTest, TextureRectInPointsMapsToPixelCoordinates) {
    CCParticleSystemQuad* system = CCParticleSystemQuad::create(writeParticleFile(stillParticle(10)).c_str());
    ASSERT_NE(system, nullptr);
    CCTexture2D* texture = new CCTexture2D();
    // A 64 x 64 opaque white texture whose content size equals its pixel size.
    std::vector<unsigned char> pixels(64 * 64 * 4, 255);
    ASSERT_TRUE(texture->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, 64, 64, CCSize(64, 64)));
    texture->autorelease();
    struct Case {
        float contentScale;
        float right, bottom;
    };
    // The rect is in points and scaled to pixels: 32 points at scale 1 are 32 of 64 pixels, u =
    // 0.5; at scale 2 they are 64 pixels, u = 1.0.
    for (const Case& c : {Case{1, 0.5f, 0.5f}, Case{2, 1.0f, 1.0f}}) {
        CCDirector::sharedDirector()->setContentScaleFactor(c.contentScale);
        system->setTextureWithRect(texture, CCRect(0, 0, 32, 32));
        const ccV3F_C4B_T2F_Quad& q = system->getQuads()[0];
        EXPECT_FLOAT_EQ(q.tl.texCoords.u, 0.0f);
        EXPECT_FLOAT_EQ(q.tl.texCoords.v, 0.0f);
        EXPECT_FLOAT_EQ(q.br.texCoords.u, c.right) << c.contentScale;
        EXPECT_FLOAT_EQ(q.br.texCoords.v, c.bottom) << c.contentScale;
        // v grows downward here: tl has v = 0 while both bottom corners reach the rect's bottom.
        EXPECT_FLOAT_EQ(q.bl.texCoords.v, c.bottom) << c.contentScale;
    }
    // The director is shared and TearDown does not reset its scale, so it is restored to 1 before
    // the test ends.
    CCDirector::sharedDirector()->setContentScaleFactor(1);
    EXPECT_EQ(system->getTexture(), texture);
}

TEST_F(ParticleQuadTest, BlendFollowsTheTexturesAlpha) {
    CCParticleSystemQuad* system = CCParticleSystemQuad::create(writeParticleFile(stillParticle(10)).c_str());
    ASSERT_NE(system, nullptr);
    CCTexture2D* texture = system->getTexture();
    ASSERT_NE(texture, nullptr);
    // The expected blend depends on the loaded image: premultiplied alpha pairs with GL_ONE,
    // straight alpha with GL_SRC_ALPHA.
    const ccBlendFunc expected = texture->hasPremultipliedAlpha() ? ccBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}
                                                                  : ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    EXPECT_EQ(system->getBlendFunc().src, expected.src);
    EXPECT_EQ(system->getBlendFunc().dst, expected.dst);
    EXPECT_EQ(system->isOpacityModifyRGB(), texture->hasPremultipliedAlpha());
    system->setBlendAdditive(true);
    EXPECT_TRUE(system->isBlendAdditive());
    // Turning additive off goes back to the blend derived from the texture, not to a fixed
    // default.
    system->setBlendAdditive(false);
    EXPECT_EQ(system->getBlendFunc().src, expected.src);
    EXPECT_FALSE(system->isBlendAdditive());
}

TEST_F(ParticleQuadTest, GrowingReplacesTheBuffersAndClampsAt16384) {
    CCParticleSystemQuad* system = CCParticleSystemQuad::create(writeParticleFile(stillParticle(4)).c_str());
    ASSERT_NE(system, nullptr);
    // The names are copied before growing, since growing may delete these buffers.
    const GLuint oldBuffers[] = {system->getVertexBuffer(), system->getIndexBuffer()};
    ASSERT_TRUE(glIsBuffer(oldBuffers[0]));
    system->setTotalParticles(200);
    EXPECT_EQ(system->getTotalParticles(), 200u);
    EXPECT_EQ(system->getAllocatedParticles(), 200u);
    // The earlier buffers are gone, not leaked (the driver may hand the same names out again).
    EXPECT_NE(system->getVertexBuffer(), 0u);
    // Only names the driver did not hand out again are checked, since a reused name is live again.
    for (GLuint old : oldBuffers)
        if (old != system->getVertexBuffer() && old != system->getIndexBuffer())
            EXPECT_FALSE(glIsBuffer(old)) << old;
    // Quad n uses vertices 4n to 4n + 3 in the order 0, 1, 2, 3, 2, 1; for quad 199 the base is
    // 796.
    const GLushort* index = system->getIndices() + 6 * 199;
    EXPECT_EQ((std::array<GLushort, 6>{index[0], index[1], index[2], index[3], index[4], index[5]}),
              (std::array<GLushort, 6>{796, 797, 798, 799, 798, 797}));
    // 10000 per second over 0.1 s would emit 1000 particles; the count stops at the 200 allowed.
    system->setEmissionRate(10000);
    system->update(0.1f);
    EXPECT_EQ(system->getParticleCount(), 200u);
    // All 200 quads are drawn through the new buffers, which must raise no GL error.
    system->draw();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    testsupport::LogCapture log;
    system->setTotalParticles(20000);
    // With GLushort indices, 16384 quads reach vertex index 4 x 16384 - 1 = 65535, the largest
    // value the type holds.
    EXPECT_EQ(system->getTotalParticles(), CCParticleSystem::kMaxParticles);
    EXPECT_TRUE(log.contains("clamped to 16384"));
    system->setTotalParticles(10);
    EXPECT_EQ(system->getTotalParticles(), 10u);
    // Lowering the total leaves the allocation at its largest, so the buffers are not rebuilt
    // smaller.
    EXPECT_EQ(system->getAllocatedParticles(), CCParticleSystem::kMaxParticles);
}

// The three data strings fail at three stages, decoding, inflating and reading an image; each must
// give no system and log its own reason.
TEST_F(ParticleQuadTest, BadEmbeddedImagesFailWithALogLine) {
    testsupport::LogCapture log;
    struct Case {
        const char* data;
        const char* logged;
    };
    // "H4sI" opens a gzip stream; "aGVsbG8=" is plain "hello".
    for (const Case& c : {Case{"!!!!", "not base64"}, Case{"aGVsbG8=", "does not inflate"},
                          Case{"H4sIAAAAAAACA8tIzcnJBwCGphA2BQAAAA==", "no image"}}) {
        // Lines from the previous case are dropped so each case finds only its own message.
        log.lines.clear();
        // An empty textureFileName leaves the embedded data as the only place the image can come
        // from.
        const std::string file = writeParticleFile(stillParticle(4, {{"textureFileName", ""}, {"textureImageData", c.data}}));
        EXPECT_EQ(CCParticleSystemQuad::create(file.c_str()), nullptr) << c.data;
        EXPECT_TRUE(log.contains(c.logged)) << c.data;
    }
    // A missing file and no embedded data is no failure: the system runs untextured.
    CCParticleSystemQuad* untextured =
        CCParticleSystemQuad::create(writeParticleFile(stillParticle(4, {{"textureFileName", "missing.png"}})).c_str());
    ASSERT_NE(untextured, nullptr);
    EXPECT_EQ(untextured->getTexture(), nullptr);
}

TEST_F(ParticleQuadTest, LoadsTheBundleFilesWithTheirTextures) {
    // PROJECT_BUILD_DIR comes from the build, pointing at the bundle files built with the tests.
    CCFileUtils::setBundlePath(std::string(PROJECT_BUILD_DIR) + "/vexmora/vexmora-bundle");
    // Neither names a file of its own: the embedded image serves until the sheet is loaded.
    for (const char* file : {"starFall.plist", "starEffect01.plist"}) {
        CCParticleSystemQuad* system = CCParticleSystemQuad::create(file);
        ASSERT_NE(system, nullptr) << file;
        ASSERT_NE(system->getTexture(), nullptr) << file;
        // The embedded images are 32 pixels wide, which tells them apart from the sheet loaded
        // next.
        EXPECT_EQ(system->getTexture()->getPixelsWide(), 32u) << file;
    }
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("particleImgSheet.plist");
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("particleStar_001.png");
    ASSERT_NE(frame, nullptr);
    // The same file is created again after the sheet's frames are cached, and now resolves its
    // texture through the frame.
    CCParticleSystemQuad* framed = CCParticleSystemQuad::create("starFall.plist");
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(framed->getTexture(), frame->getTexture());
    // The quads show only the frame's part of the sheet.
    const ccV3F_C4B_T2F_Quad& q = framed->getQuads()[0];
    const float width = frame->getTexture()->getPixelsWide();
    // The quad's u span times the sheet's pixel width gives the frame's 32 pixels, not the whole
    // sheet.
    EXPECT_NEAR((q.br.texCoords.u - q.bl.texCoords.u) * width, 32.0f, 1e-3f);
}

}  // namespace
