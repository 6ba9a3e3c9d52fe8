// Drawing primitives and the grid-effect hooks on a real (offscreen) GL view: what each
// primitive puts on which pixel, one draw counted per call, and drawing redirected into a
// texture and blitted back with the framebuffer, clear colour and projection put back.
#include "DirectorTestSupport.h"

#include "CCDrawingPrimitives.h"
#include "CCGrabber.h"
#include "CCGridBase.h"
#include "CCMatrixStack.h"
#include "CCSprite.h"
#include "CCSpriteBatchNode.h"
#include "CCTexture2D.h"
#include "platform/Image.h"
#include "platform/LogCapture.h"

#include <array>
#include <cstdio>
#include <functional>

namespace enginetest {
namespace {

using Pixel = std::array<unsigned char, 4>;

// The fixture attaches a 320x480 offscreen view in SetUp, then resets the draw colour to opaque
// white, the point size to 1 and the colour buffer to transparent black, so any pixel a primitive
// does not touch reads as kClear. Tests read single pixels back with glReadPixels from the bound
// framebuffer, so a probe taken between a grid's beforeDraw and afterDraw reads the grid's texture
// and not the screen. QuadGrid blits by drawing one textured quad, and records the texture and
// projection it found at blit time. Tests check both recorded values after afterDraw.
constexpr Pixel kClear{0, 0, 0, 0};
// Same as the draw colour SetUp and each case loop reset to, so it is what an uncoloured line or
// point produces.
constexpr Pixel kWhite{255, 255, 255, 255};
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kGreen{0, 255, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};

// Reads from whatever framebuffer is bound; y counts up from the bottom as in GL.
Pixel readPixel(int x, int y) {
    Pixel p{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    return p;
}

// Turns a pixel into text so a failed EXPECT_EQ prints all four channels instead of raw bytes.
std::string show(const Pixel& p) {
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," + std::to_string(p[3]);
}

// One pixel to check, in GL window coordinates with y counted from the bottom, and the RGBA bytes
// it must hold.
struct Probe {
    int x, y;
    Pixel expected;
};

// Vertices on pixel centres, so each edge covers exactly the pixels it names.
const CCPoint kSquare[] = {CCPoint(20.5f, 100.5f), CCPoint(120.5f, 100.5f), CCPoint(120.5f, 200.5f),
                           CCPoint(20.5f, 200.5f)};

class DrawingPrimitivesTest : public ::testing::Test {
protected:
    // ASSERT_NE inside this void helper returns only from attach, so a failed view creation still
    // lets the caller carry on with a fatal failure recorded.
    void attach(const platform::WindowOptions& options) {
        ASSERT_NE(EAGLView::viewWithOptions(options), nullptr);
        director->setOpenGLView(CCEGLView::sharedOpenGLView());
        director->setProjection(kCCDirectorProjection2D);
    }
    void SetUp() override {
        director = CCDirector::sharedDirector();
        director->setClock(&clock);
        attach(testWindow(320, 480));
        // Called again in TearDown and after a context change, so every test in this file starts
        // and ends with it.
        ccDrawFree();
        ccDrawColor4B(255, 255, 255, 255);
        ccPointSize(1);
        clear(0, 0, 0, 0);
    }
    // mainLoop() after end() gives the director one loop in which to act on the end request before
    // the next test attaches a new view.
    void TearDown() override {
        ccDrawFree();
        director->setProjection(kCCDirectorProjectionDefault);
        director->end();
        director->mainLoop();
        director->setClock(nullptr);
    }
    // Clears only the colour buffer; it leaves the clear colour set, which the grid tests later
    // expect to find unchanged after a blit.
    static void clear(float r, float g, float b, float a) {
        glClearColor(r, g, b, a);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Uses EXPECT rather than ASSERT so every probe reports. Each message names the case and the
    // pixel that differed.
    static void expectPixels(const std::vector<Probe>& probes, const char* what) {
        for (const Probe& p : probes)
            EXPECT_EQ(show(readPixel(p.x, p.y)), show(p.expected)) << what << " at " << p.x << "," << p.y;
    }

    CCDirector* director = nullptr;
    // Installed on the director in SetUp and advanced only by hand, for example by 1/60 s before a
    // single mainLoop, so frame timing never depends on wall time.
    ManualClock clock;
};

TEST_F(DrawingPrimitivesTest, EachPrimitiveColoursItsPixelsAndNoOthers) {
    struct Case {
        const char* name;
        std::function<void()> draw;
        std::vector<Probe> probes;
    };
    const std::vector<Case> cases = {
        {"line without a colour set is opaque white",
         [] { ccDrawLine(CCPoint(10, 20.5f), CCPoint(100, 20.5f)); },
         {{50, 20, kWhite}, {50, 22, kClear}, {150, 20, kClear}}},
        {"coloured point",
         [] {
             // The red set here would still be in force for the next case without the reset at the
             // top of the loop.
             ccDrawColor4B(255, 0, 0, 255);
             ccDrawPoint(CCPoint(200.5f, 300.5f));
         },
         {{200, 300, kRed}, {202, 300, kClear}, {200, 302, kClear}}},
        {"larger point",
         [] {
             // A size-5 point centred on 200.5 spans 198.0 to 203.0, so pixels 198 to 202 are lit
             // in each axis and 204 stays clear.
             ccPointSize(5);
             ccDrawPoint(CCPoint(200.5f, 300.5f));
         },
         {{200, 300, kWhite}, {202, 302, kWhite}, {204, 300, kClear}}},
        {"open polygon leaves the closing edge out",
         [] { ccDrawPoly(kSquare, 4, false); },
         {{70, 100, kWhite}, {120, 150, kWhite}, {70, 200, kWhite}, {20, 150, kClear}, {70, 150, kClear}}},
        {"closed polygon draws the closing edge",
         [] { ccDrawPoly(kSquare, 4, true); },
         {{70, 100, kWhite}, {20, 150, kWhite}, {70, 150, kClear}}},
        {"filled polygon takes its own colour, not the draw colour",
         [] { ccDrawSolidPoly(kSquare, 4, ccColor4F{0, 1, 0, 1}); },
         {{70, 150, kGreen}, {30, 110, kGreen}, {130, 150, kClear}, {70, 210, kClear}}},
        {"filled polygon then a line over it in the draw colour",
         [] {
             // The line at y 150.5 crosses the square on row 150: pixel 70,150 turns red, while
             // row 160 keeps the polygon's green.
             ccDrawSolidPoly(kSquare, 4, ccColor4F{0, 1, 0, 1});
             ccDrawColor4B(255, 0, 0, 255);
             ccDrawLine(CCPoint(0, 150.5f), CCPoint(320, 150.5f));
         },
         {{70, 150, kRed}, {70, 160, kGreen}, {200, 150, kRed}}},
    };
    // Cases change the draw colour and point size. The "larger point" case expects white right
    // after the red case, so both values and the buffer are reset before each draw.
    for (const Case& c : cases) {
        ccDrawColor4B(255, 255, 255, 255);
        ccPointSize(1);
        clear(0, 0, 0, 0);
        c.draw();
        expectPixels(c.probes, c.name);
    }
}

TEST_F(DrawingPrimitivesTest, EveryDrawCallCountsOnceAndEmptyPolygonsDrawNothing) {
    struct Case {
        const char* name;
        std::function<void()> draw;
        unsigned int draws;
    };
    const std::vector<Case> cases = {
        {"line", [] { ccDrawLine(CCPoint(0, 0), CCPoint(10, 10)); }, 1},
        {"point", [] { ccDrawPoint(CCPoint(5, 5)); }, 1},
        {"open polygon", [] { ccDrawPoly(kSquare, 4, false); }, 1},
        {"closed polygon", [] { ccDrawPoly(kSquare, 4, true); }, 1},
        {"filled polygon", [] { ccDrawSolidPoly(kSquare, 4, ccColor4F{1, 1, 1, 1}); }, 1},
        {"three lines", [] { for (int i = 0; i < 3; ++i) ccDrawLine(CCPoint(0, 0), CCPoint(10, 10)); }, 3},
        {"polygon without vertices", [] { ccDrawPoly(kSquare, 0, true); }, 0},
        {"null polygon", [] { ccDrawSolidPoly(nullptr, 4, ccColor4F{1, 1, 1, 1}); }, 0},
    };
    for (const Case& c : cases) {
        // g_uNumberOfDraws is a running global counter, so each case is measured as a difference
        // from its value before the draw.
        const unsigned int before = g_uNumberOfDraws;
        c.draw();
        EXPECT_EQ(g_uNumberOfDraws - before, c.draws) << c.name;
    }
    // Checked once after all cases, so no case may leave a GL error behind, including the empty
    // and null polygons.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Draws a filled square and a line through it in its own coordinates.
class PrimitivesNode : public CCNode {
public:
    // new followed by autorelease, so the caller never releases the node it gets back.
    static PrimitivesNode* create() {
        PrimitivesNode* node = new PrimitivesNode();
        node->autorelease();
        return node;
    }
    // Drawn in the node's own space: at position 100,200 the square covers 100..140 by 200..240 on
    // screen, and the line in the default white lies on row 220.
    void draw() override {
        const CCPoint square[] = {CCPoint(0, 0), CCPoint(40, 0), CCPoint(40, 40), CCPoint(0, 40)};
        ccDrawSolidPoly(square, 4, ccColor4F{0, 0, 1, 1});
        ccDrawLine(CCPoint(0, 20.5f), CCPoint(40, 20.5f));
    }
};

TEST_F(DrawingPrimitivesTest, ANodeDrawsWithItsOwnTransformInAFrame) {
    CCScene* scene = CCScene::create();
    PrimitivesNode* node = PrimitivesNode::create();
    node->setPosition(CCPoint(100, 200));
    scene->addChild(node);
    director->runWithScene(scene);
    // Any old file is removed first, so loadPng cannot succeed on a screenshot left by an earlier
    // run.
    const std::string path = std::string(TEST_BINARY_DIR) + "/draw_primitives_node.png";
    std::remove(path.c_str());
    EAGLView::sharedEGLView()->requestScreenshot(path);
    const unsigned int before = g_uNumberOfDraws;
    clock.advance(1.0 / 60.0);
    director->mainLoop();
    // Two draws: one for the filled square and one for the line. The scene itself adds none.
    EXPECT_EQ(g_uNumberOfDraws - before, 2u);

    platform::Image image;
    ASSERT_TRUE(image.loadPng(path));
    struct RowProbe {
        int x, yUp;
        std::uint8_t r, g, b;
    };
    // The screenshot's rows run from the top.
    for (const RowProbe& p : {RowProbe{110, 210, 0, 0, 255}, {130, 230, 0, 0, 255}, {120, 220, 255, 255, 255},
                              {90, 220, 0, 0, 0}, {120, 250, 0, 0, 0}, {20, 20, 0, 0, 0}}) {
        // Converts a bottom-up y into a top-down row of the 480-high image: yUp 210 reads row 269.
        const std::uint8_t* px = image.pixel(p.x, 479 - p.yUp);
        EXPECT_EQ(px[0], p.r) << p.x << "," << p.yUp;
        EXPECT_EQ(px[1], p.g) << p.x << "," << p.yUp;
        EXPECT_EQ(px[2], p.b) << p.x << "," << p.yUp;
    }
}

// Nearest filtering and edge clamping make a whole-window blit copy texels one for one. Binding
// through ccGLBindTexture2D keeps the state cache's record of the bound texture correct. The
// storage is allocated with no initial data.
GLuint makeTexture(int width, int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    ccGLBindTexture2D(texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    return texture;
}

GLint boundFramebuffer() {
    GLint fbo = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
    return fbo;
}

std::array<GLfloat, 4> clearColour() {
    std::array<GLfloat, 4> c{};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, c.data());
    return c;
}

TEST_F(DrawingPrimitivesTest, GrabberPutsTheFramebufferAndClearColourBack) {
    const GLuint texture = makeTexture(64, 64);
    CCGrabber* grabber = new CCGrabber();
    ASSERT_TRUE(grabber->grab(texture));
    // Set after grab() and before beforeRender, so the test can see that beforeRender swaps in
    // 0,0,0,0 and that afterRender restores this exact value.
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    // Taken after grab(), so it also confirms that grab left the screen's framebuffer bound.
    const GLint screen = boundFramebuffer();

    grabber->beforeRender(texture);
    EXPECT_EQ(boundFramebuffer(), static_cast<GLint>(grabber->getFBO()));
    EXPECT_EQ(clearColour(), (std::array<GLfloat, 4>{0, 0, 0, 0}));
    grabber->afterRender(texture);

    EXPECT_EQ(boundFramebuffer(), screen);
    EXPECT_EQ(clearColour(), (std::array<GLfloat, 4>{0.25f, 0.5f, 0.75f, 1.0f}));
    grabber->release();
    ccGLDeleteTexture(texture);
}

TEST_F(DrawingPrimitivesTest, GrabberRefusesAFramebufferItCannotDrawInto) {
    // Created first so it collects the single line that the failed grab logs.
    platform::LogCapture log;
    CCGrabber* grabber = new CCGrabber();
    const GLint screen = boundFramebuffer();
    // Texture 0 cannot be attached, so grab reports failure and leaves the framebuffer binding as
    // it was.
    EXPECT_FALSE(grabber->grab(0));
    EXPECT_EQ(boundFramebuffer(), screen);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("CCGrabber"), std::string::npos);
    grabber->release();
}

// A whole-window quad over the grid texture, as a concrete effect's blit would draw it; a shift
// moves the whole picture, as an effect that displaces what it grabbed would.
class QuadGrid : public CCGridBase {
public:
    explicit QuadGrid(CCPoint shift = CCPoint(0, 0)) : m_shift(shift) {}
    void blit() override {
        GLint bound = 0;
        // Queries GL directly, not the state cache, so it records the texture that afterDraw
        // really left bound.
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        blitTexture = static_cast<GLuint>(bound);
        projectionAtBlit = CCDirector::sharedDirector()->getProjection();
        CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture);
        ASSERT_NE(program, nullptr);
        const CCSize size = CCDirector::sharedDirector()->getWinSize();
        // The quad is the window moved by the shift: with shift 0,200 it spans y 200..680, so a
        // texel on row 150 lands on screen row 350.
        const GLfloat l = m_shift.x, b = m_shift.y, r = size.width + m_shift.x, t = size.height + m_shift.y;
        const GLfloat vertices[] = {l, b, r, b, l, t, r, t};
        const GLfloat texCoords[] = {0, 0, 1, 0, 0, 1, 1, 1};
        program->use();
        program->setUniformForModelViewProjectionMatrix();
        ccGLEnable(CC_GL_BLEND);
        // With GL_ONE and GL_ONE_MINUS_SRC_ALPHA, texels still at the texture's cleared 0,0,0,0
        // add nothing, so the screen's blue shows through around the opaque red.
        ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_TexCoords);
        glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, vertices);
        glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        CC_INCREMENT_GL_DRAWS(1);
    }
    // Stays 0 until blit runs, which the inactive-grid check relies on.
    GLuint blitTexture = 0;
    // Starts as Custom so a recorded 3D can only come from a blit.
    ccDirectorProjection projectionAtBlit = kCCDirectorProjectionCustom;

private:
    CCPoint m_shift;
};

TEST_F(DrawingPrimitivesTest, GridDrawsANodeIntoItsTextureAndBlitsItBackOnScreen) {
    // A non-default projection, so the test can show that the blit saw it and that afterDraw left
    // the projection matrix as it found it.
    director->setProjection(kCCDirectorProjection3D);
    Mat4 projectionBefore;
    matrixStackGet(kMatrixModeProjection, &projectionBefore);
    const GLuint texture = makeTexture(320, 480);
    QuadGrid* grid = new QuadGrid();
    ASSERT_TRUE(grid->initWithTexture(texture));
    CCNode* node = CCNode::create();
    // The screen is blue before the grab. The texture starts transparent, so the two can be told
    // apart in the probes.
    clear(0, 0, 1, 1);
    const GLint screen = boundFramebuffer();

    // The order a node's visit keeps around a node with an active grid.
    matrixStackPush();
    grid->beforeDraw();
    ASSERT_EQ(boundFramebuffer(), static_cast<GLint>(grid->getGrabber()->getFBO()));
    ccDrawSolidPoly(kSquare, 4, ccColor4F{1, 0, 0, 1});
    // The grabber's framebuffer is bound, so these reads come from the texture: red inside the
    // square, still 0,0,0,0 outside it.
    expectPixels({{70, 150, kRed}, {200, 300, kClear}}, "grid texture while grabbing");
    grid->afterDraw(node);
    matrixStackPop();

    EXPECT_EQ(boundFramebuffer(), screen);
    EXPECT_EQ(clearColour(), (std::array<GLfloat, 4>{0, 0, 1, 1}));
    EXPECT_EQ(grid->blitTexture, texture);
    EXPECT_EQ(grid->projectionAtBlit, kCCDirectorProjection3D);
    Mat4 projectionAfter;
    matrixStackGet(kMatrixModeProjection, &projectionAfter);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(projectionAfter.mat[i], projectionBefore.mat[i]) << "projection element " << i;
    // After the blit, the red from the texture lands at the same pixels, and transparent texels
    // leave the screen blue.
    expectPixels({{70, 150, kRed}, {200, 300, kBlue}, {300, 460, kBlue}}, "screen after the blit");

    grid->release();
    ccGLDeleteTexture(texture);
}

// Draws the red square in its own space.
class SquareNode : public CCNode {
public:
    void draw() override { ccDrawSolidPoly(kSquare, 4, ccColor4F{1, 0, 0, 1}); }
};

TEST_F(DrawingPrimitivesTest, ANodeWithAnActiveGridDrawsThroughIt) {
    const GLuint texture = makeTexture(320, 480);
    QuadGrid* grid = new QuadGrid();
    ASSERT_TRUE(grid->initWithTexture(texture));
    SquareNode* node = new SquareNode();
    node->setGrid(grid);
    clear(0, 0, 1, 1);
    const GLint screen = boundFramebuffer();

    // Before setActive(true) the node draws straight to the screen, and blit never runs.
    node->visit();  // inactive: drawn straight to the screen, the grid untouched
    EXPECT_EQ(grid->blitTexture, 0u);
    expectPixels({{70, 150, kRed}, {200, 300, kBlue}}, "screen without the grid");

    clear(0, 0, 1, 1);
    grid->setActive(true);
    // Now the node's visit routes drawing through the grid: the screen ends up looking the same,
    // but the recorded texture proves a blit happened.
    node->visit();
    EXPECT_EQ(boundFramebuffer(), screen);
    EXPECT_EQ(grid->blitTexture, texture);
    expectPixels({{70, 150, kRed}, {200, 300, kBlue}}, "screen after the grid's blit");

    node->setGrid(nullptr);
    node->release();
    grid->release();
    ccGLDeleteTexture(texture);
}

TEST_F(DrawingPrimitivesTest, AGridEffectShowsThePictureWhereItsParentMovedItThenShifted) {
    const CCPoint parentAt(150, 0), shift(0, 200);
    CCTexture2D* red = new CCTexture2D();
    std::vector<unsigned char> pixels(64 * 64 * 4, 0);
    // Sets only the R and A bytes of each RGBA texel, which gives opaque red.
    for (size_t i = 0; i < pixels.size(); i += 4)
        pixels[i] = pixels[i + 3] = 255;
    ASSERT_TRUE(red->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, 64, 64, CCSize(64, 64)));
    red->autorelease();
    struct Case {
        const char* name;
        std::function<CCNode*()> make;
        // For the batch case, a 64x64 sprite anchored at 0,0 and placed at 20,100 has its centre
        // at 52,132.
        CCPoint centre;  // of the picture where the node alone would draw it
    };
    const std::vector<Case> cases = {
        {"drawn node", [] { return static_cast<CCNode*>(new SquareNode()); }, CCPoint(70, 150)},
        {"batch node",
         [red] {
             CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(red, 0);
             CCSprite* sprite = CCSprite::createWithTexture(red);
             sprite->setAnchorPoint(CCPoint(0, 0));
             sprite->setPosition(CCPoint(20, 100));
             batch->addChild(sprite);
             // createWithTexture returns an autoreleased node. This retain makes the
             // node->release() below balance, the same as for the SquareNode made with new.
             batch->retain();
             return static_cast<CCNode*>(batch);
         },
         CCPoint(52, 132)},
    };
    const GLuint texture = makeTexture(320, 480);
    for (const Case& c : cases) {
        // A fresh grid per case, all drawing into the one texture.
        QuadGrid* grid = new QuadGrid(shift);
        ASSERT_TRUE(grid->initWithTexture(texture));
        grid->setActive(true);
        CCNode* parent = CCNode::create();
        parent->setPosition(parentAt);
        CCNode* node = c.make();
        node->setGrid(grid);
        parent->addChild(node);
        clear(0, 0, 1, 1);
        parent->visit();

        EXPECT_EQ(grid->blitTexture, texture) << c.name;
        const int x = static_cast<int>(c.centre.x), y = static_cast<int>(c.centre.y);
        const int px = static_cast<int>(parentAt.x), sy = static_cast<int>(shift.y);
        // The red lands only where both the parent's offset and the grid's shift apply. For the
        // drawn node that is 220,350; 70,350 and 220,150 must stay blue.
        expectPixels({{x + px, y + sy, kRed}, {x, y + sy, kBlue}, {x + px, y, kBlue}}, c.name);
        node->setGrid(nullptr);
        node->release();
        grid->release();
    }
    ccGLDeleteTexture(texture);
}

