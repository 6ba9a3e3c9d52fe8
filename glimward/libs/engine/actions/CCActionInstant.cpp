/*
 * Implements the instant actions. Show, hide, toggle, flip and place change the target inside
 * startWithTarget, and the call-back actions call into game code there through a virtual execute.
 * Factories pass a new action, with its init result, to ccAutoreleased. copy builds a fresh action
 * with the same settings through newInstant or ccInitialised. The call-back classes retain their
 * callback target, and CCCallFuncO also its object. They take each new reference before dropping
 * the old one and release both in their destructors.
 */
#include "actions/CCActionInstant.h"

#include <cinttypes>
#include <cstdio>

#include "nodes/CCNode.h"
#include "sprites/CCSprite.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {
// Builds and initialises a parameterless action with plain new. copy returns it directly, so the
// caller holds its only reference.
template <class T>
T* newInstant() {
    T* action = new T();
    action->init();
    return action;
}

// Unchecked downcast: the flip actions rely on their target really being a CCSprite, as the header
// requires.
CCSprite* targetSprite(NSObject* target) { return static_cast<CCSprite*>(target); }
}  // namespace

// ---- CCActionInstant ----

bool CCActionInstant::init() {
    if (!CCFiniteTimeAction::init()) return false;
    // Zero duration marks the action as instant. Interval actions instead replace zero with a tiny
    // epsilon.
    duration_ = 0;
    return true;
}

CCActionInstant* CCActionInstant::copy() const { return newInstant<CCActionInstant>(); }

// Ignores dt and goes straight to the end, t = 1. With isDone reporting true, one step completes
// the action.
void CCActionInstant::step(float dt) { update(1); }

// A one-shot action with no natural opposite is its own reverse. Subclasses that have an opposite
// override this.
CCFiniteTimeAction* CCActionInstant::reverse() const { return ccAutoreleasedCopy(this); }

// ---- visibility and place ----

CCShow* CCShow::action() { return ccAutoreleased(newInstant<CCShow>(), true); }
// Unlike action(), which hands the new object to ccAutoreleased, copy returns it to the caller as
// is.
CCShow* CCShow::copy() const { return newInstant<CCShow>(); }
void CCShow::startWithTarget(NSObject* target) {
    CCActionInstant::startWithTarget(target);
    // The whole effect happens here. update stays empty, so the later step changes nothing.
    targetNode()->setVisible(true);
}
// Reverse pairs Show with Hide and Hide with Show.
CCFiniteTimeAction* CCShow::reverse() const { return CCHide::action(); }

CCHide* CCHide::action() { return ccAutoreleased(newInstant<CCHide>(), true); }
CCHide* CCHide::copy() const { return newInstant<CCHide>(); }
void CCHide::startWithTarget(NSObject* target) {
    CCActionInstant::startWithTarget(target);
    targetNode()->setVisible(false);
}
CCFiniteTimeAction* CCHide::reverse() const { return CCShow::action(); }

CCToggleVisibility* CCToggleVisibility::action() { return ccAutoreleased(newInstant<CCToggleVisibility>(), true); }
CCToggleVisibility* CCToggleVisibility::copy() const { return newInstant<CCToggleVisibility>(); }
void CCToggleVisibility::startWithTarget(NSObject* target) {
    CCActionInstant::startWithTarget(target);
    // Reads the visibility at start, so running the same action twice restores the original state.
    targetNode()->setVisible(!targetNode()->visible());
}

CCFlipX* CCFlipX::actionWithFlipX(bool flipX) {
    CCFlipX* action = new CCFlipX();
    // The result of initWithFlipX tells ccAutoreleased whether initialisation succeeded.
    return ccAutoreleased(action, action->initWithFlipX(flipX));
}
bool CCFlipX::initWithFlipX(bool flipX) {
    if (!CCActionInstant::init()) return false;
    flipX_ = flipX;
    return true;
}
CCFlipX* CCFlipX::copy() const {
    CCFlipX* action = new CCFlipX();
    // The copy carries the same flag. ccInitialised gets the init result just as the factory
    // passes it to ccAutoreleased.
    return ccInitialised(action, action->initWithFlipX(flipX_));
}
void CCFlipX::startWithTarget(NSObject* target) {
    CCActionInstant::startWithTarget(target);
    // Sets the flag outright rather than toggling, so the sprite ends with flipX_ whatever it was
    // before.
    targetSprite(target)->setFlipX(flipX_);
}
// Reverse asks for the opposite flag, so a flip to true reverses to a flip to false. It does not
// restore the sprite's earlier state.
CCFiniteTimeAction* CCFlipX::reverse() const { return actionWithFlipX(!flipX_); }

