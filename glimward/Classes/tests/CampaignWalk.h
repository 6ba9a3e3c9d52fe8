#pragma once
// A campaign level from the generated bundle, played with the keyboard at a fixed step: a table of
// rows, each holding a set of keys for a time, goes through the platform's key translator into the
// view, so the control layer's own key bindings move the hero. Set CAMPAIGN_TRACE=1 to print where
// the hero is twice a second while tuning a table, and CAMPAIGN_SHOTS=<folder> to keep a picture of
// the screen at the end of every row. With CAMPAIGN_RECORD=<folder> a walk that passes writes the
// keys it pressed and released as <folder>/Level00N.keys, an input script whose frames count from
// the level's first frame, for the scripted players to replay in the real binary.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "base/CCArray.h"
#include "nodes/CCScene.h"
#include "sprites/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "labels/CCLabelBMFont.h"
#include "DirectorGL.h"
#include "EndLevelLayer.h"
#include "GameManager.h"
#include "ItemManager.h"
#include "base/NSAutoreleasePool.h"
#include "PlayLayer.h"
#include "PlayScene.h"
#include "Player.h"
#include "platform/InputTranslator.h"
#include "platform/LogCapture.h"
#include "SaveTestHome.h"
#include "TutorialPopup.h"

namespace glimward::test {

// The lesson popup over the scene, when one is shown.
inline TutorialPopup* shownLessonPopup(CCScene* scene) {
    CCArray* children = scene ? scene->children() : nullptr;
    for (uint32_t i = 0; children && i < children->count(); ++i)
        if (auto* popup = dynamic_cast<TutorialPopup*>(children->objectAtIndex(i))) return popup;
    return nullptr;
}

// The keys a walk sends, each at the level frame before which it goes in, kept as input-script
// lines and written only when CAMPAIGN_RECORD names a folder.
class KeyRecorder {
public:
    void begin(const std::string& level) {
        level_ = level.substr(0, level.rfind('.'));
        endPanel_ = -1;
        text_ = "# " + level_ + " played with the keyboard; frames count from the level's first frame\n";
    }
    void key(long frame, const std::string& name, bool down) {
        text_ += std::to_string(frame) + (down ? " press " : " release ") + name + "\n";
    }
    void back(long frame) { text_ += std::to_string(frame) + " key back\n"; }
    // The end-of-level panel came up on `frame`; the players look for it a second later.
    void endPanel(long frame) {
        if (endPanel_ < 0) endPanel_ = frame + kEndPanelSlack;
    }
    // Writes <folder>/<level>.keys; nothing when no folder is named or no level began.
    void write() const {
        const char* folder = std::getenv("CAMPAIGN_RECORD");
        if (!folder || level_.empty()) return;
        std::ofstream out(std::string(folder) + "/" + level_ + ".keys");
        out << text_;
        if (endPanel_ >= 0) out << "# end-panel " << endPanel_ << "\n";
        EXPECT_TRUE(out.good()) << "cannot write the keys of " << level_ << " into " << folder;
    }

private:
    static constexpr long kEndPanelSlack = 60;
    std::string level_;
    std::string text_;
    long endPanel_ = -1;
};

// Hold `keys` (SDL key names joined by '+', "" for none) for `seconds`, or, with `untilX`, until the
// hero is past that x or a lesson opens on the way (the level waits behind it: the rows after it
// read and close it), at most `seconds`. "Escape" is a tap of the back key at the start of the row,
// not a held key.
struct WalkRow {
    float seconds;
    const char* keys;
    float untilX = 0;
};

class CampaignWalkTest : public DirectorGLTest {
protected:
    static constexpr int kFramesPerSecond = 60;

    void SetUp() override {
        ASSERT_TRUE(startDirector(480, 320, 1));
        director_->openGLView()->setInputTranslator(&keys_);
        director_->runWithScene(CCScene::node());
        AppDelegate::get()->setPaused(false);
        CCTexture2D::setDefaultAlphaPixelFormat(kPixelFormatRGBA8888);
        PlayLayer::setLevelSeed(7);
        GameManager* game = GameManager::sharedState();
        game->setPlayerHealth(12);  // a fresh slot's three hearts and the powers it is given
        for (const char* item : {"kItemFireStance", "kItemMelee", "kItemMelee3"})
            game->itemManager()->createAndAddItem(item);
        trace_ = std::getenv("CAMPAIGN_TRACE") != nullptr;
    }
    void TearDown() override {
        setKeys("");
        if (!HasFailure()) recorder_.write();
        director_->replaceScene(CCScene::node());
        director_->drawScene();
        if (scene_) scene_->release();
        scene_ = nullptr;
        NSAutoreleasePool::currentPool()->drain();
        director_->openGLView()->setInputTranslator(nullptr);
        PlayLayer::setLevelSeed(std::nullopt);
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCLabelBMFont::purgeCachedData();
        DirectorGLTest::TearDown();
    }

    // Loads the level on the loader thread and puts it on screen; false when it does not load.
    bool start(const std::string& level) {
        scene_ = PlayScene::sceneWithLevel(level);
        scene_->retain();
        layer_ = scene_->playLayer();
        // The loader thread needs time, not frames: a busy machine gives it little of either.
        drawUntil([this] { return layer_->loadOutcome() != PlayLayer::LoadOutcome::kLoading; });
        if (layer_->loadOutcome() != PlayLayer::LoadOutcome::kLoaded) return false;
        scene_->initLevel();
        director_->replaceScene(scene_);
        levelFrame_ = 0;
        recorder_.begin(level);
        return true;
    }

