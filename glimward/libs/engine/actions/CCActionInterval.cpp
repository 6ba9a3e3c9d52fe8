/*
 * Drives timed actions with a progress value t from 0 to 1. step scales dt by the time-warp
 * factors, adds it up and passes elapsed over duration, clamped to 1, to update. The subclasses
 * map t onto the node's rotation, position, scale, visibility, opacity or colour. Start values are
 * read in startWithTarget, so it must run before any update: To variants turn their goal into an
 * offset there, and By variants apply a stored offset from wherever the node is. Sequence, spawn,
 * repeat and reverse-time retain their children, drive them with startWithTarget, update and stop,
 * and release them in their destructors. Factories hand the new action to ccAutoreleased, while
 * copy builds an equal action through ccInitialised.
 */
#include "actions/CCActionInterval.h"

#include <algorithm>
#include <cmath>

#include "nodes/CCNode.h"
#include "nodes/CCProtocols.h"
#include "base/ccCreate.h"
#include "base/ccMacros.h"

namespace glimward {

namespace {
// Equals the float type's machine epsilon. It is used as the duration of actions created with zero
// duration, so the division in step never divides by zero.
constexpr float kFloatEpsilon = 1.1920929e-7f;

// Owned new action from a create-style init; T's init never refuses valid arguments.
template <class T, class... Args>
T* newInterval(Args... args) {
    T* action = new T();
    // Arguments are passed on unchanged, so copy reproduces the stored settings.
    return ccInitialised(action, action->initWithDuration(args...));
}
}  // namespace

// Truncates toward zero and keeps the low eight bits, so 127.9 gives 127. NaN and values outside
// the int32 range give 0, since both comparisons fail for them.
uint8_t ccByteFromFloat(float value) {
    if (!(value > -2147483648.0f && value < 2147483648.0f)) return 0;
    return static_cast<uint8_t>(static_cast<int32_t>(value) & 0xFF);
}

// ---- CCActionInterval ----

CCActionInterval* CCActionInterval::actionWithDuration(float duration) {
    CCActionInterval* action = new CCActionInterval();
    return ccAutoreleased(action, action->initWithDuration(duration));
}

bool CCActionInterval::init() {
    // Interval actions need a duration, so plain init asserts and returns false; initWithDuration
    // is the entry point.
    NSAssert(false, "IntervalActionInit: Init not supported. Use InitWithDuration");
    return false;
}

bool CCActionInterval::initWithDuration(float duration) {
    if (!CCAction::init()) return false;
    // Zero becomes kFloatEpsilon, so a zero-length action still reaches t = 1 on its second step.
    duration_ = duration == 0 ? kFloatEpsilon : duration;
    elapsed_ = 0;
    // firstTick_ makes the first step report t = 0 whatever dt is.
    firstTick_ = true;
    return true;
}

CCActionInterval* CCActionInterval::copy() const { return newInterval<CCActionInterval>(duration_); }

void CCActionInterval::startWithTarget(NSObject* target) {
    CCFiniteTimeAction::startWithTarget(target);
    // Resets progress so a reused action starts again from the beginning.
    elapsed_ = 0;
    firstTick_ = true;
}

void CCActionInterval::step(float dt) {
    // Each warp factor scales dt unless the action is immune to it. A warp value of 0.5 halves the
    // time the action sees.
    if (!timeWarpImmune()) dt *= timeWarpValue();
    if (!globalTimeWarpImmune()) dt *= globalTimeWarp();
    // The first step after start ignores dt, so update begins at t = 0. With duration 2 and steps
    // of 0.5, the updates receive 0, 0.25, 0.5, 0.75 and 1.
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
    // Clamped to 1 so an overshooting final step ends exactly on the end state.
    update(std::min(1.0f, elapsed_ / duration_));
}

// True once elapsed reaches duration, so the clamped update(1) from that step is the last.
bool CCActionInterval::isDone() const { return elapsed_ >= duration_; }

CCActionInterval* CCActionInterval::reverse() const {
    // The base class has no reverse; reversible subclasses override this.
    NSAssert(false, "CCIntervalAction: reverse not implemented.");
    return nullptr;
}

void CCActionInterval::setAmplitudeRate(float) {
    // The amplitude accessors assert unless a subclass overrides them.
    NSAssert(false, "IntervalAction (Amplitude): Abstract class needs implementation");
}

float CCActionInterval::getAmplitudeRate() const {
    NSAssert(false, "IntervalAction (Amplitude): Abstract class needs implementation");
    return 0;
}

// ---- CCSequence ----

CCSequence* CCSequence::actionOne(CCFiniteTimeAction* one, CCFiniteTimeAction* two) {
    CCSequence* sequence = new CCSequence();
    // initOne asserts that both children are non-null.
    return ccAutoreleased(sequence, sequence->initOne(one, two));
}

CCFiniteTimeAction* CCSequence::actionsWithList(std::initializer_list<CCFiniteTimeAction*> actions) {
    CCFiniteTimeAction* result = nullptr;
    for (CCFiniteTimeAction* action : actions) {
        // A null entry ends the list, so any actions after it are ignored.
        if (!action) break;
        // Folds from the left: {a, b, c} becomes Sequence(Sequence(a, b), c). A single action is
        // returned unwrapped, as passed, and an empty list gives nullptr.
        result = result ? actionOne(result, action) : action;
    }
    return result;
}

CCSequence::~CCSequence() {
    // Releases the two retains taken in initOne.
    for (CCFiniteTimeAction* action : actions_)
        if (action) action->release();
}

bool CCSequence::initOne(CCFiniteTimeAction* one, CCFiniteTimeAction* two) {
    NSAssert(one != nullptr, "Sequence: argument one must be non-nil");
    NSAssert(two != nullptr, "Sequence: argument two must be non-nil");
    // The total duration is the sum of both children.
    if (!CCActionInterval::initWithDuration(one->duration() + two->duration())) return false;
    // Both children are retained here and released in the destructor.
    one->retain();
    two->retain();
    actions_[0] = one;
    actions_[1] = two;
    return true;
}

CCSequence* CCSequence::copy() const {
    CCSequence* copy = new CCSequence();
    // The children are copied and the copies autoreleased. initOne then takes the sequence's own
    // retain on each.
    return ccInitialised(copy, copy->initOne(ccAutoreleasedCopy(actions_[0]), ccAutoreleasedCopy(actions_[1])));
}

void CCSequence::startWithTarget(NSObject* target) {
    CCActionInterval::startWithTarget(target);
    // split_ is the share of total progress at which the second child begins. Children of 1 s and
    // 3 s give 0.25.
    split_ = actions_[0]->duration() / duration_;
    // -1 means neither child has been started yet.
    last_ = -1;
}

void CCSequence::stop() {
    // Stops both children, whichever of them has run.
    actions_[0]->stop();
    actions_[1]->stop();
    CCActionInterval::stop();
}

void CCSequence::update(float t) {
    int found;
    float newT;
    // Maps overall t onto the current child's own progress. With split 0.25, t = 0.5 gives child 1
    // at (0.5 − 0.25) / 0.75 ≈ 0.33, and t = 0.1 gives child 0 at 0.4.
    if (t >= split_) {
        found = 1;
        // A split of 1 means the second child has zero duration, so it is sent straight to its end
        // instead of dividing by zero.
        newT = split_ == 1 ? 1 : (t - split_) / (1 - split_);
    } else {
        found = 0;
        newT = split_ == 0 ? 1 : t / split_;
    }
    // Take an instant action followed by a two-second move: the split is 0, so the first update
    // lands on child 1. The instant action is then started, finished and stopped here.
    if (found == 1 && last_ == -1) {
        // The first update already lies past the split: the first action still shows its end.
        actions_[0]->startWithTarget(target_);
        actions_[0]->update(1.0f);
        actions_[0]->stop();
    }
    if (last_ != found) {
        // Before switching children, the running one is driven to t = 1 and stopped, so a large
        // step never leaves it short of its end.
        if (last_ != -1) {
            actions_[last_]->update(1.0f);
            actions_[last_]->stop();
        }
        // The new child starts from the node's current state, which already includes the first
        // child's finished effect.
        actions_[found]->startWithTarget(target_);
    }
    actions_[found]->update(newT);
    // last_ records the running child, so each switch above happens only once per boundary.
    last_ = found;
}

// Reversing swaps the order of the children and reverses each one.
CCSequence* CCSequence::reverse() const { return actionOne(actions_[1]->reverse(), actions_[0]->reverse()); }

void CCSequence::setTimeWarpValue(float value) {
    // Each of these setters applies the value to the sequence and passes it to both children.
    CCActionInterval::setTimeWarpValue(value);
    for (CCFiniteTimeAction* action : actions_)
        if (action) action->setTimeWarpValue(value);
}

void CCSequence::setTimeWarpImmune(bool immune) {
    CCActionInterval::setTimeWarpImmune(immune);
    for (CCFiniteTimeAction* action : actions_)
        if (action) action->setTimeWarpImmune(immune);
}

void CCSequence::setGlobalTimeWarpImmune(bool immune) {
    CCActionInterval::setGlobalTimeWarpImmune(immune);
    for (CCFiniteTimeAction* action : actions_)
        if (action) action->setGlobalTimeWarpImmune(immune);
}

// ---- CCSpawn ----

CCSpawn* CCSpawn::actionOne(CCFiniteTimeAction* one, CCFiniteTimeAction* two) {
    CCSpawn* spawn = new CCSpawn();
    return ccAutoreleased(spawn, spawn->initOne(one, two));
}

CCFiniteTimeAction* CCSpawn::actionsWithList(std::initializer_list<CCFiniteTimeAction*> actions) {
    CCFiniteTimeAction* result = nullptr;
    for (CCFiniteTimeAction* action : actions) {
        // Uses the same left fold and null-terminated handling as CCSequence::actionsWithList.
        if (!action) break;
        result = result ? actionOne(result, action) : action;
    }
    return result;
}

CCSpawn::~CCSpawn() {
    if (one_) one_->release();
    if (two_) two_->release();
}

bool CCSpawn::initOne(CCFiniteTimeAction* one, CCFiniteTimeAction* two) {
    NSAssert(one != nullptr, "Spawn: argument one must be non-nil");
    NSAssert(two != nullptr, "Spawn: argument two must be non-nil");
    float d1 = one->duration(), d2 = two->duration();
    // The duration is the longer of the two children.
    if (!CCActionInterval::initWithDuration(std::max(d1, d2))) return false;
    // The shorter child is padded with a delay so both reach their end at the same overall t.
    // Children of 1 s and 3 s turn the first into Sequence(first, 2 s delay).
    if (d1 > d2) {
        two = CCSequence::actionOne(two, CCDelayTime::actionWithDuration(d1 - d2));
    } else if (d1 < d2) {
        one = CCSequence::actionOne(one, CCDelayTime::actionWithDuration(d2 - d1));
    }
    // Retains the children actually stored, which may be the padded sequences rather than the
    // arguments.
    one->retain();
    two->retain();
    one_ = one;
    two_ = two;
    return true;
}

CCSpawn* CCSpawn::copy() const {
    CCSpawn* copy = new CCSpawn();
    // Copies the stored children, padded sequences included. Their durations already match, so
    // initOne adds no further padding.
    return ccInitialised(copy, copy->initOne(ccAutoreleasedCopy(one_), ccAutoreleasedCopy(two_)));
}

void CCSpawn::startWithTarget(NSObject* target) {
    CCActionInterval::startWithTarget(target);
    // Both children start together on the same target.
    one_->startWithTarget(target);
    two_->startWithTarget(target);
}

void CCSpawn::stop() {
    one_->stop();
    two_->stop();
    CCActionInterval::stop();
}

void CCSpawn::update(float t) {
    // Both children get the same t, since their durations are equal after padding.
    one_->update(t);
    two_->update(t);
}

// Each stored child, padded ones included, is reversed, and a new spawn is built from them.
CCSpawn* CCSpawn::reverse() const { return actionOne(one_->reverse(), two_->reverse()); }

// ---- CCRepeat ----

CCRepeat* CCRepeat::actionWithAction(CCFiniteTimeAction* action, unsigned times) {
    CCRepeat* repeat = new CCRepeat();
    return ccAutoreleased(repeat, repeat->initWithAction(action, times));
}

CCRepeat::~CCRepeat() {
    if (other_) other_->release();
}

bool CCRepeat::initWithAction(CCFiniteTimeAction* action, unsigned times) {
    // The total duration is one pass times the count.
    if (!CCActionInterval::initWithDuration(action->duration() * times)) return false;
    times_ = times;
    total_ = 0;
    action->retain();
    other_ = action;
    return true;
}

CCRepeat* CCRepeat::copy() const {
    CCRepeat* copy = new CCRepeat();
    return ccInitialised(copy, copy->initWithAction(ccAutoreleasedCopy(other_), times_));
}

void CCRepeat::startWithTarget(NSObject* target) {
    // The pass counter is reset before the base start, so a rerun counts from zero.
    total_ = 0;
    CCActionInterval::startWithTarget(target);
    other_->startWithTarget(target);
}

void CCRepeat::stop() {
    other_->stop();
    CCActionInterval::stop();
}

void CCRepeat::update(float t) {
    // x is progress measured in passes: times 3 and t = 0.5 give x = 1.5.
    float x = t * times_;
    // When x moves past the end of the current pass, that pass is finished with update(1) and
    // stopped, and a new one is started. With total_ 0 and x = 1.5, the new pass is updated to
    // 0.5.
    if (x > total_ + 1) {
        other_->update(1.0f);
        total_++;
        other_->stop();
        other_->startWithTarget(target_);
        // Only one pass completes per update; the rest of the new pass is already under way.
        other_->update(total_ == times_ ? 0.0f : x - total_);
    } else {
        // Within a pass the child gets the fractional part of x. At exactly t = 1 that fraction
        // would be 0, so it is forced to 1 and the final pass is counted.
        float r = std::fmod(x, 1.0f);
        if (t == 1.0f) {
            r = 1;
            total_++;
        }
        other_->update(std::min(r, 1.0f));
    }
}

// Done only when the count of completed passes equals times_, not by elapsed time.
bool CCRepeat::isDone() const { return total_ == times_; }

// Repeats the reversed child the same number of times.
CCRepeat* CCRepeat::reverse() const { return actionWithAction(other_->reverse(), times_); }

void CCRepeat::setTimeWarpValue(float value) {
    CCActionInterval::setTimeWarpValue(value);
    // Passes the warp value on to the repeated child.
    if (other_) other_->setTimeWarpValue(value);
}

// ---- CCReverseTime ----

CCReverseTime* CCReverseTime::actionWithAction(CCFiniteTimeAction* action) {
    CCReverseTime* reverse = new CCReverseTime();
    return ccAutoreleased(reverse, reverse->initWithAction(action));
}

CCReverseTime::~CCReverseTime() {
    if (other_) other_->release();
}

bool CCReverseTime::initWithAction(CCFiniteTimeAction* action) {
    // Takes the same duration as the wrapped action.
    if (!CCActionInterval::initWithDuration(action->duration())) return false;
    action->retain();
    other_ = action;
    return true;
}

CCReverseTime* CCReverseTime::copy() const {
    CCReverseTime* copy = new CCReverseTime();
    return ccInitialised(copy, copy->initWithAction(ccAutoreleasedCopy(other_)));
}

void CCReverseTime::startWithTarget(NSObject* target) {
    CCActionInterval::startWithTarget(target);
    other_->startWithTarget(target);
}

void CCReverseTime::stop() {
    other_->stop();
    CCActionInterval::stop();
}

// Runs the wrapped action backwards: t = 0.25 drives it at 0.75.
void CCReverseTime::update(float t) { other_->update(1 - t); }

CCActionInterval* CCReverseTime::reverse() const {
    // Reversing a time reversal gives back a copy of the wrapped action, which must be an interval
    // action.
    CCFiniteTimeAction* copy = ccAutoreleasedCopy(other_);
    CCActionInterval* interval = dynamic_cast<CCActionInterval*>(copy);
    NSAssert(interval != nullptr, "CCReverseTime: reverse of an instant action is not an interval action");
    return interval;
}

namespace {
CCActionInterval* amplitudeTarget(CCFiniteTimeAction* action) {
    // Amplitude calls are forwarded only to interval actions; any other kind trips the assertion.
    auto* interval = dynamic_cast<CCActionInterval*>(action);
    NSAssert(interval != nullptr, "IntervalAction (Amplitude): Abstract class needs implementation");
    return interval;
}
}  // namespace

void CCReverseTime::setAmplitudeRate(float rate) { amplitudeTarget(other_)->setAmplitudeRate(rate); }

float CCReverseTime::getAmplitudeRate() const { return amplitudeTarget(other_)->getAmplitudeRate(); }

// ---- CCDelayTime ----

CCDelayTime* CCDelayTime::actionWithDuration(float duration) {
    CCDelayTime* delay = new CCDelayTime();
    return ccAutoreleased(delay, delay->initWithDuration(duration));
}

CCDelayTime* CCDelayTime::copy() const { return newInterval<CCDelayTime>(duration_); }

// A reversed delay is just another delay of the same length.
CCDelayTime* CCDelayTime::reverse() const { return actionWithDuration(duration_); }

// ---- rotation ----

CCRotateTo* CCRotateTo::actionWithDuration(float duration, float angle) {
    CCRotateTo* action = new CCRotateTo();
    return ccAutoreleased(action, action->initWithDuration(duration, angle));
}

bool CCRotateTo::initWithDuration(float duration, float angle) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    dstAngle_ = angle;
    return true;
}

