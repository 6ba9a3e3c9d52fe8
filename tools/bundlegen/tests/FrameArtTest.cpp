/*
 * Draws single manifest frame lines through FrameArt and checks the pixels. Figures of each body
 * cover their middle but not the corner, poses change over time yet repeat exactly, and facing
 * left mirrors facing right. Buttons centre their labels, tiles show their styles, and lessons
 * place hero, ground and controls. Unknown names yield errors that name the frame or pose. Most
 * tests go through drawLine, which wraps one line in a one-sheet manifest, parses it and draws its
 * first frame, and at() reads unpremultiplied colour at point coordinates of a 2x image. The
 * campaign lesson tests read the bundle manifest from disk.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tools/bundlegen/BundleGenerator.h"
#include "tools/bundlegen/FrameArt.h"
#include "tools/bundlegen/Image.h"
#include "tools/bundlegen/Manifest.h"

using namespace bundlegen;

namespace {

// Parses one frame line and draws it at `scale`; an empty image when drawing fails. Text is drawn
// only when a font folder is given.
Image drawLine(const std::string& line, int scale, std::string* error = nullptr, const std::string& fontDir = "") {
    // The line is placed under a sheet header so that m.sheets[0].frames[0] is exactly this line.
    Manifest m;
    std::string problem;
    Image out;
    if (!parseManifest("sheet s\n" + line + "\n", m, problem)) {
        ADD_FAILURE() << problem;
        return out;
    }
    FrameArt art(fontDir);
    // A failed draw is reset to an empty image so callers can test failure with empty(); the error
    // text is still passed back.
    if (!art.draw(m.sheets[0].frames[0], scale, out, problem)) out = Image();
    if (error) *error = problem;
    return out;
}

// Premultiplied colour at (x, y) in points of a 2x image, unpremultiplied.
Color at(const Image& img, int x, int y) {
    Color c = img.pixel(x * 2, y * 2);
    // Dividing by alpha undoes premultiplication, and a fully transparent pixel is returned
    // unchanged to avoid dividing by zero. For example, (0.4, 0.2, 0, 0.5) becomes (0.8, 0.4, 0,
    // 0.5).
    return c.a > 0 ? Color{c.r / c.a, c.g / c.a, c.b / c.a, c.a} : c;
}

// Counts pixels whose four channel differences sum past 0.5. Only a's size is walked, so b must be
// at least as large.
int differingPixels(const Image& a, const Image& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            Color p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) + std::abs(p.a - q.a) > 0.5f) ++n;
        }
    return n;
}

}  // namespace

TEST(Figure, EachBodyCoversItsMiddleAndLeavesTheCornerClear) {
    struct Case {
        const char* line;
        int x, y;  // a point inside the body, points from the top left
    };
    // Each point is in points and is multiplied by scale, so the same spot of the body is checked
    // at both 1x and 2x.
    for (const Case& c : {Case{"frame a.png 40x84 figure body=hero unit=56", 21, 57},
                          {"frame a.png 32x48 figure body=humanoid unit=40 head=skull bony=1 build=thin", 16, 24},
                          {"frame a.png 30x24 figure body=blob unit=22", 15, 14},
                          {"frame a.png 36x22 figure body=bat pose=fly unit=22", 18, 11},
                          {"frame a.png 28x22 figure body=fish unit=24", 14, 12},
                          {"frame a.png 34x34 figure body=mole unit=30", 15, 18},
                          {"frame a.png 48x56 figure body=golem unit=56", 24, 29},
                          {"frame a.png 120x160 figure body=bunny unit=115", 60, 120}}) {
        for (int scale : {1, 2}) {
            Image img = drawLine(c.line, scale);
            ASSERT_FALSE(img.empty()) << c.line;
            EXPECT_GT(img.alpha(c.x * scale, c.y * scale), 0.95f) << c.line << " scale " << scale;
            EXPECT_LT(img.alpha(0, 0), 0.05f) << c.line << " scale " << scale;
            int covered = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) covered += img.alpha(x, y) > 0.5f;
            // This is the share of pixels more than half opaque. The bounds reject a figure that
            // draws almost nothing or one that floods nearly the whole frame.
            float share = float(covered) / float(img.width() * img.height());
            EXPECT_GT(share, 0.08f) << c.line;
            EXPECT_LT(share, 0.8f) << c.line;
        }
    }
}

TEST(Figure, FramesOfOneAnimationDifferAndTheSamePoseRepeatsExactly) {
    const std::string base = "frame a.png 40x84 figure body=hero unit=56 ";
    struct Case {
        const char* a;
        const char* b;
    };
    // Each pair must differ in more than 60 pixels: two times of one pose, two different poses, or
    // idle against the end of death.
    for (const Case& c : {Case{"pose=run t=0", "pose=run t=0.5"},
                          {"pose=slash t=0", "pose=slash t=1"},
                          {"pose=idle", "pose=death t=1"},
                          {"pose=jump", "pose=fall"}}) {
        Image a = drawLine(base + c.a, 1), b = drawLine(base + c.b, 1);
        EXPECT_GT(differingPixels(a, b), 60) << c.a << " vs " << c.b;
    }
    // Drawing must be deterministic, so the same pose and time drawn twice match pixel for pixel.
    Image once = drawLine(base + "pose=walk t=0.25", 1), again = drawLine(base + "pose=walk t=0.25", 1);
    EXPECT_EQ(differingPixels(once, again), 0);
    // A looping track comes back to its first key.
    EXPECT_EQ(differingPixels(drawLine(base + "pose=walk t=0", 1), drawLine(base + "pose=walk t=1", 1)), 0);
}

TEST(Figure, FacingLeftMirrorsFacingRight) {
    Image right = drawLine("frame a.png 32x48 figure body=humanoid pose=attack t=0.5 gear=sword", 1);
    Image left = drawLine("frame a.png 32x48 figure body=humanoid pose=attack t=0.5 gear=sword face=-1", 1);
    ASSERT_FALSE(right.empty());
    float worst = 0;
    for (int y = 0; y < right.height(); ++y)
        for (int x = 0; x < right.width(); ++x)
            worst = std::max(worst, std::abs(right.alpha(x, y) - left.alpha(right.width() - 1 - x, y)));
    EXPECT_LT(worst, 0.02f);
}

TEST(Figure, UnknownBodyOrPoseIsAnErrorNamingTheFrame) {
    // One body and one pose the drawer does not know. Each must give an empty image and an error
    // containing the frame's file name.
    for (const char* line : {"frame bad.png 20x20 figure body=dragon", "frame bad.png 20x20 figure body=bat pose=hammer"}) {
        std::string error;
        EXPECT_TRUE(drawLine(line, 1, &error).empty()) << line;
        EXPECT_NE(error.find("bad.png"), std::string::npos) << error;
    }
}

TEST(Button, AWideButtonCanCentreItsLabelBesideTheIcon) {
    // The label's white letters, from the icon's end to the right edge; the middle of their span.
    auto labelMiddle = [](const std::string& extra) {
        const Image img = drawLine("frame b.png 240x36 button fill=#2fb865 text=Arcade icon=star iconsize=22 " + extra,
                                   1, nullptr, BundleOptions().fontDir);
        int left = img.width(), right = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 40; x < img.width(); ++x) {
                Color p = img.pixel(x, y);
                if (p.a > 0.9f && p.r > 0.9f && p.g > 0.9f && p.b > 0.9f) left = std::min(left, x), right = std::max(right, x);
            }
        return (left + right) / 2.0f;
    };
    // The button is 240 wide, so its centre is 120. Without textcentre the label centres in the
    // room after the icon, which puts its middle past 130. With textcentre=1 its middle must be
    // within 2 pixels of 120.
    EXPECT_GT(labelMiddle(""), 130) << "beside the icon: the middle of what is left";
    EXPECT_NEAR(labelMiddle("textcentre=1"), 120, 2);
}

TEST(Tile, GroundWearsItsCapOverItsFill) {
    Image img = drawLine("frame g.png 64x32 tile style=ground fill=#6a4a2e top=#40c040", 2);
    ASSERT_FALSE(img.empty());
    // Point (32, 3) lies in the top band of the 32-point-tall tile and (20, 24) in the fill below
    // it. Both are read at scale 2.
    Color cap = at(img, 32, 3), soil = at(img, 20, 24);
    EXPECT_GT(cap.g, cap.r + 0.2f);
    EXPECT_GT(soil.r, soil.b + 0.1f);
    EXPECT_GT(soil.a, 0.99f);
}

TEST(Tile, LeverLeansLeftWhenOffAndRightWithItsKnobWhenOn) {
    Image off = drawLine("frame l.png 24x32 tile style=lever", 2);
    Image on = drawLine("frame l.png 24x32 tile style=lever on=1 knob=#ff0000", 2);
    // The knob sits a third of the width out from the middle, near the top.
    EXPECT_GT(off.alpha(2 * 4, 2 * 7), 0.9f);
    EXPECT_LT(off.alpha(2 * 20, 2 * 7), 0.1f);
    Color knob = at(on, 20, 7);
    EXPECT_GT(knob.r, 0.8f);
    EXPECT_LT(knob.g, 0.6f);
}

TEST(Tile, EveryStyleDrawsAndAnUnknownOneIsNamed) {
    // Pixel (32, 60) of the 2x image is point (16, 30), near the bottom of the 32-point tile, and
    // every style must cover it.
    for (const char* style : {"ground", "stone", "crate", "plank", "metal", "bars", "lever", "button", "ice"}) {
        Image img = drawLine(std::string("frame t.png 32x32 tile style=") + style, 2);
        ASSERT_FALSE(img.empty()) << style;
        EXPECT_GT(img.alpha(32, 60), 0.5f) << style;
    }
    std::string error;
    EXPECT_TRUE(drawLine("frame odd.png 16x16 tile style=marble", 2, &error).empty());
    EXPECT_NE(error.find("odd.png"), std::string::npos) << error;
}

TEST(Lesson, ShowsTheHeroInTheMoveOverItsGroundAndTheControlsItNames) {
    const std::string lesson =
        "frame t.png 440x260 lesson fill=#2a3858 fill2=#1c2640 title=Jump rows=\"Space:jump:jump\" pose=jump "
        "from=run motion=jump c1=#c8502a";
    const Image img = drawLine(lesson, 2);
    // The 440-point panel drawn at scale 2 is 880 pixels wide. The regions below are in points and
    // are read through at().
    ASSERT_EQ(img.width(), 880);
    auto hasColour = [&img](int x0, int y0, int x1, int y1, bool (*test)(const Color&)) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (test(at(img, x, y))) return true;
        return false;
    };
    auto heroRed = [](const Color& c) { return c.a > 0.9f && c.r > 0.7f && c.g < 0.4f && c.b < 0.3f; };
    auto grass = [](const Color& c) { return c.g > 0.6f && c.r < 0.5f && c.b < 0.4f; };
    auto jumpGreen = [](const Color& c) { return c.g > 0.5f && c.r < 0.3f && c.b < 0.4f; };
    // The hero is sought left of x = 200 and above y = 206. Its grass is sought in the band just
    // under that, and the row's jump button at x 260..340.
    EXPECT_TRUE(hasColour(30, 40, 200, 206, heroRed)) << "the hero above the ground";
    EXPECT_TRUE(hasColour(30, 206, 200, 218, grass)) << "his ground";
    EXPECT_TRUE(hasColour(260, 62, 340, 94, jumpGreen)) << "the jump button of the row";
    // The area to the right, where the controls stand, must hold no hero-red at all.
    EXPECT_FALSE(hasColour(200, 120, 440, 200, heroRed)) << "no hero among the controls";

    std::string error;
    // An unknown lesson pose fails, and the error names the pose itself.
    EXPECT_TRUE(drawLine("frame t.png 440x260 lesson pose=flap", 1, &error).empty());
    EXPECT_NE(error.find("flap"), std::string::npos) << error;
}

namespace {

// Colour distance of two premultiplied pixels, summed over the channels.
float distance(const Color& p, const Color& q) {
    return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) + std::abs(p.a - q.a);
}

// The campaign's lesson pictures, as the bundle draws them.
std::vector<FrameSpec> campaignLessons() {
    // The path is relative to TEST_SOURCE_DIR, so the test covers whatever lessons that file
    // lists. A load failure is reported without stopping, and the list is built from whatever was
    // loaded.
    Manifest m;
    std::string error;
    EXPECT_TRUE(loadManifest(std::string(TEST_SOURCE_DIR) + "/../../../glimward/Resources/bundle.manifest", m, error))
        << error;
    std::vector<FrameSpec> lessons;
    for (const FrameSpec& f : m.images)
        if (f.kind == "lesson") lessons.push_back(f);
    return lessons;
}

}  // namespace

TEST(Lesson, EveryCampaignPictureShowsTheHeroWhole) {
    const std::vector<FrameSpec> lessons = campaignLessons();
    // At least five lessons are required, so a missing or emptied manifest fails here instead of
    // passing with nothing checked.
    ASSERT_GE(lessons.size(), 5u);
    FrameArt art("");
    for (const FrameSpec& lesson : lessons) {
        Image img;
        std::string error;
        ASSERT_TRUE(art.draw(lesson, 2, img, error)) << error;
        // A cut is a straight vertical run where the figure's solid colour meets the bare panel in one pixel;
        // drawn edges fade through their outline. The panel's own colour stands at x = 8 of every row.
        int longestCut = 0, cutAt = 0;
        // The scan covers 2x columns 120..429 and rows 40..411, that is points 60..215 by 20..206.
        for (int x = 2 * 60; x < 2 * 215; ++x) {
            int run = 0;
            for (int y = 2 * 20; y < 2 * 206; ++y) {
                const Color bare = img.pixel(2 * 8, y);
                // A pixel is a cut when its left neighbour differs from the panel colour by more
                // than 0.5 while the pixel itself matches the panel within 0.01. run counts such
                // pixels in consecutive rows of one column and resets on any other pixel.
                bool cut = distance(img.pixel(x - 1, y), bare) > 0.5f && distance(img.pixel(x, y), bare) < 0.01f;
                run = cut ? run + 1 : 0;
                if (run > longestCut) longestCut = run, cutAt = x;
            }
        }
        // Runs of up to 3 pixels are tolerated. cutAt is halved to report the position in points.
        EXPECT_LT(longestCut, 4) << lesson.name << ": cut at x = " << cutAt / 2.0f << " points";
    }
}

TEST(Lesson, LabelsOfEveryLengthStandAtOneSizeInsideThePanel) {
    // Each label's ink: what the picture loses when that row's word is left out. "strike", "switch" and "use the
    // item" rise to the same ascender and sit on the baseline, so equal sizes give equal ink heights.
    const std::vector<std::string> rows = {"X,J:attack:strike", "S,Down,K:none:switch stance", "C:item:use the item"};
    // lesson(bare) drops the label, the text after the last colon, from row bare only. For
    // example, bare = 0 turns the first row into "X,J:attack", and passing rows.size() drops no
    // label.
    auto lesson = [&rows](size_t bare) {
        std::string list;
        for (size_t i = 0; i < rows.size(); ++i)
            list += (i ? "|" : "") + (i == bare ? rows[i].substr(0, rows[i].rfind(':')) : rows[i]);
        return drawLine("frame t.png 440x260 lesson title=Fight pose=slash from=idle motion=none rows=\"" + list + "\"", 2,
                        nullptr, BundleOptions().fontDir);
    };
    const Image whole = lesson(rows.size());
    std::vector<int> heights;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Image bare = lesson(i);
        // The tallest band of ink rows: a label broken over two lines counts its taller line.
        int tallest = 0, band = 0, right = 0;
        for (int y = 0; y < whole.height(); ++y) {
            bool ink = false;
            for (int x = 0; x < whole.width(); ++x)
                if (distance(whole.pixel(x, y), bare.pixel(x, y)) > 0.3f) ink = true, right = std::max(right, x);
            // band counts consecutive inked rows and resets on a row without ink, so a label
            // broken over two lines yields its taller line, not both lines together.
            band = ink ? band + 1 : 0;
            tallest = std::max(tallest, band);
        }
        heights.push_back(tallest);
        EXPECT_GT(tallest, 0) << rows[i];
        EXPECT_LT(right, 2 * 434) << rows[i] << ": past the panel's border";
    }
    // Every label's ink height must be within 2 pixels of the first label's.
    for (size_t i = 1; i < heights.size(); ++i) EXPECT_NEAR(heights[i], heights[0], 2) << rows[i] << " beside " << rows[0];
}

// The knight's tell: stars circle above its head, several times larger when asked; its larger frame
// keeps the figure where the plain frame has it, measured from the frame's centre.
TEST(Figure, DazedStarsCircleAboveTheHeadAndABiggerFrameKeepsTheFigure) {
    // These attributes are shared by all four frames. Each frame line adds its own size, and base=
    // and dazed= follow the trailing space.
    const std::string knight = "figure pose=tired t=0.50 face=-1 body=humanoid unit=52 build=bulky head=helm gear=sword ";
    const std::string big = "frame a.png 96x116 " + knight + "base=28.5 ";
    struct Drawn {
        int yellow = 0, top = -1, yellowTop = -1;
    };
    auto measure = [](const Image& img) {
        Drawn d;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const Color c = img.pixel(x, y);
                if (c.a < 0.5f) continue;
                if (d.top < 0) d.top = y;
                // Yellow is judged on unpremultiplied channels of pixels at least half opaque. top
                // and yellowTop record the first scanned row that holds such pixels.
                if (c.r / c.a > 0.9f && c.g / c.a > 0.8f && c.b / c.a < 0.5f) {
                    ++d.yellow;
                    if (d.yellowTop < 0) d.yellowTop = y;
                }
            }
        return d;
    };
    // 2x pixels: the plain frame's centre row is 62, the big one's 116.
    const Drawn plain = measure(drawLine("frame a.png 44x62 " + knight, 2));
    const Drawn small = measure(drawLine("frame a.png 44x62 " + knight + "dazed=1", 2));
    const Drawn bigPlain = measure(drawLine(big, 2));
    const Drawn dazed = measure(drawLine(big + "dazed=3", 2));
    EXPECT_EQ(plain.yellow, 0);
    EXPECT_GT(small.yellow, 0);
    // The figure's first opaque row must sit the same distance from each frame's centre row.
    EXPECT_EQ(bigPlain.top - 116, plain.top - 62) << "the figure moved in the bigger frame";
    EXPECT_GT(dazed.yellow, 4 * small.yellow) << "the stars are no bigger";
    // The stars' first row must lie more than 20 pixels above the first opaque row of the big
    // frame drawn without stars.
    EXPECT_LT(dazed.yellowTop, bigPlain.top - 20) << "the stars are not above the helmet";
}