    // Loads the level, plays the rows and expects the end-of-level panel, a living hero and no log
    // line about an unknown or unbuilt kind or a missing file.
    void walk(const std::string& level, const std::vector<WalkRow>& rows) {
        platform::LogCapture log;
        const bool started = start(level);
        for (const std::string& line : log.lines)
            if (!started || trace_) std::printf("log: %s\n", line.c_str());
        ASSERT_TRUE(started) << level;
        play(rows);
        EXPECT_TRUE(waitForEnd(8)) << "the hero stopped at " << hero()->position().x << ", " << hero()->position().y;
        EXPECT_GT(hero()->health(), 0);
        for (const std::string& line : log.lines)
            for (const char* word : {"Unknown", "not built yet", "missing"})
                EXPECT_EQ(line.find(word), std::string::npos) << line;
    }

    // Plays the rows in order; stops early once the end-of-level panel is up.
    void play(const std::vector<WalkRow>& rows) {
        for (const WalkRow& row : rows) {
            setKeys(row.keys);
            const int frames = static_cast<int>(row.seconds * kFramesPerSecond + 0.5f);
            const bool lessonShown = shownLessonPopup(scene_) != nullptr;
            for (int f = 0; f < frames && !finished(); ++f) {
                if (row.untilX != 0 && hero() && hero()->position().x >= row.untilX) break;
                if (row.untilX != 0 && !lessonShown && shownLessonPopup(scene_)) break;
                frame();
            }
            if (const char* shots = std::getenv("CAMPAIGN_SHOTS"))
                gl_->image().savePng(std::string(shots) + "/row" + std::to_string(row_++) + ".png");
            if (trace_ && hero())
                std::printf("-- row done (%.2fs %s %.0f) at %.1f, %.1f\n", row.seconds, row.keys, row.untilX,
                            hero()->position().x, hero()->position().y);
        }
        setKeys("");
    }

    // Frames until the end-of-level panel shows, at most `seconds`.
    bool waitForEnd(float seconds) {
        for (int f = 0; f < seconds * kFramesPerSecond && !finished(); ++f) frame();
        if (finished()) recorder_.endPanel(levelFrame_);
        return finished();
    }

    bool finished() const {
        CCArray* children = scene_->children();
        for (unsigned i = 0; children && i < children->count(); ++i)
            if (dynamic_cast<EndLevelLayer*>(children->objectAtIndex(i))) return true;
        return false;
    }

    Player* hero() const { return layer_->player(); }
    // Keys that hold no touch (C, the arrows in a menu) also go in as presses, as in the game.
    void sendKeyPresses() { keys_.setKeyPresses(true); }

    PlayScene* scene_ = nullptr;
    PlayLayer* layer_ = nullptr;
    // Called after every frame a walk plays, when set.
    std::function<void()> everyFrame_;

private:
    void frame() {
        clock_.tick();
        director_->drawScene();
        NSAutoreleasePool::currentPool()->drain();
        ++frames_;
        ++levelFrame_;
        if (everyFrame_) everyFrame_();
        if (trace_ && frames_ % 30 == 0 && hero())
            std::printf("t=%5.1f hero (%6.1f, %6.1f) health %d \n", frames_ / 60.0, hero()->position().x,
                        hero()->position().y, hero()->health());
    }

    void setKeys(const std::string& keys) {
        std::vector<std::string> wanted;
        std::stringstream list(keys);
        for (std::string key; std::getline(list, key, '+');)
            if (!key.empty()) wanted.push_back(key);
        for (const std::string& key : wanted)
            if (key == "Escape") {
                recorder_.back(levelFrame_);
                AppDelegate::get()->backKeyPressed();
            }
        std::vector<std::string> next;
        for (const std::string& key : wanted)
            if (key != "Escape") next.push_back(key);
        for (const std::string& key : held_)
            if (std::find(next.begin(), next.end(), key) == next.end()) send(key, false);
        for (const std::string& key : next)
            if (std::find(held_.begin(), held_.end(), key) == held_.end()) send(key, true);
        held_ = next;
    }

    void send(const std::string& key, bool down) {
        recorder_.key(levelFrame_, key, down);
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.sym = SDL_GetKeyFromName(key.c_str());
        std::vector<platform::InputEvent> out;
        keys_.translate(event, out);
        // As the application delivers them: touches to the view, key presses to whoever takes keys.
        for (const platform::InputEvent& e : out) {
            if (e.type == platform::InputEvent::Type::KeyDown)
                AppDelegate::get()->keyPressed(e.text);
            else if (e.type == platform::InputEvent::Type::ReturnKey)
                AppDelegate::get()->keyPressed("Return");
            else
                director_->openGLView()->handleInputEvent(e);
        }
    }

    SaveTestHome home_;
    platform::InputTranslator keys_;
    std::vector<std::string> held_;
    KeyRecorder recorder_;
    long frames_ = 0;
    long levelFrame_ = 0;  // frames drawn since the level went on screen
    int row_ = 0;
    bool trace_ = false;
};

}  // namespace glimward::test