CCRotateTo* CCRotateTo::copy() const { return newInterval<CCRotateTo>(duration_, dstAngle_); }

void CCRotateTo::startWithTarget(NSObject* target) {
    CCActionInterval::startWithTarget(target);
    // fmod keeps the sign, so −90 stays −90 and 450 becomes 90.
    startAngle_ = std::fmod(targetNode()->rotation(), 360.0f);
    diffAngle_ = dstAngle_ - startAngle_;
    // Wraps the difference into [−180, 180] so the node turns the short way. From 350 to 10, the
    // raw difference −340 becomes +20.
    if (diffAngle_ > 180) diffAngle_ -= 360;
    if (diffAngle_ < -180) diffAngle_ += 360;
}

// The final angle may lie outside [0, 360): 350 + 20 = 370 shows the same orientation as 10.
void CCRotateTo::update(float t) { targetNode()->setRotation(startAngle_ + diffAngle_ * t); }

CCRotateBy* CCRotateBy::actionWithDuration(float duration, float angle) {
    CCRotateBy* action = new CCRotateBy();
    return ccAutoreleased(action, action->initWithDuration(duration, angle));
}

bool CCRotateBy::initWithDuration(float duration, float angle) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    angle_ = angle;
    return true;
}

CCRotateBy* CCRotateBy::copy() const { return newInterval<CCRotateBy>(duration_, angle_); }

