#pragma once
// A campaign level played by the real binary from a save that reaches it, at a fixed step.
//
// The contract the level cases and their files keep:
// - fixtures/saves/SlotLevel00N.plist: the save slot that reaches level N (level N-1 completed), a
//   readable plist (see SlotFixture.h). SlotLevel001 is a new slot. The runner writes it into the
//   run's home as slot 1 through GameManager's own save.
// - fixtures/walks/Level00N.keys: the keys that play level N to its exit, in the input-script line
//   format ("<frame> press Right", "<frame> release Right", "<frame> key back", ...). Frame 0 is the
//   play scene's first frame: the frame on which the loading screen's "touch to continue" tap ends
//   (the tap's events come before that frame is drawn), as the first frame drawn after an in-process
//   walk puts the loaded level on screen. A full-line comment "# end-panel <frame>" names the frame
//   the end-of-level panel is up by; without it the runner looks for it kEndPanelWait frames after
//   the last key. Keys made from an in-process walk must be made with the fixture's items held (all
//   of it loaded with loadFixtureIntoGame, or at least the new slot's fire stance and melee): a walk
//   without them attacks, and so moves, differently from the binary.
// - playLevel(N): writes SlotLevel00N into a fresh home, boots the binary (--fixed-step, --seed 7,
//   which also seeds every level as it loads) and goes title -> top slot -> map (dragged for levels 4
//   and 5) -> level N's button -> loading (continue tapped kLoadFrames after the button, when the
//   level is surely loaded) -> the keys -> end panel -> its map button -> the map -> back to the
//   title. It checks the loading screen was done, the end panel's buttons, the map with level N+1's
//   button when it is on screen, and the slot file: level N completed. Screenshots of every screen
//   stay in the case's folder in the build tree (e2e_CampaignPlayer_<case>/levelN_*.png).
// - E2E_RECORD=1: playLevel(N) also writes the slot the game saved at the end of level N as
//   fixtures/saves/SlotLevel00<N+1>.plist in the source tree; playLevel(1) first records
//   SlotLevel001 from a slot made by a scripted run (named "Ab1", left on the map).
// - Re-recording after a change to a level, an enemy or the hero: scripts/rerecord-campaign (from the
//   repository's top, after a dev build) records every walk in-process with CAMPAIGN_RECORD, then
//   plays the cases in order with E2E_RECORD=1 so that each level's save comes from the keys just
//   recorded. Level 2's walk dies once in the lava past its checkpoint; level 5's is played from a
//   new slot's health. The script then plays the whole campaign in one run
//   (e2e_WholeCampaignTest.cpp), which replays the same walks and stops in level 4 at the trader,
//   kTraderFrames after the walk's first key.
// - A case is one line of e2e_CampaignTest.cpp: TEST_F(CampaignPlayer, Level00N...) { playLevel(N); }
//   An in-process walk reaches the fixture code as "../../tests/SlotFixture.h".
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "ScriptedPlayer.h"
#include "SlotFixture.h"

namespace glimward::e2e {

// A key held from a level frame for some frames; "back" is a tap of the back key.
struct KeyHold {
    int frame;
    const char* key;
    int frames;
};

class CampaignPlayer : public ScriptedPlayer {
protected:
    // The title's play button is up by 360 and the map by 640, as for a player in real time.
    static constexpr int kPlayTap = 360, kSlotTap = 450, kLevelTap = 660;
    // Loading a campaign level takes about 100 frames on a quiet machine.
    static constexpr int kLoadFrames = 360;
    static constexpr int kTapHold = 5;
    static constexpr int kEndPanelWait = 480;
    // From the end panel being up: its picture, the tap on its map button, the map, the title.
    static constexpr int kEndShot = 90, kEndTap = 100, kMapShot = 230, kMapBack = 280, kTitleShot = 370,
                         kRunOut = 400;
    static constexpr int kPlayShotEvery = 600;
    static constexpr int kLevels = 5;
    // The map is 1024 x 512: a drag of kMapLeft brings levels 4 and 5 in from the right, and one
    // down past kMapTopScroll shows its top edge, where level 5 is.
    static constexpr float kScreenWidth = 480, kScreenHeight = 320, kButtonMargin = 20;
    static constexpr float kMapLeft = 400, kMapDownDrag = 250, kMapTopScroll = 192;
    static constexpr int kMapDragSteps = 20, kMapDragFrames = 120;
    static constexpr const char* kFixedStep = "--fixed-step";

    // The end panel's map button.
    static constexpr ScreenPoint kEndMap{344, 34};
    // After levels 3-5 the panel has no next button: replay and the map sit further left.
    static constexpr ScreenPoint kEndReplayOfTwo{170, 34}, kEndMapOfTwo{292, 34};
    static bool offersNext(int level) { return level <= 2; }

