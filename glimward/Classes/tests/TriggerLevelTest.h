#pragma once
// The play world with a fixture level of tests/fixtures/levels read through the real factories;
// each trigger of those levels is the only member of its own group, so tests find it by group.
// frame() runs the collision pass (the hero touching what he stands in) and then the scheduler.
#include <string>

#include "base/CCArray.h"
#include "PlayWorldTest.h"
#include "platform/Plist.h"

namespace glimward::test {

class TriggerLevelTest : public PlayWorldTest {
protected:
    void SetUp() override {
        PlayWorldTest::SetUp();
        GameManager::sharedState()->setPlayLayer(layer_);
        layer_->createLevelLayers();
    }
    void TearDown() override {
        if (entered_) layer_->onExit();
        GameManager::sharedState()->setPlayLayer(nullptr);
        PlayWorldTest::TearDown();
    }
    // Reads the level and starts the layer's actions; the hero stands far from every trigger.
    void loadLevel(const std::string& file) {
        platform::PlistValue level;
        ASSERT_TRUE(platform::Plist::readFile(std::string(TEST_SOURCE_DIR) + "/fixtures/levels/" + file, level));
        ASSERT_TRUE(layer_->readPlist(level));
        layer_->registerForCollision(hero());
        hero()->setPosition(CGPointMake(50, 1000));
        layer_->onEnter();
        entered_ = true;
    }
    template <class T>
    T* trigger(const std::string& group) {
        CCArray* members = layer_->getGroup(group);
        T* found = members && members->count() ? dynamic_cast<T*>(members->objectAtIndex(0)) : nullptr;
        EXPECT_NE(found, nullptr) << "no trigger in group " << group;
        return found;
    }
    Player* hero() const { return layer_->player(); }
    void frame() {
        layer_->checkCollisions(1);
        tick(1.0f / 60);
    }
    void frames(float seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) frame();
    }
    // The hero at the centre of the object, or far from everything.
    void stand(BaseGameEntity* on) { hero()->setPosition(on ? on->position() : CGPointMake(50, 1000)); }

    bool entered_ = false;
};

}  // namespace glimward::test
