#pragma once
// A play layer built step by step on the test's thread (no loader, no GL): a 480 x 320 screen, the
// player, the HUD and parallax stand-ins and a section grid for the level size asked for; plus level
// objects that record what the play world does to them.
#include <functional>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "Block.h"
#include "EngineTest.h"
#include "GameManager.h"
#include "NPC.h"
#include "PlayLayer.h"
#include "Player.h"
#include "Projectile.h"
#include "RecordingControlLayer.h"
#include "platform/PlistValue.h"

namespace glimward::test {

using CallLog = std::vector<std::string>;

// A recording object with that name and log, sized and placed to the rectangle; autoreleased.
template <class T>
T* makeRecording(const std::string& name, CallLog* log, CGRect rect) {
    T* object = new T();
    object->init();
    object->name = name;
    object->log = log;
    object->setSpriteWidth(rect.size.width);
    object->setSpriteHeight(rect.size.height);
    object->setStartPosition(CGPointMake(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2));
    object->autorelease();
    return object;
}

// A block that records its activations, pauses and resets as "name.call:type".
class RecordingBlock : public Block {
public:
    static RecordingBlock* make(const std::string& name, CallLog* log, CGRect rect = CGRectMake(0, 0, 20, 20)) {
        return makeRecording<RecordingBlock>(name, log, rect);
    }
    void activateObject(int callType) override {
        record("activate:" + std::to_string(callType));
        setActivated(true);
        if (onActivate) onActivate(this);
    }
    void deactivateObject(int callType) override {
        record("deactivate:" + std::to_string(callType));
        setActivated(false);
    }
    void pauseObject(int callType) override {
        record("pause:" + std::to_string(callType));
        Block::pauseObject(callType);
    }
    void resumeObject(int callType) override {
        record("resume:" + std::to_string(callType));
        Block::resumeObject(callType);
    }
    void resetObject() override { record("reset"); }
    void fullResetObject() override { record("fullReset"); }
    void periodicUpdate() override { record("periodic"); }
    void stickyBlock(BaseGameEntity* rider) override { record("sticky"); }

    std::string name;
    CallLog* log = nullptr;
    std::function<void(RecordingBlock*)> onActivate;

private:
    void record(const std::string& call) {
        if (log) log->push_back(name + "." + call);
    }
};

// An actor whose reactions are set by the test and whose calls are recorded.
template <class Base>
class Recording : public Base {
public:
    static Recording* make(const std::string& name, CallLog* log, CGRect rect) {
        return makeRecording<Recording>(name, log, rect);
    }
    bool takeDamage(CGPoint source, float pushX, float pushY, int damage, int type, float f) override {
        record("damage:" + std::to_string(damage) + ":" + std::to_string(type));
        return takesDamage;
    }
    int collisionReact(float f, Block* block) override {
        frameFactors.push_back(f);
        record("react");
        return reactSide;
    }
    bool collideWithGround(float f, float y, bool noFall, BaseGameEntity* ground) override {
        record("ground:" + std::to_string(static_cast<int>(y)));
        return true;
    }
    void propellActor(float x, float y, float unused) override { propelled.push_back(CGPointMake(x, y)); }
    void deactivateObject(int ending) override {
        record("deactivate:" + std::to_string(ending));
        Base::deactivateObject(ending);
    }

    std::string name;
    CallLog* log = nullptr;
    bool takesDamage = true;
    int reactSide = 0;
    std::vector<float> frameFactors;
    std::vector<CGPoint> propelled;

private:
    void record(const std::string& call) {
        if (log) log->push_back(name + "." + call);
    }
};

class PlayWorldTest : public EngineTest {
protected:
    void SetUp() override {
        AppDelegate::get()->setPaused(false);
        layer_ = new PlayLayer();
        layer_->init();
        layer_->initVarsWithScreenSize(CGSizeMake(480, 320));
        layer_->createPlayer();
        layer_->createUIWithControlLayer(RecordingControlLayer::make());
        layer_->createParallax();
    }
    void TearDown() override {
        layer_->cleanup();
        layer_->release();
        AppDelegate::get()->setPaused(false);
        EngineTest::TearDown();
    }

    // Sizes the section grid the way a level file does.
    void loadLevelOfSize(float width, float height, CGPoint spawn = CGPointZero) {
        platform::PlistValue level = platform::PlistValue::dict();
        level.set("levelSize", point(width, height));
        level.set("playerSpawn", point(spawn.x, spawn.y));
        ASSERT_TRUE(layer_->readPlist(level));
    }
    static platform::PlistValue point(float x, float y) {
        return platform::PlistValue::string("{" + std::to_string(x) + ", " + std::to_string(y) + "}");
    }
    RecordingControlLayer* hud() const { return static_cast<RecordingControlLayer*>(layer_->controlLayer()); }
    // Fixed frames of the scheduler (the layer's actions run when it runs).
    void run(float seconds, float dt = 1.0f / 60) {
        for (int frame = 0; frame < int(seconds / dt + 0.5f); ++frame) tick(dt);
    }
    // Files a recording block in its section (awake, not activated).
    RecordingBlock* block(const std::string& name, CGRect rect, int type = kBlockSolid) {
        RecordingBlock* b = RecordingBlock::make(name, &log_, rect);
        b->setType(type);
        layer_->addToSection(b, false);
        return b;
    }

    PlayLayer* layer_ = nullptr;
    CallLog log_;
};

}  // namespace glimward::test
