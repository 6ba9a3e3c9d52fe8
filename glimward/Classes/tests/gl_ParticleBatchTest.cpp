// Particle batches on an offscreen ES 1.1 surface: grouping by texture and blend, one draw call a
// group, the indices and vertices gathered on the CPU, and what the groups draw.
#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <vector>

#include "base/CCArray.h"
#include "CCParticleBatchNodeQuad.h"
#include "CCParticleSystemQuadExtra.h"
#include "director/CCScheduler.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "EngineTest.h"
#include "GLCanvas.h"
#include "ParticleManager.h"
#include "director/ccDirectorServices.h"

namespace {
// Counts calls through the glDrawElements wrapper. SetUp resets it, and so does a test before it
// counts again.
int gDrawElementsCalls = 0;
}  // namespace

extern "C" {
// Under the linker's --wrap option, this name resolves to the library's own glDrawElements.
void __real_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);
// Linked in place of glDrawElements for the GL tests.
void __wrap_glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    // The call is counted and then forwarded, so the pixels are still drawn for the colour checks.
    ++gDrawElementsCalls;
    __real_glDrawElements(mode, count, type, indices);
}
}

namespace glimward::test {
namespace {

CCTexture2D* whiteTexture() {
    // An 8x8 opaque white texture, so a particle's colour alone decides the colour of its pixels.
    std::vector<ccColor4B> pixels(8 * 8, ccColor4B{255, 255, 255, 255});
    auto* texture = new CCTexture2D();
    texture->initWithData(pixels.data(), kPixelFormatRGBA8888, 8, 8, CGSizeMake(8, 8));
    // Autoreleased; the pool drain in TearDown frees it.
    texture->autorelease();
    return texture;
}

// A system of the capacity whose particles stay put, of one size, colour and spin.
CCParticleSystemQuadExtra* steadySystem(CCTexture2D* texture, unsigned capacity, float size, ccColor4F colour,
                                        bool additive = false, float spin = 0) {
    auto* system = new CCParticleSystemQuadExtra();
    // EXPECT instead of ASSERT, because gtest's ASSERT macros work only in functions that return
    // void.
    EXPECT_TRUE(system->initWithTotalParticles(capacity));
    system->autorelease();
    system->setTexture(texture);
    system->setBlendAdditive(additive);
    // Grouped particles move with the emitter, so setting the system's position places the
    // particles.
    system->setPositionType(kCCPositionTypeGrouped);
    // A life of 100 seconds keeps the particles alive through every frame a test runs.
    system->setLife(100);
    system->setStartSize(size);
    // The end size equals the start size, so a particle never changes size.
    system->setEndSize(kCCParticleStartSizeEqualToEndSize);
    system->setStartColor(colour);
    system->setEndColor(colour);
    system->setStartSpin(spin);
    system->setEndSpin(spin);
    return system;
}

// Emits n particles at the offset from the emitter and runs one frame step.
void emit(CCParticleSystemQuadExtra* system, unsigned n, CGPoint offset = CGPointZero) {
    system->setSourcePosition(offset);
    for (unsigned i = 0; i < n; ++i) system->addParticle();
    // A step of zero time writes the new particles' quads without moving or ageing them.
    system->update(0);
}

class ParticleBatchGLTest : public EngineTest {
protected:
    void SetUp() override {
        canvas_ = GLCanvas::create(64, 64);
        ASSERT_TRUE(canvas_);
        texture_ = whiteTexture();
        batch_ = CCParticleBatchNodeQuad::node();
        // Resets the draw counter after the canvas is made, so each test starts counting from
        // zero.
        gDrawElementsCalls = 0;
    }
    void TearDown() override {
        // The pool is drained first, so the autoreleased systems and textures go before the
        // scheduler, the texture cache and the director services are purged.
        pool_.drain();
        CCScheduler::purgeSharedScheduler();
        CCTextureCache::purgeSharedTextureCache();
        ccSetDirectorServices(nullptr);
        EngineTest::TearDown();
    }
    // One frame of the batch: gather, then draw; the picture is captured.
    void frame() {
        // update gathers each group's vertices and indices on the CPU; visit then issues the
        // draws.
        batch_->update(0);
        batch_->visit();
        canvas_->capture();
    }
    std::vector<ParticleManager*> managers() const {
        std::vector<ParticleManager*> out;
        CCArray* children = batch_->children();
        // children() is null until something is added. Every child of the batch is a
        // ParticleManager group.
        for (uint32_t i = 0; children && i < children->count(); ++i)
            out.push_back(static_cast<ParticleManager*>(children->objectAtIndex(i)));
        return out;
    }
    std::unique_ptr<GLCanvas> canvas_;
    CCTexture2D* texture_ = nullptr;
    CCParticleBatchNodeQuad* batch_ = nullptr;
};

TEST_F(ParticleBatchGLTest, SystemsShareAGroupByTextureAndFlagAndEachGroupDrawsOnce) {
    CCParticleSystemQuadExtra* a = steadySystem(texture_, 4, 4, {1, 0, 0, 1});
    CCParticleSystemQuadExtra* b = steadySystem(texture_, 4, 4, {0, 1, 0, 1});
    CCParticleSystemQuadExtra* glow = steadySystem(texture_, 4, 4, {0, 0, 1, 1}, true);
    CCParticleSystemQuadExtra* empty = steadySystem(texture_, 1, 4, {1, 1, 1, 1});
    // A capacity of zero makes the batch drop the system when it is added.
    empty->setTotalParticles(0);
    for (CCParticleSystemQuadExtra* s : {a, b, glow, empty}) batch_->addChild(s);

    // Two groups: a and b share the texture and the plain blend, glow is additive, and empty never
    // joins.
    ASSERT_EQ(managers().size(), 2u);
    // A group's key is the texture's GL name followed by "0" for plain or "1" for additive. For a
    // texture named 3, the keys are "30" and "31".
    const std::string name = std::to_string(texture_->name());
    ParticleManager* plain = batch_->managerForKey(name + "0");
    ParticleManager* additive = batch_->managerForKey(name + "1");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(additive, nullptr);
    EXPECT_EQ(a->batchNode(), plain);
    EXPECT_EQ(b->batchNode(), plain);
    EXPECT_EQ(glow->batchNode(), additive);
    // The plain group's capacity is the sum of its members: 4 + 4 = 8.
    EXPECT_EQ(plain->totalParticles(), 8);
    EXPECT_EQ(empty->parent(), nullptr) << "a system without capacity is dropped";

    a->setPosition(CGPointMake(10, 10));
    b->setPosition(CGPointMake(20, 10));
    glow->setPosition(CGPointMake(30, 10));
    emit(a, 1), emit(b, 1), emit(glow, 1);
    frame();
    // Three systems in two groups give two draw calls, one for each group.
    EXPECT_EQ(gDrawElementsCalls, 2);
    EXPECT_EQ(batch_->particleCount(), 3);
    EXPECT_EQ(canvas_->pixel(10, 10), (platform::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(canvas_->pixel(20, 10), (platform::Rgba{0, 255, 0, 255}));
    // The additive pixel is only checked to be lit, because its colour depends on the blend over
    // the clear colour.
    EXPECT_TRUE(canvas_->lit(30, 10));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    gDrawElementsCalls = 0;
    a->setVisible(false), b->setVisible(false);
    canvas_->resetState();
    frame();
    // Only the additive group draws. The plain group, all of whose members are hidden, issues no
    // call.
    EXPECT_EQ(gDrawElementsCalls, 1) << "a group of hidden members draws nothing";
    EXPECT_FALSE(canvas_->lit(10, 10));
}

TEST_F(ParticleBatchGLTest, IndicesMakeTwoTrianglesAQuad) {
    CCParticleSystemQuadExtra* system = steadySystem(texture_, 3, 4, {1, 1, 1, 1});
    batch_->addChild(system);
    frame();
    ParticleManager* manager = managers().at(0);
    ASSERT_NE(manager->indices(), nullptr);
    // Three particles with six indices each give 18 indices.
    const std::vector<uint16_t> all(manager->indices(), manager->indices() + 18);
    // Quad i uses vertices 4i to 4i+3 as the triangles (4i, 4i+1, 4i+2) and (4i+3, 4i+2, 4i+1).
    EXPECT_EQ(all, (std::vector<uint16_t>{0, 1, 2, 3, 2, 1, 4, 5, 6, 7, 6, 5, 8, 9, 10, 11, 10, 9}));
}

TEST_F(ParticleBatchGLTest, CornersFollowScaleAndTurnByPositionType) {
    struct Case {
        int positionType;
        float systemRotation, spin, scale;
        ccVertex2F bl, br, tl, tr;
    };
    // The emitter stands at (30, 20); particles sit at offset (10, 0), size 10.
    const Case cases[] = {
        {kCCPositionTypeGrouped, 0, 0, 1, {35, 15}, {45, 15}, {35, 25}, {45, 25}},
        {kCCPositionTypeGrouped, 0, 0, 2, {40, 10}, {60, 10}, {40, 30}, {60, 30}},
        // grouped: the whole group turns with the system, the particle's spin is not shown
        {kCCPositionTypeGrouped, 90, 45, 1, {25, 15}, {25, 5}, {35, 15}, {35, 5}},
        // free: the particle turns about its own centre, the system's rotation is not applied to it
        {kCCPositionTypeFree, 0, 90, 1, {35, 25}, {35, 15}, {45, 25}, {45, 15}},
    };
    // Worked case: emitter (30, 20) plus offset (10, 0) puts the centre at (40, 20), and size 10
    // gives half-width 5, so the corners are 35..45 by 15..25. At scale 2 the centre is (50, 20)
    // with half-width 10. A 90-degree clockwise turn of the system carries (10, 0) to (0, -10),
    // centre (30, 10), and the local corner (-5, -5) to (-5, 5), which gives bl (25, 15).
    for (const Case& c : cases) {
        CCParticleSystemQuadExtra* system = steadySystem(texture_, 1, 10, {1, 1, 1, 1}, false, c.spin);
        system->setPositionType(c.positionType);
        system->setPosition(CGPointMake(30, 20));
        system->setRotation(c.systemRotation);
        system->setScale(c.scale);
        emit(system, 1, CGPointMake(10, 0));
        // updateTransform writes the quads from the particles and the system's transform.
        system->updateTransform();
        // With a single particle, quad 0 is the whole result.
        const ccV2F_C4B_T2F_Quad& q = system->quads()[0];
        const std::pair<ccVertex2F, ccVertex2F> corners[] = {{q.bl.vertices, c.bl}, {q.br.vertices, c.br},
                                                             {q.tl.vertices, c.tl}, {q.tr.vertices, c.tr}};
        for (const auto& [got, want] : corners) {
            EXPECT_NEAR(got.x, want.x, 1e-3) << "type " << c.positionType << " scale " << c.scale;
            EXPECT_NEAR(got.y, want.y, 1e-3) << "type " << c.positionType << " spin " << c.spin;
        }
    }
}

TEST_F(ParticleBatchGLTest, ANeverMovedSystemKeepsAZeroMatrix) {
    CCParticleSystemQuadExtra* system = steadySystem(texture_, 1, 10, {1, 1, 1, 1});
    emit(system, 1);
    system->updateTransform();
    const CGAffineTransform m = system->matrix();
    // A system whose position, scale and rotation were never set keeps all six matrix entries at
    // zero, even after updateTransform.
    for (float v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) EXPECT_EQ(v, 0);
    // One scale call is enough to give the matrix unit scale on its diagonal.
    system->setScale(1);
    system->updateTransform();
    EXPECT_EQ(system->matrix().a, 1);
    EXPECT_EQ(system->matrix().d, 1);
}

TEST_F(ParticleBatchGLTest, AnAdditiveGroupIsBrighterThanANormalOneOverGrey) {
    CCParticleSystemQuadExtra* normal = steadySystem(texture_, 1, 8, {0.5f, 0.5f, 0.5f, 0.5f});
    CCParticleSystemQuadExtra* additive = steadySystem(texture_, 1, 8, {0.5f, 0.5f, 0.5f, 0.5f}, true);
    normal->setPosition(CGPointMake(16, 32));
    additive->setPosition(CGPointMake(48, 32));
    batch_->addChild(normal), batch_->addChild(additive);
    emit(normal, 1), emit(additive, 1);
    // A mid-grey clear colour, so that additive brightening shows against the background.
    glClearColor(0.5f, 0.5f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    frame();
    // (2, 2) lies clear of both 8-point particles at x 16 and x 48, so it reads the background.
    const int background = canvas_->pixel(2, 2)[0];
    const int plain = canvas_->pixel(16, 32)[0], bright = canvas_->pixel(48, 32)[0];
    // A margin of 40 levels of the red channel separates "brighter" from noise.
    EXPECT_GT(bright, plain + 40) << "plain " << plain << " additive " << bright;
    EXPECT_GT(bright, background + 40);
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    // After the additive group has drawn, the blend is back to GL_ONE and GL_ONE_MINUS_SRC_ALPHA.
    EXPECT_EQ(src, GL_ONE) << "the blend is restored";
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
}

// Runs under ASan: the buffers grow to the new capacity instead of being overrun.
TEST_F(ParticleBatchGLTest, AMemberAddedAfterTheFirstUpdateDrawsWithoutOverrun) {
    CCParticleSystemQuadExtra* first = steadySystem(texture_, 2, 4, {1, 0, 0, 1});
    first->setPosition(CGPointMake(10, 10));
    batch_->addChild(first);
    emit(first, 2);
    frame();
    EXPECT_EQ(batch_->particleCount(), 2);

    // A member of capacity 40 joins after the buffers were sized for 2, so the group has to grow
    // to 42.
    CCParticleSystemQuadExtra* later = steadySystem(texture_, 40, 4, {0, 1, 0, 1});
    later->setPosition(CGPointMake(40, 40));
    batch_->addChild(later);
    emit(later, 40);
    // Emits nothing, but still steps the first system in the same frame as the new one.
    emit(first, 0);
    canvas_->resetState();
    frame();
    // 2 + 40 = 42 particles, and both colours still land at their emitters' positions.
    EXPECT_EQ(batch_->particleCount(), 42);
    EXPECT_EQ(canvas_->pixel(40, 40), (platform::Rgba{0, 255, 0, 255}));
    EXPECT_EQ(canvas_->pixel(10, 10), (platform::Rgba{255, 0, 0, 255}));
}

}  // namespace
}  // namespace glimward::test