    struct Keys {
        std::string lines;  // shifted to the run's frames
        int lastFrame = 0;
        int endPanel = -1;
    };

    // Level N's button on the map as it opens (its "Start" in mapDefinitions.plist).
    static ScreenPoint levelButton(int level) {
        static constexpr ScreenPoint kButtons[kLevels] = {{90, 100}, {250, 210}, {420, 160}, {620, 220}, {820, 370}};
        return kButtons[level - 1];
    }

    static bool recording() {
        const char* record = std::getenv("E2E_RECORD");
        return record && std::string(record) == "1";
    }

    static fs::path fixtureFile(int level) {
        char name[32];
        std::snprintf(name, sizeof name, "SlotLevel%03d.plist", level);
        return fs::path(TEST_SOURCE_DIR) / "fixtures" / "saves" / name;
    }
    static fs::path keysFile(int level) {
        char name[32];
        std::snprintf(name, sizeof name, "Level%03d.keys", level);
        return fs::path(TEST_SOURCE_DIR) / "fixtures" / "walks" / name;
    }

    // The level's keys with `zero` added to every frame, and `pauseFrames` more to those after the
    // level frame `pauseAt` (where a run stops for something the walk did not do).
    static Keys readKeys(int level, int zero, int pauseAt = -1, int pauseFrames = 0) {
        Keys keys;
        std::ifstream in(keysFile(level));
        EXPECT_TRUE(in.good()) << keysFile(level);
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string first;
            if (!(words >> first)) continue;
            if (first == "#") {
                std::string what;
                int frame = -1;
                if (words >> what >> frame && what == "end-panel") keys.endPanel = frame;
                continue;
            }
            int frame = std::atoi(first.c_str());
            if (pauseAt >= 0 && frame > pauseAt) frame += pauseFrames;
            std::string rest;
            std::getline(words, rest);
            keys.lastFrame = std::max(keys.lastFrame, frame);
            keys.lines += std::to_string(frame + zero) + rest + "\n";
        }
        if (keys.endPanel < 0) keys.endPanel = keys.lastFrame + kEndPanelWait;
        else if (pauseAt >= 0 && keys.endPanel > pauseAt) keys.endPanel += pauseFrames;
        return keys;
    }

    // The taps from the map's level button to the play scene; returns the keys' frame zero. A button
    // off the screen is brought in first: the map is dragged left, then down to its top edge.
    int enterLevel(Script& script, std::vector<Shot>& shots, int level, int mapFrame) {
        ScreenPoint button = levelButton(level);
        if (button.x > kScreenWidth - kButtonMargin) {
            dragMap(script, mapFrame, {440, 160}, {440 - kMapLeft, 160});
            button.x -= kMapLeft;
            mapFrame += kMapDragFrames;
        }
        if (button.y > kScreenHeight - kButtonMargin) {
            dragMap(script, mapFrame, {240, 300}, {240, 300 - kMapDownDrag});
            button.y -= kMapTopScroll;
            mapFrame += kMapDragFrames;
        }
        if (mapFrame != kLevelTap) shots.push_back({mapFrame - 10, "mapDragged"});
        script.tap(mapFrame, button, kTapHold);
        const int continueTap = mapFrame + kLoadFrames;
        shots.push_back({continueTap - 1, "loading"});
        script.tap(continueTap, kContinue, kTapHold);
        return continueTap + kTapHold;
    }

    // A slow drag along one axis (the map follows one at a time), held still before it ends so that
    // the map does not glide on.
    static void dragMap(Script& script, int frame, ScreenPoint from, ScreenPoint to) {
        script.drag(frame, from, to, kMapDragSteps, kMapDragSteps / 2);
    }

    // The level's keys (read with `zero`), pictures in play, and the end panel's map button; returns
    // the frame the end panel is up by. The map is up again by that frame + kMapBack.
    int playToMap(Script& script, std::vector<Shot>& shots, int level, int zero, const Keys& keys) {
        for (int f = kPlayShotEvery / 2; f < keys.endPanel; f += kPlayShotEvery)
            shots.push_back({zero + f, "play" + std::to_string(f)});
        const int end = zero + keys.endPanel;
        shots.push_back({end + kEndShot, "end"});
        script.tap(end + kEndTap, offersNext(level) ? kEndMap : kEndMapOfTwo, kTapHold);
        shots.push_back({end + kMapShot, "mapAfter"});
        script.lines(keys.lines);
        return end;
    }

    // The level's keys from `zero`, pictures in play, and the end panel's way back to the map and
    // the title; returns the run's frame count.
    int playAndLeave(Script& script, std::vector<Shot>& shots, int level, int zero) {
        const int end = playToMap(script, shots, level, zero, readKeys(level, zero));
        script.back(end + kMapBack);
        shots.push_back({end + kTitleShot, "title"});
        return end + kRunOut;
    }