void CCRotateBy::startWithTarget(NSObject* target) {
    CCActionInterval::startWithTarget(target);
    // Unlike CCRotateTo, the start angle is taken as is and the full signed angle is applied, so
    // 720 means two turns.
    startAngle_ = targetNode()->rotation();
}

void CCRotateBy::update(float t) { targetNode()->setRotation(startAngle_ + angle_ * t); }

CCRotateBy* CCRotateBy::reverse() const { return actionWithDuration(duration_, -angle_); }

// ---- movement ----

CCMoveTo* CCMoveTo::actionWithDuration(float duration, CGPoint position) {
    CCMoveTo* action = new CCMoveTo();
    return ccAutoreleased(action, action->initWithDuration(duration, position));
}

bool CCMoveTo::initWithDuration(float duration, CGPoint position) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    endPosition_ = position;
    return true;
}

CCMoveTo* CCMoveTo::copy() const { return newInterval<CCMoveTo>(duration_, endPosition_); }

void CCMoveTo::startWithTarget(NSObject* target) {
    CCActionInterval::startWithTarget(target);
    startPosition_ = targetNode()->position();
    // The offset is fixed at start, and each update sets an absolute position from it.
    delta_ = CGPoint{endPosition_.x - startPosition_.x, endPosition_.y - startPosition_.y};
}

