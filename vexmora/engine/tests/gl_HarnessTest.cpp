// A whole headless run the way a game's main() starts one: launch options, scripted touches
// reaching the GL view in view points, fixed frame steps and a screenshot of the last frame.
#include "DirectorTestSupport.h"

#include "CCApplication.h"
#include "CCDirectorCaller.h"
#include "CCSet.h"
#include "CCTouch.h"
#include "platform/Image.h"

#include <cstdio>
#include <fstream>

namespace enginetest {
namespace {

// Runs a whole headless session through CCApplication::run with command-line options, then checks
// what reached the app. TouchLog records touches delivered to the GL view's touch delegate,
// RecordingScene counts frame updates and their deltas, and PNG screenshots capture the drawn
// frames. run calls applicationDidFinishLaunching, which builds the view, director and scene.
// FrameFill switches colour after its third draw, so screenshots taken at different frames can be
// told apart.
class TouchLog : public EGLTouchDelegate {
public:
    std::vector<std::string> lines;
    void touchesBegan(CCSet* set, CCEvent*) override { record("began", set); }
    void touchesMoved(CCSet* set, CCEvent*) override { record("moved", set); }
    void touchesEnded(CCSet* set, CCEvent*) override { record("ended", set); }
    void touchesCancelled(CCSet* set, CCEvent*) override { record("cancelled", set); }

private:
    // Writes one line per touch in the set, with its view location truncated to whole points.
    void record(const char* phase, CCSet* set) {
        for (CCObject* object : *set) {
            const CCPoint p = static_cast<CCTouch*>(object)->getLocationInView();
            lines.push_back(std::string(phase) + " " + std::to_string(static_cast<int>(p.x)) + "," +
                            std::to_string(static_cast<int>(p.y)));
        }
    }
};

// Red for the first three frames it draws, green after.
class FrameFill : public QuarterFill {
public:
    static FrameFill* create() {
        FrameFill* node = new FrameFill();
        node->autorelease();
        return node;
    }
    // Counts draws, not director frames: draws 1 to 3 are red and every later draw is green.
    void draw() override {
        ++m_draws;
        setColour(m_draws <= 3 ? 1.0f : 0.0f, m_draws <= 3 ? 0.0f : 1.0f, 0.0f);
        QuarterFill::draw();
    }

private:
    int m_draws = 0;
};

class HarnessApp : public CCApplication {
public:
    std::vector<std::string> log;
    RecordingScene* scene = nullptr;
    TouchLog touches;
    bool frameFill = false;

