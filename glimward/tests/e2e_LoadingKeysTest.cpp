// A keyboard player leaves the loading screen's "Touch to continue" with Return or Space, as a
// touch does, and play starts.
#include "ScriptedPlayer.h"

namespace glimward::e2e {
namespace {

TEST_F(ScriptedPlayer, ReturnAndSpaceContinueFromTheLoadingScreen) {
    struct Case {
        const char* name;
        const char* keyLine;  // a script line without its frame
    };
    for (const Case& c : {Case{"return", "key return"}, Case{"space", "press Space"}}) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        fs::remove_all(home(), ignored);
        Script script;
        script.tap(360, kPlay).tap(450, kTopSlot).type(545, "Ab1").enter(560).tap(660, kLevelOne);
        script.lines(std::string("900 ") + c.keyLine + "\n");
        const PlayerRun run = ScriptedPlayer::run(c.name, script, 980, {{970, "after"}});
        ASSERT_EQ(run.exitCode, 0);
        EXPECT_NE(run.log.find("loaded in"), std::string::npos) << "play never started";
        // The status line is gone and the meadow's sky shows.
        EXPECT_FALSE(anyPixel(c.name, "after", {150, 105}, {330, 115}, isWhite)) << "still \"Touch to continue\"";
        EXPECT_TRUE(isBlue(pixel(c.name, "after", {30, 250})));
    }
}

}  // namespace
}  // namespace glimward::e2e