void CCMoveTo::update(float t) {
    targetNode()->setPosition(CGPoint{startPosition_.x + delta_.x * t, startPosition_.y + delta_.y * t});
}

CCMoveBy* CCMoveBy::actionWithDuration(float duration, CGPoint delta) {
    CCMoveBy* action = new CCMoveBy();
    return ccAutoreleased(action, action->initWithDuration(duration, delta));
}

bool CCMoveBy::initWithDuration(float duration, CGPoint delta) {
    // Reuses CCMoveTo's init, which stores the offset as endPosition_. delta_ is the field this
    // class actually uses.
    if (!CCMoveTo::initWithDuration(duration, delta)) return false;
    delta_ = delta;
    return true;
}

CCMoveBy* CCMoveBy::copy() const { return newInterval<CCMoveBy>(duration_, delta_); }

void CCMoveBy::startWithTarget(NSObject* target) {
    // CCMoveTo::startWithTarget recomputes delta_ as end minus start. Saving and restoring it
    // keeps the move relative to wherever the node starts.
    CGPoint delta = delta_;
    CCMoveTo::startWithTarget(target);
    delta_ = delta;
}

CCMoveBy* CCMoveBy::reverse() const { return actionWithDuration(duration_, CGPoint{-delta_.x, -delta_.y}); }

