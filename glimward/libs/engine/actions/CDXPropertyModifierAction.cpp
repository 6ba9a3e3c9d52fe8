/*
 * Runs audio fades as interval actions. Each public fade call builds a property modifier for one
 * audio object and hands it to startFade, which wraps it in an action. It then registers the
 * action with the action manager under that object's CDXAudioHandle. The handle table maps audio
 * object addresses to handles; handles add themselves on creation and remove themselves on
 * destruction. On each update the action checks that the property still holds the value it last
 * wrote before moving the modifier on.
 */
#include "actions/CDXPropertyModifierAction.h"

#include <unordered_map>
#include <utility>

#include "actions/CCActionManager.h"
#include "audio/CDAudioManager.h"
#include "audio/CDPropertyModifier.h"
#include "audio/CDSoundEngine.h"
#include "audio/CDSoundSource.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {

// Never destroyed: a handle may still be let go of while the process exits.
std::unordered_map<const void*, CDXAudioHandle*>& handles() {
    // Allocated on the heap and never deleted, so handle destructors that run during static
    // teardown still find a live table.
    static auto* table = new std::unordered_map<const void*, CDXAudioHandle*>;
    return *table;
}

}  // namespace

// ---- CDXAudioHandle ----

CDXAudioHandle* CDXAudioHandle::handleFor(const void* audioObject) {
    // One handle per address: a second fade of the same object reuses the handle already in the
    // table.
    if (CDXAudioHandle* handle = existingHandle(audioObject)) return handle;
    auto* handle = new CDXAudioHandle(audioObject);
    // The handle is entered in the table before it is autoreleased, so an existingHandle call made
    // later in the same frame finds it.
    handles()[audioObject] = handle;
    handle->autorelease();
    return handle;
}

CDXAudioHandle* CDXAudioHandle::existingHandle(const void* audioObject) {
    auto it = handles().find(audioObject);
    return it == handles().end() ? nullptr : it->second;
}

// Erasing here means the next handleFor call for this address makes a fresh handle instead of
// returning a dangling one.
CDXAudioHandle::~CDXAudioHandle() { handles().erase(audioObject_); }

// ---- CDXPropertyModifierAction ----

CDXPropertyModifierAction* CDXPropertyModifierAction::actionWithDuration(
    float duration, std::shared_ptr<audio::CDPropertyModifier> modifier) {
    auto* action = new CDXPropertyModifierAction();
    return ccAutoreleased(action, action->initWithDuration(duration, std::move(modifier)));
}

bool CDXPropertyModifierAction::initWithDuration(float duration, std::shared_ptr<audio::CDPropertyModifier> modifier) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    modifier_ = std::move(modifier);
    // The starting value becomes the baseline: if the property changes between construction and
    // the first update, the fade ends itself.
    lastSetValue_ = modifier_->_getTargetProperty();
    return true;
}

CDXPropertyModifierAction* CDXPropertyModifierAction::copy() const {
    auto* copy = new CDXPropertyModifierAction();
    // Unlike actionWithDuration, the copy is not autoreleased, and it re-reads the property's
    // current value as its own baseline.
    return ccInitialised(copy, copy->initWithDuration(duration_, modifier_));
}

void CDXPropertyModifierAction::update(float t) {
    // Exact comparison on purpose: any other value means someone else set the property.
    if (modifier_->targetAlive() && modifier_->_getTargetProperty() == lastSetValue_) {
        modifier_->modify(t);
        lastSetValue_ = modifier_->_getTargetProperty();
        return;
    }
    // Reached when the target is gone or the property no longer matches the last written value;
    // the action removes itself so the modifier is not moved again.
    CCActionManager::sharedManager()->removeAction(this);
}

void CDXPropertyModifierAction::startFade(float duration, std::shared_ptr<audio::CDPropertyModifier> modifier,
                                          bool shouldStop, const void* audioObject) {
    // Set on the modifier before the action is built, so every copy of the action shares the
    // setting through the shared modifier.
    modifier->setStopTargetWhenComplete(shouldStop);
    CDXPropertyModifierAction* action = actionWithDuration(duration, std::move(modifier));
    // The handle, not the audio object, is the action manager's target, so removing the handle's
    // actions cancels every fade of that object.
    CCActionManager::sharedManager()->addAction(action, CDXAudioHandle::handleFor(audioObject), false);
}

void CDXPropertyModifierAction::fadeSoundEffects(float duration, float finalVolume, int curveType, bool shouldStop) {
    audio::CDSoundEngine* engine = audio::CDAudioManager::sharedManager()->soundEngine();
    startFade(duration,
              std::make_shared<audio::CDSoundEngineFader>(engine, curveType, engine->masterGain(), finalVolume),
              shouldStop, engine);
}

void CDXPropertyModifierAction::fadeSoundEffect(float duration, float finalVolume, int curveType, bool shouldStop,
                                                std::shared_ptr<audio::CDSoundSource> effect) {
    if (!effect) return;
    // The address and the starting gain are read before effect is moved into the fader, because
    // effect is empty after the move.
    const void* object = effect.get();
    const float start = effect->gain();
    startFade(duration, std::make_shared<audio::CDSoundSourceFader>(std::move(effect), curveType, start, finalVolume),
              shouldStop, object);
}

void CDXPropertyModifierAction::fadeBackgroundMusic(float duration, float finalVolume, int curveType,
                                                    bool shouldStop) {
    // Channel 0 is the one whose volume this fade drives.
    audio::CDLongAudioSource* music = audio::CDAudioManager::sharedManager()->audioSourceForChannel(0);
    startFade(duration,
              std::make_shared<audio::CDLongAudioSourceFader>(music, curveType, music->volume(), finalVolume),
              shouldStop, music);
}

}  // namespace glimward