    // Checks the pictures of a level run named `run`: loading was done when continue was tapped,
    // the end panel's three buttons, the map again with level N+1's button.
    void checkLevelPictures(const std::string& run, int level) {
        EXPECT_TRUE(anyPixel(run, "loading", {190, 104}, {290, 116}, isWhite)) << "the level was not loaded in time";
        if (offersNext(level)) {
            EXPECT_TRUE(isGreen(pixel(run, "end", {120, 34}))) << "no end panel";
            EXPECT_TRUE(isRed(pixel(run, "end", {220, 34})));
            EXPECT_TRUE(isBlue(pixel(run, "end", {325, 34})));
        } else {
            EXPECT_TRUE(isRed(pixel(run, "end", kEndReplayOfTwo))) << "no end panel";
            EXPECT_TRUE(isBlue(pixel(run, "end", {kEndMapOfTwo.x - 19, kEndMapOfTwo.y})));
        }
        EXPECT_LT(difference(run, "map", run, "mapAfter", {0, 0}, {480, 320}), 4.0) << "not back on the map";
        if (level < kLevels) {
            const ScreenPoint next = levelButton(level + 1);
            if (next.x < 470 && next.y < 310)
                EXPECT_TRUE(anyPixel(run, "mapAfter", {next.x - 20, next.y - 4}, {next.x - 14, next.y + 4},
                                     [](const std::uint8_t* p) { return p[1] + 20 < std::max(p[0], p[2]); }))
                    << "no button of level " << level + 1;
        }
    }

    // Level 2's walk runs into the lava past the checkpoint until the hearts are gone, then goes on
    // from where the checkpoint brings the hero back: pictures across that stretch, by level frame.
    static constexpr int kDeathLevel = 2, kDeathFrom = 1410, kDeathTo = 1790, kDeathStep = 20;
    static void addDeathShots(std::vector<Shot>& shots, int zero) {
        for (int f = kDeathFrom; f <= kDeathTo; f += kDeathStep) shots.push_back({zero + f, "death" + std::to_string(f)});
    }

    // Hearts lost, then every heart back (a fall gives none back, so the hero died) with the lit
    // checkpoint's beam centred over the hero, who stands mid-screen: he is back at the checkpoint.
    void checkDeathAtCheckpoint(const std::string& run, const std::string& prefix) {
        static constexpr ScreenPoint kFirstHeartA{54, 300}, kFirstHeartB{66, 312}, kThirdHeartA{90, 300},
                                     kThirdHeartB{102, 312};
        static constexpr float kBeamRow = 190, kHeroX = 240, kBeamSlack = 15;
        auto fullHeart = [](const std::uint8_t* p) { return p[0] > 240 && p[1] < 110; };
        auto beam = [](const std::uint8_t* p) { return p[0] > 150 && p[1] > 150 && p[2] + 40 < p[0]; };
        std::string hurt, back;
        for (int f = kDeathFrom; f <= kDeathTo && back.empty(); f += kDeathStep) {
            const std::string shot = prefix + "death" + std::to_string(f);
            const bool third = anyPixel(run, shot, kThirdHeartA, kThirdHeartB, fullHeart);
            if (hurt.empty() && !third) hurt = shot;
            if (!hurt.empty() && third && anyPixel(run, shot, kFirstHeartA, kFirstHeartB, fullHeart)) back = shot;
        }
        ASSERT_FALSE(hurt.empty()) << "the lava took no heart";
        ASSERT_FALSE(back.empty()) << "the hero did not come back with every heart after " << hurt;
        float left = -1, right = -1;
        for (float x = 0; x < kScreenWidth; ++x)
            if (beam(pixel(run, back, {x, kBeamRow}))) {
                if (left < 0) left = x;
                right = x;
            }
        ASSERT_GE(left, 0) << "no checkpoint beam in " << back;
        EXPECT_NEAR((left + right) / 2, kHeroX, kBeamSlack) << back << ": not back at the checkpoint";
    }

    // One line gives the level's load time, load start to first played frame, in milliseconds.
    static void checkLoadTimeLine(const std::string& log, int level) {
        char prefix[64];
        std::snprintf(prefix, sizeof prefix, "PlayScene: Level%03d.plist loaded in ", level);
        const size_t at = log.find(prefix);
        ASSERT_NE(at, std::string::npos) << "no load time logged:\n" << log;
        EXPECT_EQ(log.find(prefix, at + 1), std::string::npos) << "the load time is logged once";
        const double milliseconds = std::strtod(log.c_str() + at + std::strlen(prefix), nullptr);
        EXPECT_GT(milliseconds, 0.0);
        EXPECT_LT(milliseconds, 60000.0);
        EXPECT_NE(log.find("(load start to first played frame", at), std::string::npos);
    }