CCJumpBy* CCJumpBy::actionWithDuration(float duration, CGPoint position, float height, int jumps) {
    CCJumpBy* action = new CCJumpBy();
    return ccAutoreleased(action, action->initWithDuration(duration, position, height, jumps));
}

bool CCJumpBy::initWithDuration(float duration, CGPoint position, float height, int jumps) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    delta_ = position;
    height_ = height;
    jumps_ = jumps;
    return true;
}

CCJumpBy* CCJumpBy::copy() const { return newInterval<CCJumpBy>(duration_, delta_, height_, jumps_); }

void CCJumpBy::startWithTarget(NSObject* target) {
    CCActionInterval::startWithTarget(target);
    startPosition_ = targetNode()->position();
}

void CCJumpBy::update(float t) {
    // frac is progress within the current hop. 4·h·frac·(1 − frac) is 0 at each landing and h
    // halfway, so with 2 jumps t = 0.25 is the top of the first hop.
    float frac = std::fmod(t * jumps_, 1.0f);
    float y = height_ * 4 * frac * (1 - frac) + delta_.y * t;
    // The straight-line part advances linearly with t, and fmod of a whole jump count is 0, so at
    // t = 1 the node lands on start plus delta_.
    float x = delta_.x * t;
    targetNode()->setPosition(CGPoint{startPosition_.x + x, startPosition_.y + y});
}