CCFlipY* CCFlipY::actionWithFlipY(bool flipY) {
    CCFlipY* action = new CCFlipY();
    return ccAutoreleased(action, action->initWithFlipY(flipY));
}
bool CCFlipY::initWithFlipY(bool flipY) {
    if (!CCActionInstant::init()) return false;
    flipY_ = flipY;
    return true;
}
CCFlipY* CCFlipY::copy() const {
    CCFlipY* action = new CCFlipY();
    return ccInitialised(action, action->initWithFlipY(flipY_));
}
void CCFlipY::startWithTarget(NSObject* target) {
    CCActionInstant::startWithTarget(target);
    // As with CCFlipX, the target is cast to a sprite without a check.
    targetSprite(target)->setFlipY(flipY_);
}
CCFiniteTimeAction* CCFlipY::reverse() const { return actionWithFlipY(!flipY_); }

CCPlace* CCPlace::actionWithPosition(CGPoint position) {
    CCPlace* action = new CCPlace();
    return ccAutoreleased(action, action->initWithPosition(position));
}
bool CCPlace::initWithPosition(CGPoint position) {
    if (!CCActionInstant::init()) return false;
    position_ = position;
    return true;
}
CCPlace* CCPlace::copy() const {
    CCPlace* action = new CCPlace();
    return ccInitialised(action, action->initWithPosition(position_));
}
void CCPlace::startWithTarget(NSObject* target) {
    CCActionInstant::startWithTarget(target);
    // Moves the node in one jump to the stored absolute position.
    targetNode()->setPosition(position_);
}

// ---- call-backs ----

CCCallFunc::~CCCallFunc() {
    // Drops the reference taken in setTargetCallback.
    if (targetCallback_) targetCallback_->release();
}

bool CCCallFunc::initWithTarget(NSObject* target, ccCallFuncSelector selector) {
    if (!CCActionInstant::init()) return false;
    // Retains the callback target through the setter, so the action keeps it alive until
    // destroyed.
    setTargetCallback(target);
    selector_ = selector;
    return true;
}

CCCallFunc* CCCallFunc::copy() const {
    CCCallFunc* action = new CCCallFunc();
    // The copy takes its own retain on the same callback target, so each action can be released
    // independently.
    return ccInitialised(action, action->initWithTarget(targetCallback_, selector_));
}

void CCCallFunc::setTargetCallback(NSObject* target) {
    // Retains the new target before releasing the old one, so passing the object already held
    // cannot free it in between.
    if (target) target->retain();
    if (targetCallback_) targetCallback_->release();
    targetCallback_ = target;
}

void CCCallFunc::startWithTarget(NSObject* target) {
    CCActionInstant::startWithTarget(target);
    // execute is virtual. The N, ND and O subclasses do not override startWithTarget, so their own
    // call runs here.
    execute();
}

void CCCallFunc::execute() {
    // Does nothing when either the target or the selector is null. Subclasses leave selector_ null
    // and use their own selector field.
    if (targetCallback_ && selector_) (targetCallback_->*selector_)();
}

std::string CCCallFunc::description() const {
    // A member-function pointer carries no name, so the selector is not spelled out.
    char text[64];
    // PRIXPTR prints the action's address as at least eight upper-case hex digits. snprintf
    // truncates rather than overruns if the text exceeds the 64-byte buffer.
    std::snprintf(text, sizeof text, " = %08" PRIXPTR " | Tag = %i | target = ",
                  reinterpret_cast<std::uintptr_t>(this), tag_);
    return "<" + className() + text + (targetCallback_ ? targetCallback_->className() : "(null)") +
           " | selector = (member function)>";
}