    // The slot file's top values.
    platform::PlistValue slotValues(int number) const {
        const platform::PlistValue archive = slot(number);
        const platform::PlistValue* top = archive.isDict() ? archive.find("$top") : nullptr;
        return top && top->isDict() ? *top : platform::PlistValue::dict();
    }

    // Writes the fixture that reaches `level` (changed by `adjust`, when given) into `fixture` and the
    // home as slot 1, and adds the taps from the title to the level; returns the level's first frame.
    int bootOnFixture(int level, Script& script, std::vector<Shot>& shots, platform::PlistValue& fixture,
                      const std::function<void(platform::PlistValue&)>& adjust = {}) {
        EXPECT_TRUE(platform::Plist::readFile(fixtureFile(level).string(), fixture)) << fixtureFile(level);
        if (adjust) adjust(fixture);
        fs::create_directories(documents());
        EXPECT_TRUE(writeFixtureAsSlot(fixture, documents().string(), 1));
        script.tap(kPlayTap, kPlay, kTapHold).tap(kSlotTap, kTopSlot, kTapHold);
        return enterLevel(script, shots, level, kLevelTap);
    }

    // Boots on the fixture that reaches `level`, enters the level from the map and plays `keys` from
    // its first frame for `frames` frames, with `shots` at level frames; returns the fixture's gold.
    int playOnFixture(const std::string& run, int level, const std::vector<KeyHold>& keys, std::vector<Shot> shots,
                      int frames) {
        platform::PlistValue fixture;
        Script script;
        std::vector<Shot> taken;
        const int zero = bootOnFixture(level, script, taken, fixture);
        for (const KeyHold& k : keys) {
            if (std::string(k.key) == "back") script.back(zero + k.frame);
            else script.hold(zero + k.frame, k.key, k.frames);
        }
        for (Shot& shot : shots) shot.frame += zero;
        taken.insert(taken.end(), shots.begin(), shots.end());
        const PlayerRun result = ScriptedPlayer::run(run, script, zero + frames, taken, {kFixedStep});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_TRUE(anyPixel(run, "loading", {190, 104}, {290, 116}, isWhite)) << "the level was not loaded in time";
        return fixture.getInt("playerCoins", -1);
    }

    // Level N from the fixture that reaches it to the map with level N+1 open; `adjust`, when given,
    // changes the fixture before it is written (a case says why).
    void playLevel(int level, const std::function<void(platform::PlistValue&)>& adjust = {}) {
        if (recording() && level == 1) recordNewSlot();
        platform::PlistValue fixture;
        Script script;
        std::vector<Shot> shots{{300, "start"}, {kSlotTap - 10, "slots"}, {kLevelTap - 20, "map"}};
        const int zero = bootOnFixture(level, script, shots, fixture, adjust);
        ASSERT_FALSE(HasFailure());
        if (level == kDeathLevel) addDeathShots(shots, zero);
        const int frames = playAndLeave(script, shots, level, zero);
        const std::string name = "level" + std::to_string(level);
        const PlayerRun result = run(name, script, frames, shots, {kFixedStep});
        ASSERT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.log.find("unreadable"), std::string::npos) << result.log;
        checkLoadTimeLine(result.log, level);
        checkLevelPictures(name, level);
        if (level == kDeathLevel) checkDeathAtCheckpoint(name, "");

        const platform::PlistValue after = slotValues(1);
        EXPECT_EQ(after.getInt("lastLevelCompleted", -1), level);
        EXPECT_EQ(after.getString("saveName"), fixture.getString("saveName"));
        EXPECT_GT(after.getInt("health"), 0);
        if (recording() && level < kLevels && after.getInt("lastLevelCompleted", -1) == level) record(level + 1);
    }

private:
    // The slot left in the home as the fixture that reaches `level`.
    void record(int level) {
        platform::PlistValue fixture;
        ASSERT_TRUE(readSlotAsFixture((documents() / GameManager::slotFileName(1)).string(), fixture));
        fs::create_directories(fixtureFile(level).parent_path());
        ASSERT_TRUE(platform::Plist::writeFile(fixtureFile(level).string(), fixture, 0644)) << fixtureFile(level);
    }

    // A new slot named "Ab1" made on its screen and left on the map, recorded as the level-1 fixture.
    void recordNewSlot() {
        Script script;
        script.tap(kPlayTap, kPlay).tap(kSlotTap, kTopSlot).type(545, "Ab1").enter(560).back(700).back(790);
        const PlayerRun made = run("newSlot", script, 900, {{640, "map"}}, {kFixedStep});
        ASSERT_EQ(made.exitCode, 0);
        record(1);
        std::error_code ignored;
        fs::remove_all(home(), ignored);
    }
};

}  // namespace glimward::e2e