CCJumpBy* CCJumpBy::reverse() const {
    return actionWithDuration(duration_, CGPoint{-delta_.x, -delta_.y}, height_, jumps_);
}

CCJumpTo* CCJumpTo::actionWithDuration(float duration, CGPoint position, float height, int jumps) {
    CCJumpTo* action = new CCJumpTo();
    return ccAutoreleased(action, action->initWithDuration(duration, position, height, jumps));
}

CCJumpTo* CCJumpTo::copy() const { return newInterval<CCJumpTo>(duration_, delta_, height_, jumps_); }

void CCJumpTo::startWithTarget(NSObject* target) {
    CCJumpBy::startWithTarget(target);
    // delta_ holds the absolute destination until here. It then becomes the offset from the start
    // position that CCJumpBy captured.
    delta_ = CGPoint{delta_.x - startPosition_.x, delta_.y - startPosition_.y};
}

CCJumpTo* CCJumpTo::reverse() const {
    return actionWithDuration(duration_, CGPoint{-delta_.x, -delta_.y}, height_, jumps_);
}

namespace {
float bezierAt(float a, float b, float c, float d, float t) {
    // Cubic Bézier in Bernstein form for one coordinate: t = 0 gives a and t = 1 gives d.
    return std::pow(1 - t, 3.0f) * a + 3 * t * std::pow(1 - t, 2.0f) * b + 3 * std::pow(t, 2.0f) * (1 - t) * c +
           std::pow(t, 3.0f) * d;
}
CGPoint minus(CGPoint a, CGPoint b) { return CGPoint{a.x - b.x, a.y - b.y}; }
}  // namespace

CCBezierBy* CCBezierBy::actionWithDuration(float duration, _ccBezierConfig config) {
    CCBezierBy* action = new CCBezierBy();
    return ccAutoreleased(action, action->initWithDuration(duration, config));
}

bool CCBezierBy::initWithDuration(float duration, _ccBezierConfig config) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    config_ = config;
    return true;
}

CCBezierBy* CCBezierBy::copy() const { return newInterval<CCBezierBy>(duration_, config_); }

void CCBezierBy::startWithTarget(NSObject* target) {
    CCActionInterval::startWithTarget(target);
    startPosition_ = targetNode()->position();
}

void CCBezierBy::update(float t) {
    const _ccBezierConfig& c = config_;
    // The curve begins at offset 0, which is the node's start position; the control points and end
    // are offsets from it.
    float x = bezierAt(0, c.controlPoint_1.x, c.controlPoint_2.x, c.endPosition.x, t);
    float y = bezierAt(0, c.controlPoint_1.y, c.controlPoint_2.y, c.endPosition.y, t);
    targetNode()->setPosition(CGPoint{startPosition_.x + x, startPosition_.y + y});
}

CCBezierBy* CCBezierBy::reverse() const {
    // The reversed path runs from the end back to the start. Its end is the negated offset, and
    // its control points are the original ones measured from the old end, in swapped order. End
    // (100, 0) with controls (0, 50) and (100, 50) gives end (−100, 0) with controls (0, 50) and
    // (−100, 50).
    _ccBezierConfig r;
    r.endPosition = CGPoint{-config_.endPosition.x, -config_.endPosition.y};
    r.controlPoint_1 = minus(config_.controlPoint_2, config_.endPosition);
    r.controlPoint_2 = minus(config_.controlPoint_1, config_.endPosition);
    return actionWithDuration(duration_, r);
}

CCBezierTo* CCBezierTo::actionWithDuration(float duration, _ccBezierConfig config) {
    CCBezierTo* action = new CCBezierTo();
    return ccAutoreleased(action, action->initWithDuration(duration, config));
}

CCBezierTo* CCBezierTo::copy() const { return newInterval<CCBezierTo>(duration_, config_); }

void CCBezierTo::startWithTarget(NSObject* target) {
    CCBezierBy::startWithTarget(target);
    // Turns the absolute points into offsets from the start position, after which the inherited
    // update applies unchanged.
    config_.controlPoint_1 = minus(config_.controlPoint_1, startPosition_);
    config_.controlPoint_2 = minus(config_.controlPoint_2, startPosition_);
    config_.endPosition = minus(config_.endPosition, startPosition_);
}