TEST_F(DrawingPrimitivesTest, GridOnAHighResolutionScreenFillsItsWholeTexture) {
    // The old view goes first: closing it after the new one is made leaves no context current.
    director->setOpenGLView(nullptr);
    // Removed after detaching it from the director and before the new view is attached.
    EAGLView::removeSharedView();
    attach(testWindow(320, 480, 2));
    // Programs and cached state belonged to the old context.
    CCShaderCache::purgeSharedShaderCache();
    ccGLInvalidateStateCache();
    // Called after the shader purge, together with the cache invalidation, so nothing made on the
    // old context is reused.
    ccDrawFree();
    ASSERT_TRUE(director->enableRetinaDisplay(true));
    // Twice the 320x480 window in each axis, to match the content scale of 2.
    const GLuint texture = makeTexture(640, 960);
    QuadGrid* grid = new QuadGrid();
    ASSERT_TRUE(grid->initWithTexture(texture));

    grid->beforeDraw();
    ccDrawSolidPoly(kSquare, 4, ccColor4F{1, 0, 0, 1});
    // The square spans points 20..120 by 100..200, so pixels 41..241 by 201..401 of the texture.
    expectPixels({{60, 220, kRed}, {230, 390, kRed}, {250, 300, kClear}, {100, 410, kClear}},
                 "texture at twice the points");
    // Given no node. Everything this test checks was read before this call.
    grid->afterDraw(nullptr);

    grid->release();
    ccGLDeleteTexture(texture);
    // Restores scale 1 so the scale-2 setting does not carry into later tests.
    director->setContentScaleFactor(1.0f);
}

}  // namespace
}  // namespace enginetest