bool CCCallFuncN::initWithTarget(NSObject* target, ccCallFuncNSelector selector) {
    // Passes a null base selector, so the inherited CCCallFunc::execute would not fire; only
    // selectorN_ is used.
    if (!CCCallFunc::initWithTarget(target, nullptr)) return false;
    selectorN_ = selector;
    return true;
}

CCCallFuncN* CCCallFuncN::copy() const {
    CCCallFuncN* action = new CCCallFuncN();
    return ccInitialised(action, action->initWithTarget(targetCallback_, selectorN_));
}

void CCCallFuncN::execute() {
    // The callback receives the node the action runs on, not the callback target.
    if (targetCallback_ && selectorN_) (targetCallback_->*selectorN_)(targetNode());
}

bool CCCallFuncND::initWithTarget(NSObject* target, ccCallFuncNDSelector selector, void* data) {
    // Also chains through CCCallFuncN with a null selector, so neither inherited selector field is
    // set.
    if (!CCCallFuncN::initWithTarget(target, nullptr)) return false;
    callbackMethod_ = selector;
    data_ = data;
    return true;
}

CCCallFuncND* CCCallFuncND::copy() const {
    CCCallFuncND* action = new CCCallFuncND();
    // The copy shares the same data pointer; the pointed-to data is not duplicated.
    return ccInitialised(action, action->initWithTarget(targetCallback_, callbackMethod_, data_));
}

void CCCallFuncND::execute() {
    if (targetCallback_ && callbackMethod_) (targetCallback_->*callbackMethod_)(targetNode(), data_);
}

CCCallFuncO::~CCCallFuncO() {
    // Only object_ is released here. The base destructor releases the callback target.
    if (object_) object_->release();
}

bool CCCallFuncO::initWithTarget(NSObject* target, ccCallFuncOSelector selector, NSObject* object) {
    if (!CCCallFunc::initWithTarget(target, nullptr)) return false;
    selectorO_ = selector;
    // Retained through the setter, in the same way as the callback target.
    setObject(object);
    return true;
}

CCCallFuncO* CCCallFuncO::copy() const {
    CCCallFuncO* action = new CCCallFuncO();
    return ccInitialised(action, action->initWithTarget(targetCallback_, selectorO_, object_));
}

void CCCallFuncO::setObject(NSObject* object) {
    if (object) object->retain();
    if (object_) object_->release();
    object_ = object;
}

void CCCallFuncO::execute() {
    if (targetCallback_ && selectorO_) (targetCallback_->*selectorO_)(object_);
}

CCCallBlock* CCCallBlock::actionWithBlock(std::function<void()> block) {
    CCCallBlock* action = new CCCallBlock();
    return ccAutoreleased(action, action->initWithBlock(std::move(block)));
}

bool CCCallBlock::initWithBlock(std::function<void()> block) {
    if (!CCActionInstant::init()) return false;
    block_ = std::move(block);
    return true;
}

CCCallBlock* CCCallBlock::copy() const {
    CCCallBlock* action = new CCCallBlock();
    // Copies the std::function, so the copy holds its own closure object.
    return ccInitialised(action, action->initWithBlock(block_));
}

void CCCallBlock::startWithTarget(NSObject* target) {
    CCActionInstant::startWithTarget(target);
    execute();
}

void CCCallBlock::execute() {
    // An empty std::function is skipped instead of being called.
    if (block_) block_();
}

CCCallBlockN* CCCallBlockN::actionWithBlock(std::function<void(CCNode*)> block) {
    CCCallBlockN* action = new CCCallBlockN();
    return ccAutoreleased(action, action->initWithBlock(std::move(block)));
}

bool CCCallBlockN::initWithBlock(std::function<void(CCNode*)> block) {
    if (!CCActionInstant::init()) return false;
    block_ = std::move(block);
    return true;
}

CCCallBlockN* CCCallBlockN::copy() const {
    CCCallBlockN* action = new CCCallBlockN();
    return ccInitialised(action, action->initWithBlock(block_));
}

void CCCallBlockN::startWithTarget(NSObject* target) {
    CCActionInstant::startWithTarget(target);
    execute();
}

void CCCallBlockN::execute() {
    // Passes the target node to the closure at the moment the action starts.
    if (block_) block_(targetNode());
}

}  // namespace glimward