CCBezierTo* CCBezierTo::reverse() const {
    // Built from config_, which holds absolute points until the action starts and offsets
    // afterwards.
    _ccBezierConfig r;
    r.endPosition = CGPoint{-config_.endPosition.x, -config_.endPosition.y};
    r.controlPoint_1 = minus(config_.controlPoint_2, config_.endPosition);
    r.controlPoint_2 = minus(config_.controlPoint_1, config_.endPosition);
    return actionWithDuration(duration_, r);
}

// ---- scale ----

CCScaleTo* CCScaleTo::actionWithDuration(float duration, float scale) {
    // A uniform scale uses the same value on both axes.
    return actionWithDuration(duration, scale, scale);
}

CCScaleTo* CCScaleTo::actionWithDuration(float duration, float scaleX, float scaleY) {
    CCScaleTo* action = new CCScaleTo();
    return ccAutoreleased(action, action->initWithDuration(duration, scaleX, scaleY));
}

bool CCScaleTo::initWithDuration(float duration, float scale) { return initWithDuration(duration, scale, scale); }

bool CCScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    endScaleX_ = scaleX;
    endScaleY_ = scaleY;
    return true;
}

CCScaleTo* CCScaleTo::copy() const { return newInterval<CCScaleTo>(duration_, endScaleX_, endScaleY_); }

void CCScaleTo::startWithTarget(NSObject* target) {
    CCActionInterval::startWithTarget(target);
    startScaleX_ = targetNode()->scaleX();
    startScaleY_ = targetNode()->scaleY();
    // The deltas are fixed at start from the node's current scale.
    deltaX_ = endScaleX_ - startScaleX_;
    deltaY_ = endScaleY_ - startScaleY_;
}

void CCScaleTo::update(float t) {
    targetNode()->setScaleX(startScaleX_ + deltaX_ * t);
    targetNode()->setScaleY(startScaleY_ + deltaY_ * t);
}

CCScaleBy* CCScaleBy::actionWithDuration(float duration, float scale) {
    return actionWithDuration(duration, scale, scale);
}

CCScaleBy* CCScaleBy::actionWithDuration(float duration, float scaleX, float scaleY) {
    CCScaleBy* action = new CCScaleBy();
    return ccAutoreleased(action, action->initWithDuration(duration, scaleX, scaleY));
}

CCScaleBy* CCScaleBy::copy() const { return newInterval<CCScaleBy>(duration_, endScaleX_, endScaleY_); }

void CCScaleBy::startWithTarget(NSObject* target) {
    CCScaleTo::startWithTarget(target);
    // The end scales act as multipliers here. A start scale of 2 with factor 1.5 gives delta 1,
    // ending at 3.
    deltaX_ = startScaleX_ * endScaleX_ - startScaleX_;
    deltaY_ = startScaleY_ * endScaleY_ - startScaleY_;
}

// The reverse uses reciprocal factors, so 1.5 is undone by about 0.667.
CCScaleBy* CCScaleBy::reverse() const { return actionWithDuration(duration_, 1 / endScaleX_, 1 / endScaleY_); }

// ---- visibility, opacity and colour ----

CCBlink* CCBlink::actionWithDuration(float duration, int blinks) {
    CCBlink* action = new CCBlink();
    return ccAutoreleased(action, action->initWithDuration(duration, blinks));
}

bool CCBlink::initWithDuration(float duration, int blinks) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    times_ = blinks;
    return true;
}

CCBlink* CCBlink::copy() const { return newInterval<CCBlink>(duration_, times_); }

void CCBlink::update(float t) {
    // Does nothing once the elapsed time has reached the duration.
    if (isDone()) return;
    // Each blink takes 1/times_ of the progress. The node is hidden in the first half of each
    // slice and visible in the second, so with 4 blinks t = 0.1 hides it and t = 0.2 shows it.
    float slice = 1.0f / times_;
    float m = std::fmod(t, slice);
    targetNode()->setVisible(m > slice / 2);
}

CCBlink* CCBlink::reverse() const { return actionWithDuration(duration_, times_); }

void CCActionRGBA::startWithTarget(NSObject* target) {
    CCActionInterval::startWithTarget(target);
    // Colour and opacity go through CCRGBAProtocol, so the target must implement it. rgba_ is set
    // here and used by every update of the fade and tint actions.
    rgba_ = dynamic_cast<CCRGBAProtocol*>(target);
    NSAssert(rgba_ != nullptr, "%s: the target has no colour and opacity", className().c_str());
}

CCFadeIn* CCFadeIn::actionWithDuration(float duration) {
    CCFadeIn* action = new CCFadeIn();
    return ccAutoreleased(action, action->initWithDuration(duration));
}

CCFadeIn* CCFadeIn::copy() const { return newInterval<CCFadeIn>(duration_); }

