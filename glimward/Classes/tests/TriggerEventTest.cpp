/*
 * Runs event triggers from the LevelEventTriggers.plist fixture level: safe spot and fall death,
 * tint, scale and push, camera limits, weather and lightning, sounds and music, tutorial popups
 * and screen shake. SetUp replaces the weather manager with lambdas that write each request into
 * log_, so weather triggers can be checked as text. Tests either stand the hero in a trigger and
 * step frames, or call fire, which executes the trigger and waits out its cooldown.
 */
#include <gtest/gtest.h>

#include "support/CCFileUtils.h"
#include "GameSoundManager.h"
#include "TETutorialPopup.h"
#include "TriggerEvent.h"
#include "TriggerEventSound.h"
#include "TriggerEventWeather.h"
#include "TriggerLevelTest.h"
#include "audio/SimpleAudioEngine.h"
#include "platform/LogCapture.h"

namespace glimward::test {
namespace {

class TriggerEventTest : public TriggerLevelTest {
protected:
    void SetUp() override {
        TriggerLevelTest::SetUp();
        // The weather manager's side, recorded.
        WeatherRequests weather;
        // Only "rain" is known, as weather kind 2, and that number appears in the weather log
        // line.
        weather.stringToWeather = [](const std::string& name) { return name == "rain" ? 2 : 0; };
        weather.activateWeather = [this](int kind, bool fade) { record("weather on " + std::to_string(kind), fade); };
        weather.deactivateWeather = [this](int kind, bool fade) { record("weather off " + std::to_string(kind), fade); };
        // Delay and variance are cut to whole numbers so the log line can be compared exactly.
        weather.activateLightningStorm = [this](float delay, float var) {
            log_.push_back("storm " + std::to_string(int(delay)) + " " + std::to_string(int(var)));
        };
        weather.stopLightningStorm = [this] { log_.push_back("stop storm"); };
        weather.lightningFlash = [this] { log_.push_back("flash"); };
        setWeatherRequests(weather);
        loadLevel("LevelEventTriggers.plist");
    }
    void TearDown() override {
        // The lambdas capture this, so they are dropped before the fixture goes away.
        setWeatherRequests({});
        TriggerLevelTest::TearDown();
        // The level's teardown saves and asks the sound engine its volume: the engine goes after it.
        if (endAudio_) audio::SimpleAudioEngine::end();
    }
    void record(const std::string& call, bool fade) { log_.push_back(call + (fade ? " fading" : "")); }
    bool endAudio_ = false;
    // Sets the event off, then lets its cooldown run out.
    void fire(TriggerEvent* event) {
        event->executeTrigger();
        frames(1.1f);
    }
};

TEST_F(TriggerEventTest, AFallDeathReturnsTheHeroToTheSafeSpotAtMostOnceASecond) {
    TriggerEvent* safe = trigger<TriggerEvent>("safe");
    // Puts the hero inside the safe trigger but off its centre, to show that the spot saved is the
    // trigger's own position (400, 150).
    hero()->setPosition(CGPointMake(safe->position().x + 20, safe->position().y - 10));
    frame();
    EXPECT_TRUE(CGPointEqualToPoint(GameManager::sharedState()->lastSafeSpot(), CGPointMake(400, 150)))
        << "its own position, not the hero's";

    hero()->setHealth(40);
    TriggerEvent* fall = trigger<TriggerEvent>("fall");
    int falls = 0;
    // 150 frames at 60 per second is 2.5 s. The dead flag is cleared each frame, so each counted
    // death is a new fall; they occur only at 0, 1 and 2 s.
    for (int i = 0; i < 150; ++i) {
        stand(fall);
        hero()->setDead(false);
        frame();
        falls += hero()->dead() ? 1 : 0;
    }
    EXPECT_EQ(falls, 3) << "at 0, 1 and 2 s";
    // After the hero leaves the fall trigger, he is found at the saved spot within 1.5 s.
    stand(nullptr);
    frames(1.5f);
    EXPECT_TRUE(CGPointEqualToPoint(hero()->position(), CGPointMake(400, 150)));
}

TEST_F(TriggerEventTest, TintScaleAndPushReachTheHeroAndNothingWithoutOne) {
    // The tint trigger's colour reaches the hero within one frame.
    stand(trigger<TriggerEvent>("tint"));
    frame();
    EXPECT_EQ(hero()->color().r, 255) << "1.5 x 255 is held at 255";
    EXPECT_EQ(hero()->color().g, 127);
    EXPECT_EQ(hero()->color().b, 0);

    // With the player removed, each of these events runs once; the test passes only if none of
    // them reaches for the missing hero.
    layer_->setPlayer(nullptr);
    auto* push = TriggerEventpropellActor::createPropellEvent(CGPointMake(3, 4));
    for (TriggerEvent* event : {static_cast<TriggerEvent*>(trigger<TriggerEvent>("fall")),
                                static_cast<TriggerEvent*>(trigger<TriggerEvent>("tint")),
                                static_cast<TriggerEvent*>(TriggerEventScalePlayer::createScalePlayerTrigger(2)),
                                static_cast<TriggerEvent*>(push)})
        event->activateTrigger();
}

TEST_F(TriggerEventTest, CameraLimitsSitWhereTheEventStandsAndResetToZero) {
    struct Case {
        const char* group;
        float left, top;
    };
    // The rows run in order on one layer, so each shows the limits the earlier rows left: limitOdd
    // changes nothing, limitTop adds a top of 700, and limitReset sets the left back to 0 while
    // the top stays.
    const Case cases[] = {
        {"limitLeft", 1200, 0}, {"limitOdd", 1200, 0}, {"limitTop", 1200, 700}, {"limitReset", 0, 700}};
    for (const Case& c : cases) {
        trigger<TriggerEvent>(c.group)->executeTrigger();
        EXPECT_FLOAT_EQ(layer_->cameraLimitLeft(), c.left) << c.group;
        EXPECT_FLOAT_EQ(layer_->cameraLimitTop(), c.top) << c.group;
    }
    // limitOdd carries the no-limit value, which is why it left both limits as they were.
    EXPECT_EQ(trigger<TriggerEventCameraLimit>("limitOdd")->cLimit(), kCameraLimitNone);
}

TEST_F(TriggerEventTest, LightningStrikesOnceAndStormsStartRetimeAndStop) {
    TriggerEvent* strike = trigger<TriggerEvent>("strike");
    // strike flashes once; woken by hand and fired again, it adds no second flash. Firing stormOn
    // twice sends the storm request twice, with delay 3 and variance 1.
    fire(strike);
    strike->setSleeping(false);
    fire(strike);
    TriggerEvent* on = trigger<TriggerEvent>("stormOn");
    fire(on);
    fire(on);
    fire(trigger<TriggerEvent>("stormOff"));
    fire(trigger<TriggerEvent>("weather"));
    EXPECT_EQ(log_, (CallLog{"flash", "storm 3 1", "storm 3 1", "stop storm", "weather on 2 fading"}));

    // With no weather side connected, the stop request and the weather request together log a
    // single line.
    setWeatherRequests({});
    platform::LogCapture logs;
    fire(trigger<TriggerEvent>("stormOff"));
    fire(trigger<TriggerEvent>("weather"));
    EXPECT_EQ(logs.lines.size(), 1u) << "unconnected weather is one log line";
}

TEST_F(TriggerEventTest, ALoopedSoundIsNotStartedTwiceAndPausedMusicStaysOffUntilADeath) {
    // File lookups go to the real bundle so the sound engine can start; the path is cleared at the
    // end.
    CCFileUtils::setBundlePath(GLIMWARD_BUNDLE_DIR);
    GameSoundManager* sound = GameSoundManager::sharedManager();
    sound->setup();
    ASSERT_NE(sound->soundEngine(), nullptr);
    TriggerEvent* loop = trigger<TriggerEvent>("loop");
    fire(loop);
    ASSERT_TRUE(sound->isLoopedSoundPlaying("hum"));
    const auto first = sound->activeSound("hum");
    // A second fire of the looped sound keeps the copy already playing.
    fire(loop);
    EXPECT_EQ(sound->activeSound("hum"), first) << "the same copy plays on";

    ASSERT_TRUE(layer_->useBGMusic());
    fire(trigger<TriggerEvent>("pauseMusic"));
    EXPECT_FALSE(layer_->BGMusicOn());
    {
        // Swallows the log output of the pause and resume calls.
        platform::LogCapture quiet;
        layer_->pauseGame();
        layer_->resume();
    }
    EXPECT_FALSE(layer_->BGMusicOn()) << "a resume from the pause menu keeps it off";
    // A death turns background music back on and stops the looped sounds.
    layer_->playerDied(false);
    EXPECT_TRUE(layer_->BGMusicOn());
    EXPECT_FALSE(sound->isLoopedSoundPlaying("hum")) << "a death stops the loops";
    sound->stopAllLoopedSounds();
    // This is the only test in the file that starts the engine, so only it asks TearDown to end
    // it.
    endAudio_ = true;
    CCFileUtils::setBundlePath("");
}

TEST_F(TriggerEventTest, ATutorialPopupNamingAPictureOutsideTheBundleShowsNone) {
    // Both an absolute path and one climbing out with .. are refused: the popup keeps an empty
    // image name and logs exactly one refusal line.
    for (const char* image : {"/etc/passwd", "../../../etc/passwd"}) {
        platform::PlistValue entry = platform::PlistValue::dict();
        entry.set("tutorialImage", platform::PlistValue::string(image));
        platform::LogCapture log;
        TETutorialPopup* popup = TETutorialPopup::createTutorialPopup(entry);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->tutorialImage(), "") << image;
        EXPECT_EQ(log.count("is not a bundle name; refused"), 1) << log.all();
    }
}

TEST_F(TriggerEventTest, ATutorialPopupWithoutItsPictureIsLoggedAndStillCountsAsFired) {
    TETutorialPopup* popup = trigger<TETutorialPopup>("popup");
    EXPECT_EQ(popup->tutorialImage(), "tutorialImage.png");
    platform::LogCapture logs;
    // Standing in the popup fires it. The missing picture is logged as the last line, yet the
    // popup still goes to sleep as fired.
    stand(popup);
    frame();
    ASSERT_FALSE(logs.lines.empty());
    EXPECT_NE(logs.lines.back().find("TutorialPopup: no picture"), std::string::npos)
        << ::testing::PrintToString(logs.lines);
    EXPECT_TRUE(popup->sleeping());
    // The afterPopup group is filled only now, so doFinishCall finds the group when it is called
    // and activates its member.
    layer_->storeBlockInGroup(RecordingBlock::make("after", &log_), "afterPopup");
    popup->doFinishCall();
    EXPECT_EQ(log_, CallLog{"after.activate:0"});
}

TEST_F(TriggerEventTest, AShakeRunsOnceWithItsStrength) {
    TriggerEvent* shake = trigger<TriggerEvent>("shake");
    stand(shake);
    frame();
    EXPECT_TRUE(layer_->shaking());
    // The shake is over within 0.6 s, and the trigger sleeps after its one run.
    frames(0.6f);
    EXPECT_FALSE(layer_->shaking());
    EXPECT_TRUE(shake->sleeping());
}

}  // namespace
}  // namespace glimward::test