    bool applicationDidFinishLaunching() override {
        if (!EAGLView::viewWithOptions(windowOptions("harness test")))
            return false;
        CCDirector* director = CCDirector::sharedDirector();
        director->setOpenGLView(CCEGLView::sharedOpenGLView());
        // With --device phone this branch runs, and the screenshots checked below come out
        // 640x960.
        if (getTargetPlatform() != kTargetIpad)
            director->enableRetinaDisplay(true);
        CCEGLView::sharedOpenGLView()->setTouchDelegate(&touches);
        scene = RecordingScene::create("game", &log);
        // Retained so the test can read its counters after run returns. Each test releases it at
        // the end.
        scene->retain();
        if (frameFill)
            scene->addChild(FrameFill::create());
        else
            scene->addChild(QuarterFill::create(0.0f, 1.0f, 0.0f));
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

TEST(Harness, RunsAScriptedHeadlessSessionAndLeavesAScreenshot) {
    const std::string dir = TEST_BINARY_DIR;
    const std::string script = dir + "/harness_input.txt";
    const std::string shot = dir + "/harness_shot.png";
    // Each line gives a frame, an event and view coordinates; the # line is a comment. The "key
    // back" event adds no touch line.
    std::ofstream(script) << "# a tap and a drag\n1 down 10 20\n2 move 15 25\n3 up 15 25\n3 key back\n";
    std::remove(shot.c_str());

    HarnessApp app;
    const std::string frames = "6";
    const char* argv[] = {"game",    "--headless", "--frames", frames.c_str(), "--fixed-step", "--input",
                          script.c_str(), "--screenshot", shot.c_str(), "--device", "phone", "--seed", "7"};
    // The option count comes from the array size, so adding an option needs no other change.
    ASSERT_EQ(app.run(static_cast<int>(sizeof(argv) / sizeof(argv[0])), argv), 0);

    EXPECT_EQ(CCDirectorCaller::sharedDirectorCaller()->frameCount(), 6);
    EXPECT_EQ(app.touches.lines, (std::vector<std::string>{"began 10,20", "moved 15,25", "ended 15,25"}));
    ASSERT_NE(app.scene, nullptr);
    EXPECT_EQ(app.scene->updates, 5) << "the scene enters in the first frame and ticks in the other five";
    for (float dt : app.scene->deltas)
        EXPECT_FLOAT_EQ(dt, 1.0f / 60.0f);

    platform::Image image;
    ASSERT_TRUE(image.loadPng(shot));
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 960);
    // The test expects this bottom-left pixel (top-down row 940) to be green and the top-right one
    // to stay unfilled.
    const std::uint8_t* filled = image.pixel(20, 940);
    const std::uint8_t* empty = image.pixel(620, 20);
    EXPECT_EQ(filled[1], 255);
    EXPECT_EQ(filled[0], 0);
    EXPECT_EQ(empty[1], 0);

    CCDirector::sharedDirector()->end();
    CCDirector::sharedDirector()->mainLoop();
    app.scene->release();
}

TEST(Harness, TakesAPictureAtEveryFrameAskedForInOneRun) {
    const std::string dir = TEST_BINARY_DIR;
    const std::string first = dir + "/harness_frame0.png", red = dir + "/harness_frame2.png",
                      green = dir + "/harness_frame4.png", last = dir + "/harness_last.png";
    for (const std::string& path : {first, red, green, last, dir + "/never.png"})
        std::remove(path.c_str());
    // Each value is frame:path. The requests are passed out of order, and frame 9 lies beyond the
    // 5 frames run.
    const std::string at0 = "0:" + first, at2 = "2:" + red, at4 = "4:" + green, at9 = "9:" + dir + "/never.png";

    HarnessApp app;
    app.frameFill = true;
    const char* argv[] = {"game", "--headless", "--frames", "5", "--fixed-step", "--screenshot-at", at4.c_str(),
                          "--screenshot-at", at2.c_str(), "--screenshot-at", at0.c_str(), "--screenshot-at",
                          at9.c_str(), "--screenshot", last.c_str(), "--device", "phone"};
    ASSERT_EQ(app.run(static_cast<int>(sizeof(argv) / sizeof(argv[0])), argv), 0);

    // Frame n is the (n + 1)th drawing: red up to frame 2, green from frame 3; the last frame (4)
    // is written twice, once for each option.
    const struct { const std::string* path; bool green; } expected[] = {
        {&first, false}, {&red, false}, {&green, true}, {&last, true}};
    for (const auto& e : expected) {
        platform::Image image;
        ASSERT_TRUE(image.loadPng(*e.path)) << *e.path;
        const std::uint8_t* filled = image.pixel(20, 940);
        EXPECT_EQ(filled[0], e.green ? 0 : 255) << *e.path;
        EXPECT_EQ(filled[1], e.green ? 255 : 0) << *e.path;
    }
    platform::Image never;
    // Only 5 frames are drawn, numbered 0 to 4, so no screenshot is ever taken at frame 9.
    EXPECT_FALSE(never.loadPng(dir + "/never.png")) << "a frame after the last is never drawn";

    // Ends the director and runs one more loop, as the drawing tests do, before the scene kept
    // alive by the app is released.
    CCDirector::sharedDirector()->end();
    CCDirector::sharedDirector()->mainLoop();
    app.scene->release();
}

}  // namespace
}  // namespace enginetest