// Opacity rises linearly from 0 to 255, truncated, so t = 0.5 gives 127.
void CCFadeIn::update(float t) { rgba_->setOpacity(ccByteFromFloat(255 * t)); }

CCActionInterval* CCFadeIn::reverse() const { return CCFadeOut::actionWithDuration(duration_); }

CCFadeOut* CCFadeOut::actionWithDuration(float duration) {
    CCFadeOut* action = new CCFadeOut();
    return ccAutoreleased(action, action->initWithDuration(duration));
}

CCFadeOut* CCFadeOut::copy() const { return newInterval<CCFadeOut>(duration_); }

// The mirror of CCFadeIn: t = 0.5 also gives 127, and t = 1 gives 0.
void CCFadeOut::update(float t) { rgba_->setOpacity(ccByteFromFloat(255 * (1 - t))); }

CCActionInterval* CCFadeOut::reverse() const { return CCFadeIn::actionWithDuration(duration_); }

CCFadeTo* CCFadeTo::actionWithDuration(float duration, uint8_t opacity) {
    CCFadeTo* action = new CCFadeTo();
    return ccAutoreleased(action, action->initWithDuration(duration, opacity));
}

bool CCFadeTo::initWithDuration(float duration, uint8_t opacity) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    toOpacity_ = opacity;
    return true;
}

CCFadeTo* CCFadeTo::copy() const { return newInterval<CCFadeTo>(duration_, toOpacity_); }

void CCFadeTo::startWithTarget(NSObject* target) {
    CCActionRGBA::startWithTarget(target);
    // Starts from the target's opacity at the moment the action starts.
    fromOpacity_ = rgba_->opacity();
}

void CCFadeTo::update(float t) {
    // The byte fields promote to int, so a falling fade works: from 200 to 50 at t = 0.5 gives 200
    // − 75 = 125.
    rgba_->setOpacity(ccByteFromFloat(fromOpacity_ + (toOpacity_ - fromOpacity_) * t));
}

CCTintTo* CCTintTo::actionWithDuration(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    CCTintTo* action = new CCTintTo();
    return ccAutoreleased(action, action->initWithDuration(duration, red, green, blue));
}

bool CCTintTo::initWithDuration(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    to_ = ccc3(red, green, blue);
    return true;
}

CCTintTo* CCTintTo::copy() const { return newInterval<CCTintTo>(duration_, to_.r, to_.g, to_.b); }

void CCTintTo::startWithTarget(NSObject* target) {
    CCActionRGBA::startWithTarget(target);
    // Records the colour at start, and each channel is then interpolated as CCFadeTo does opacity.
    from_ = rgba_->color();
}

void CCTintTo::update(float t) {
    rgba_->setColor(ccc3(ccByteFromFloat(from_.r + (to_.r - from_.r) * t),
                         ccByteFromFloat(from_.g + (to_.g - from_.g) * t),
                         ccByteFromFloat(from_.b + (to_.b - from_.b) * t)));
}

CCTintBy* CCTintBy::actionWithDuration(float duration, int16_t red, int16_t green, int16_t blue) {
    CCTintBy* action = new CCTintBy();
    return ccAutoreleased(action, action->initWithDuration(duration, red, green, blue));
}

bool CCTintBy::initWithDuration(float duration, int16_t red, int16_t green, int16_t blue) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    deltaR_ = red;
    deltaG_ = green;
    deltaB_ = blue;
    return true;
}

CCTintBy* CCTintBy::copy() const { return newInterval<CCTintBy>(duration_, deltaR_, deltaG_, deltaB_); }

void CCTintBy::startWithTarget(NSObject* target) {
    CCActionRGBA::startWithTarget(target);
    // The start channels are stored separately so update can add the signed deltas.
    ccColor3B color = rgba_->color();
    fromR_ = color.r;
    fromG_ = color.g;
    fromB_ = color.b;
}

void CCTintBy::update(float t) {
    // Each channel moves by its signed delta scaled by t. Red 100 with delta −40 is 80 at t = 0.5.
    rgba_->setColor(ccc3(ccByteFromFloat(fromR_ + deltaR_ * t), ccByteFromFloat(fromG_ + deltaG_ * t),
                         ccByteFromFloat(fromB_ + deltaB_ * t)));
}

CCTintBy* CCTintBy::reverse() const {
    // The negated deltas are cast back to int16_t to match the factory's parameter types.
    return actionWithDuration(duration_, static_cast<int16_t>(-deltaR_), static_cast<int16_t>(-deltaG_),
                              static_cast<int16_t>(-deltaB_));
}

}  // namespace glimward
