// A fixed-step run replays the same whatever the machine's load: its frames wait for the start-up
// and level loaders, so taps timed as tightly as a script can time them still land, and two runs of
// one script draw the same pictures and leave the same saves.
#include "ScriptedPlayer.h"

namespace glimward::e2e {
namespace {

class DeterministicRun : public ScriptedPlayer {
protected:
    // Title, slot, name, map, level 1, "touch to continue" and a walk right: each tap only a few
    // frames after its screen is drawn, far sooner than any loader finishes in real time.
    static Script tightScript() {
        Script script;
        script.tap(3, kPlay, 2).tap(60, kTopSlot, 2).type(110, "Ab1").enter(115);
        script.tap(170, kLevelOne, 2).tap(205, kContinue, 2);
        script.hold(260, "Right", 90);
        return script;
    }
    static std::vector<Shot> shots() { return {{113, "name"}, {165, "map"}, {360, "play"}}; }
    static constexpr int kFrames = 380;
    static constexpr std::size_t kMaxFileBytes = 1 << 24;

    std::string bytes(const fs::path& file) const {
        std::string data;
        EXPECT_TRUE(platform::readFile(file.string(), data, kMaxFileBytes)) << file;
        return data;
    }
};

TEST_F(DeterministicRun, TightTapsLandAndTwoRunsDrawAndSaveTheSame) {
    const PlayerRun first = run("first", tightScript(), kFrames, shots(), {"--fixed-step"});
    ASSERT_EQ(first.exitCode, 0);
    // Every tap landed: the name was typed, the map opened and the level is in play.
    EXPECT_TRUE(anyPixel("first", "name", {220, 230}, {280, 250}, isWhite));
    EXPECT_TRUE(isGreen(pixel("first", "map", {76, 100})));
    EXPECT_TRUE(isBlue(pixel("first", "play", {16, 304})));
    const std::string firstSave = bytes(documents() / "GameSave_001.dat");
    const std::string firstGeneral = bytes(documents() / "GameManager.dat");

    fs::remove_all(home());
    const PlayerRun second = run("second", tightScript(), kFrames, shots(), {"--fixed-step"});
    ASSERT_EQ(second.exitCode, 0);
    for (const Shot& shot : shots())
        EXPECT_TRUE(bytes(shotFile("first", shot.name)) == bytes(shotFile("second", shot.name))) << shot.name;
    EXPECT_TRUE(firstSave == bytes(documents() / "GameSave_001.dat"));
    EXPECT_TRUE(firstGeneral == bytes(documents() / "GameManager.dat"));
}

}  // namespace
}  // namespace glimward::e2e
