/*
 * Builds and runs pickups from a level entry. The entry's "itemType" either names a store setup
 * or, as "custom", is itself the item setup, and that setup gives the icon, instant use and
 * motion. Activation shows the body and starts its motion, and the first activation after a reset
 * also calls the entry's "defaultGroup". Deactivation hides it and pauses everything, so a later
 * activation resumes rather than restarts. update, collisionReact and hitGround give the fall,
 * landing, wall and bounce physics; pickup hands the item to the item manager, and unique items
 * then skip later resets. BlockEffectItem reuses the body and removes itself at rest or below the
 * level.
 */
#include "BlockItem.h"

#include <cmath>

#include "actions/CCActionEase.h"
#include "actions/CCActionInterval.h"
#include "base/CCArray.h"
#include "GameManager.h"
#include "GameStoreManager.h"
#include "ItemInstance.h"
#include "ItemManager.h"
#include "LevelValues.h"
#include "PlayWorld.h"
#include "base/ccCreate.h"
#include "platform/Random.h"

namespace glimward {

namespace {

constexpr float kGravityMod = 0.8f;
// Gravity only adds while the y speed is above this cap.
constexpr float kMaxFallSpeed = -7.0f;
// Sinking items keep this constant y speed, since update adds no gravity to them.
constexpr float kSinkSpeed = -0.2f;
// hitGround bounces only at or below this speed, and kBounceKeep then flips and scales it: -5
// becomes 3.
constexpr float kBounceSpeed = -2.0f;
constexpr float kBounceKeep = -0.6f;
// Scales and reverses x speed on a side hit: 2 becomes -1.2.
constexpr float kWallKeep = -0.6f;
// Applied per update call, not per unit of time: a speed of 1.0 reaches about 0.049 after 149
// calls and is set to 0 on the next.
constexpr float kAirDrag = 0.98f;
constexpr float kRestSpeed = 0.05f;
// One hover half-cycle moves 10 units down over 2 seconds, then the reversed move brings it back.
constexpr float kHoverDepth = -10.0f;
constexpr float kHoverSeconds = 2.0f;

// random() / 2^31: uniform in [0, 1).
float unitDraw() { return static_cast<float>(static_cast<double>(platform::random()) / 2147483648.0); }

// Null when there is no shared GameManager; callers then skip item handling.
ItemManager* itemManager() {
    GameManager* manager = GameManager::sharedState();
    return manager ? manager->itemManager() : nullptr;
}

// An empty ID and "0" both mean the item has no unique ID.
bool hasUniqueID(const std::string& id) { return !id.empty() && id != "0"; }

}  // namespace

BlockItem* BlockItem::createBlockItem(const platform::PlistValue& entry) {
    auto* item = new BlockItem();
    return ccAutoreleased(item, item->initBlockItem(entry));
}

BlockItem::~BlockItem() {
    if (idleAction_) idleAction_->release();
    if (itemInstance_) itemInstance_->release();
}

bool BlockItem::initBlockItem(const platform::PlistValue& entry) {
    const std::string type = levelString(entry, "itemType");
    itemID_ = levelString(entry, "itemID");
    // A custom entry is its own item setup. Any other type names a store setup and becomes the
    // item ID, replacing the entry's "itemID".
    if (type == "custom") {
        itemDict_ = entry;
    } else {
        itemDict_ = GameStoreManager::sharedState()->getSetupDictForItem(type);
        itemID_ = type;
    }
    // A missing setup or icon falls back to "item_none.png", so init fails only when the sprite
    // frame itself is unknown.
    std::string icon = itemDict_.isDict() ? levelString(itemDict_, "iconName") : std::string();
    if (icon.empty() || icon == "0") icon = "item_none.png";
    if (!MovableBlock::initWithSpriteFrameName(icon)) return false;
    blockDict_ = entry;
    instantUse_ = itemDict_.isDict() && levelBool(itemDict_, "instant");
    // Instant items get no ItemInstance, because pickup passes only their ID to the item manager.
    // For a custom entry, the entry also goes to the instance.
    if (!instantUse_) {
        itemInstance_ = ItemInstance::createItem(itemID_, levelString(entry, "uniqueID"), 1,
                                                 type == "custom" ? entry : platform::PlistValue());
        if (itemInstance_) itemInstance_->retain();
    }
    chance_ = levelReal(entry, "chance");
    // An absent or unknown animationType gives kItemAnimNone, and runItemAnimation then leaves the
    // item where it was placed.
    setupBody(itemAnimFromString(itemDict_.isDict() ? levelString(itemDict_, "animationType") : std::string()));
    return true;
}

void BlockItem::setupBody(int animationCode) {
    setMyType(kEntityBlock);
    setType(kBlockItem);
    pickable_ = true;
    // Stays hidden until activateObject shows it.
    setVisible(false);
    gravityMod_ = kGravityMod;
    setWidthAndHeight();
    xVelVar_ = 2.0f;
    xVelDefault_ = 1.0f;
    yVelVar_ = 3.0f;
    yVelDefault_ = 5.0f;
    setupAnimation(animationCode);
}

int BlockItem::itemAnimFromString(const std::string& name) {
    if (name == "kitemAnimStatic") return kItemAnimStatic;
    if (name == "kItemAnimHover") return kItemAnimHover;
    if (name == "kItemAnimSink") return kItemAnimSink;
    if (name == "kItemAnimBounce") return kItemAnimBounce;
    return kItemAnimNone;
}

void BlockItem::setupAnimation(int code) {
    animationType_ = code;
    // Only hover needs an action, and it is built once; later calls only change animationType_.
    if (code != kItemAnimHover || idleAction_) return;
    CCActionInterval* down =
        CCEaseInOut::actionWithAction(CCMoveBy::actionWithDuration(kHoverSeconds, CGPointMake(0, kHoverDepth)), 2.0f);
    // Kept retained so pausing and resuming across activations reuses this one action.
    idleAction_ = CCRepeatForever::actionWithAction(CCSequence::actionOne(down, down->reverse()));
    idleAction_->retain();
}

void BlockItem::runItemAnimation() {
    PlayWorld* layer = playWorld();
    switch (animationType_) {
        case kItemAnimHover:
            // Started only on the first activation after a reset; later activations continue the
            // paused action through resumeSchedulerAndActions.
            if (!firstRun_ && idleAction_) runAction(idleAction_);
            break;
        case kItemAnimSink:
            // Sinking restarts at constant speed on every activation, and it needs collisions to
            // stop on the ground.
            yVelocity_ = kSinkSpeed;
            scheduleUpdate();
            if (layer) layer->registerForCollision(this);
            break;
        case kItemAnimBounce:
            // The pop-out speed is drawn only on the first activation after a reset; later
            // activations resume the paused motion.
            if (!firstRun_) {
                updateStartVelocity();
                scheduleUpdate();
            }
            if (layer) layer->registerForCollision(this);
            break;
        default:
            break;
    }
    resumeSchedulerAndActions();
}

void BlockItem::stopItemAnimation() {
    pauseSchedulerAndActions();
    // Unregisters only the kinds that runItemAnimation registered.
    if ((animationType_ == kItemAnimSink || animationType_ == kItemAnimBounce) && playWorld())
        playWorld()->unregisterFromCollision(this);
}

void BlockItem::updateStartVelocity() {
    // u0 picks the side, half each. With the default ranges, x magnitude is in [1, 3) and y in [5,
    // 8); for example, u1 = 0.5 and u2 = 0.5 give x of ±2 and y of 6.5.
    const float u0 = unitDraw(), u1 = unitDraw(), u2 = unitDraw();
    xVelocity_ = xVelDefault_ + xVelVar_ * u1;
    if (2 * u0 - 1 < 0) xVelocity_ = -xVelocity_;
    yVelocity_ = yVelDefault_ + yVelVar_ * u2;
}

// ---- activation ----

void BlockItem::activateObject(int callType) {
    // A sleeping item, such as a picked-up one, never shows, and an item already active is left as
    // it is. commonActivation runs in every case.
    if (!sleeping() && !activated()) {
        setActivated(true);
        setVisible(true);
        runItemAnimation();
        // The default group is called once per reset cycle, because firstRun_ stays set until
        // resetObject.
        if (!firstRun_) {
            if (playWorld())
                playWorld()->activateGroupID(levelString(blockDict_, "defaultGroup"), kGroupActivate, true, false,
                                             kCallDirect);
            firstRun_ = true;
        }
    }
    commonActivation(callType);
}

void BlockItem::deactivateObject(int callType) {
    if (activated()) {
        setVisible(false);
        setActivated(false);
        stopItemAnimation();
    }
    commonDeactivation(callType);
}

void BlockItem::resetObject() {
    // A picked-up unique item stays gone across resets.
    if (skipReset() || uniquePickedUp_) return;
    setSleeping(defaultSleeping());
    // Cleared before deactivating so the next activation restarts the animation and calls the
    // default group again.
    firstRun_ = false;
    deactivateObject(kCallDirect);
    // deactivateObject only pauses, so these clear the actions and schedules for a fresh start.
    stopAllActions();
    unscheduleAllSelectors();
}

// ---- motion ----

void BlockItem::update(float dt) {
    const float d = getDeltaValue(dt);
    const CGPoint p = position();
    // collisionReact compares this previous y to a block's top to catch pass-throughs.
    setLastYPos(p.y);
    if (yVelocity_ > kMaxFallSpeed && animationType_ != kItemAnimSink)
        yVelocity_ += d * (gravityMod_ * gravity() * -0.5f);
    xVelocity_ = std::fabs(xVelocity_) > kRestSpeed ? xVelocity_ * kAirDrag : 0;
    // A Y-locked item is moved by applySticky instead of by its own velocity.
    if (lockedToY()) {
        applySticky();
    } else {
        setPosition(CGPointMake(p.x + d * xVelocity_, p.y + d * yVelocity_));
    }
    // Refiled on every frame as it moves; this passes true where fileInSectionWithoutActivation
    // passes false.
    if (playWorld()) playWorld()->addToSection(this, true);
}

int BlockItem::collisionReact(float frameDelta, Block* block) {
    // A small piece falls farther in a frame than half its height: one whose bottom was above the
    // block's top a frame ago lands on it instead of falling through.
    const CGRect other = block->rect();
    const float top = other.origin.y + other.size.height, half = rect().size.height / 2;
    const CGPoint p = position();
    // Blocks tied to this item by ID are skipped for the snap. Example: with top 100, half 8, last
    // y 110 and current y 95, 110 - 8 >= 100 and 95 <= 100, so the item is put at 108.
    const bool connected = block->m_pID() != 0 && block->m_pID() == m_ID();
    if (!connected && p.y <= top && lastYPos() - half >= top && p.x > other.origin.x &&
        p.x < other.origin.x + other.size.width)
        setPosition(CGPointMake(p.x, top + half));
    const int code = MovableBlock::collisionReact(frameDelta, block);
    // Hitting a block's underside stops the rise, and side hits bounce back with kWallKeep.
    if (code == kMovableUnderBlock) yVelocity_ = 0;
    if (code == kMovableLeftOfBlock || code == kMovableRightOfBlock) xVelocity_ *= kWallKeep;
    return code;
}

void BlockItem::hitGround() {
    // A slower landing stops the item dead in both axes, which is what BlockEffectItem's hitGround
    // checks for.
    if (yVelocity_ <= kBounceSpeed) {
        yVelocity_ *= kBounceKeep;
    } else {
        xVelocity_ = 0;
        yVelocity_ = 0;
    }
}

// ---- taking it ----

void BlockItem::pickup() {
    // Sleeping is set first so activateObject cannot show it again before a reset.
    setSleeping(true);
    stopAllActions();
    unscheduleAllSelectors();
    deactivateObject(kCallDirect);
    if (ItemManager* items = itemManager()) {
        if (instantUse_) {
            items->instantUse(itemID_);
        } else if (itemInstance_) {
            items->addToInventory(itemInstance_);
            // A unique item marks itself to skip resets, so resetObject leaves it taken.
            if (hasUniqueID(itemInstance_->uniqueID())) {
                setSkipReset(true);
                uniquePickedUp_ = true;
            }
        }
    }
    PlayWorld* layer = playWorld();
    if (!layer) return;
    // Coins, health and items with no ID also go to the layer's pickupCoinAtPosition.
    if (itemID_.find("kItemCoin") != std::string::npos || itemID_ == "kItemHealth" || itemID_.empty())
        layer->pickupCoinAtPosition(position(), itemID_);
    const std::string group = levelString(blockDict_, "activationGroup");
    layer->activateGroupID(group, kGroupActivate, false, false, kCallDirect);
    // When this item skips resets, every member of its activation group does too, so whatever the
    // pickup set off stays in place.
    if (!skipReset()) return;
    if (CCArray* members = layer->getGroup(group))
        for (uint32_t i = 0; i < members->count(); ++i)
            static_cast<BaseGameEntity*>(members->objectAtIndex(i))->setSkipReset(true);
}

bool BlockItem::isUniquePickedUp() const {
    // Keyed by the entry's unique ID, or by its itemType when it has none; the result is false
    // without an item manager.
    std::string key = levelString(blockDict_, "uniqueID");
    if (!hasUniqueID(key)) key = levelString(blockDict_, "itemType");
    ItemManager* items = itemManager();
    return items && items->isItemPickedUp(key);
}

void BlockItem::fileInSectionWithoutActivation() {
    if (playWorld()) playWorld()->addToSection(this, false);
}

// ---- effect items ----

BlockEffectItem* BlockEffectItem::createBlockEffectItem(const std::string& frameName, int animationCode) {
    auto* item = new BlockEffectItem();
    return ccAutoreleased(item, item->initBlockEffectItem(frameName, animationCode));
}

bool BlockEffectItem::initBlockEffectItem(const std::string& frameName, int animationCode) {
    // Uses the given frame as it is, since effect items have no item setup, ID or instance.
    if (!MovableBlock::initWithSpriteFrameName(frameName)) return false;
    setupBody(animationCode);
    setPickable(false);
    setPlayerExclusive(true);
    return true;
}

void BlockEffectItem::update(float dt) {
    BlockItem::update(dt);
    // Fallen out of the level: nothing will stop it any more.
    if (position().y < -rect().size.height) vanish();
}

void BlockEffectItem::hitGround() {
    BlockItem::hitGround();
    if (yVelocity_ == 0) vanish();
}

void BlockEffectItem::vanish() {
    retain();  // leaving the parent and the section drops the last owners
    deactivateObject(kCallDirect);
    removeFromParentAndCleanup(true);
    leaveSection();
    release();
}

}  // namespace glimward
