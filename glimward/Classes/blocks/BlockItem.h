#pragma once
// An item lying in the level or dropped by a container or an enemy (block type 15): a movable body
// that lies still, hovers, sinks or pops out and bounces, and that the player takes on contact.
// Instant items are used at once; others go into the inventory. BlockEffectItem is the same body
// without an item: debris that bounces and vanishes once it comes to rest.
#include <string>

#include "ItemDropperPickup.h"
#include "MovableBlock.h"
#include "platform/PlistValue.h"

namespace glimward {

class CCAction;
class ItemInstance;

// Motion of a pickup; "kitemAnimStatic" and the rest as the setups spell them.
enum ItemAnimation { kItemAnimNone = 0, kItemAnimStatic = 1, kItemAnimHover = 2, kItemAnimSink = 3, kItemAnimBounce = 4 };

class BlockItem : public MovableBlock, public ItemDropperPickup {
public:
    // Autoreleased; null (one log line) when its icon frame is unknown.
    static BlockItem* createBlockItem(const platform::PlistValue& entry);
    bool initBlockItem(const platform::PlistValue& entry);
    ~BlockItem() override;
    // No dust: pickups make no particle systems.
    void setupCustomAttributes() override {}

    static int itemAnimFromString(const std::string& name);
    void setupAnimation(int code);
    void runItemAnimation();
    void stopItemAnimation();
    // A random pop-out: x either way, y upwards, from the process-wide generator.
    void updateStartVelocity();

    void activateObject(int callType) override;
    void deactivateObject(int callType) override;
    void resetObject() override;
    void update(float dt) override;
    int collisionReact(float frameDelta, Block* block) override;
    void hitGround() override;
    // The player took it.
    void pickup();

    // ---- the item dropper's side ----
    float chance() const override { return chance_; }
    void setDefaultSleeping(bool sleeping) override { BaseGameEntity::setDefaultSleeping(sleeping); }
    bool isUniquePickedUp() const override;
    void placeAt(CGPoint position) override { setPosition(position); }
    void fileInSectionWithoutActivation() override;
    void setSleeping(bool sleeping) override { BaseGameEntity::setSleeping(sleeping); }

    bool pickable() const { return pickable_; }
    void setPickable(bool pickable) { pickable_ = pickable; }
    int animationType() const { return animationType_; }
    const std::string& itemID() const { return itemID_; }
    bool instantUse() const { return instantUse_; }
    ItemInstance* itemInstance() const { return itemInstance_; }
    bool uniquePickedUp() const { return uniquePickedUp_; }
    float xVelVar() const { return xVelVar_; }
    void setXVelVar(float value) { xVelVar_ = value; }
    float xVelDefault() const { return xVelDefault_; }
    void setXVelDefault(float value) { xVelDefault_ = value; }
    float yVelVar() const { return yVelVar_; }
    void setYVelVar(float value) { yVelVar_ = value; }
    float yVelDefault() const { return yVelDefault_; }
    void setYVelDefault(float value) { yVelDefault_ = value; }

protected:
    // The body shared with effect items: type 15, hidden, pickup gravity and pop-out ranges.
    void setupBody(int animationCode);

private:
    platform::PlistValue blockDict_;
    platform::PlistValue itemDict_;
    ItemInstance* itemInstance_ = nullptr;  // retained
    std::string itemID_;
    bool instantUse_ = false;
    bool uniquePickedUp_ = false;
    CCAction* idleAction_ = nullptr;  // retained
    bool firstRun_ = false;
    bool pickable_ = true;
    float chance_ = 0;
    int animationType_ = kItemAnimNone;
    float gravityMod_ = 0.8f;
    float xVelVar_ = 2.0f;
    float xVelDefault_ = 1.0f;
    float yVelVar_ = 3.0f;
    float yVelDefault_ = 5.0f;
};

class BlockEffectItem : public BlockItem {
public:
    // Autoreleased; null (one log line) when the frame is unknown.
    static BlockEffectItem* createBlockEffectItem(const std::string& frameName, int animationCode);
    bool initBlockEffectItem(const std::string& frameName, int animationCode);
    void update(float dt) override;
    // Came to rest: gone.
    void hitGround() override;

private:
    // Leaves its parent and the section lists; gone once they let go.
    void vanish();
};

}  // namespace glimward
