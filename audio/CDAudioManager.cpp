/*
 * Runs the audio subsystem as one process-wide instance guarded by a recursive class mutex,
 * created on the first sharedManager call or on a worker thread started by initAsynchronously, and
 * destroyed by end. A global state moves from uninitialised to initialising to initialised, and
 * back to uninitialised on end. Each instance owns the sound engine and the long-audio channels;
 * background music is channel 0, and the manager is its delegate, so finished music reaches the
 * completion listener. The audio-session calls only record a category and an active flag, while
 * interruptions detach and restore the engine's OpenAL context.
 */
#include "CDAudioManager.h"

#include "audio/AudioHooks.h"
#include "audio/CDSoundEngine.h"
#include "platform/Log.h"

#include <AL/alc.h>

#include <mutex>
#include <thread>

namespace audio {
namespace {

const char* const kCategoryAmbient = "ambient";
const char* const kCategorySoloAmbient = "solo ambient";
const char* const kCategoryPlayback = "playback";
const char* const kCategoryPlayAndRecord = "play and record";

// Recursive because configure is called from initAsynchronously under the same lock, and
// sharedManager builds the instance and posts a notification while holding it.
std::recursive_mutex& classMutex() {
    static std::recursive_mutex m;
    return m;
}
std::unique_ptr<CDAudioManager>& sharedInstance() {
    static std::unique_ptr<CDAudioManager> instance;
    return instance;
}
int g_configuredMode = kCDAudioModeFxPlusMusicIfNoOtherAudio;
bool g_modeConfigured = false;
int g_state = kCDManagerUninitialised;

// Joined before exit so a process never ends with the initialiser still running.
struct Initialiser {
    std::thread thread;
    ~Initialiser() {
        if (thread.joinable()) thread.join();
    }
};
Initialiser& initialiser() {
    static Initialiser i;
    return i;
}

}  // namespace

CDAudioManager* CDAudioManager::sharedManager() {
    std::lock_guard<std::recursive_mutex> lock(classMutex());
    if (!sharedInstance()) {
        int mode = g_modeConfigured ? g_configuredMode : kCDAudioModeFxPlusMusicIfNoOtherAudio;
        sharedInstance().reset(new CDAudioManager(mode));
        // Reached both directly and from the worker thread, so the state ends as initialised
        // whichever path created the instance.
        g_state = kCDManagerInitialised;
        // Posted while the class mutex is still held, so observers run on the creating thread,
        // which is the worker thread after initAsynchronously.
        postNotification(kCDN_AudioManagerInitialised);
    }
    return sharedInstance().get();
}

CDAudioManager* CDAudioManager::existingManager() {
    std::lock_guard<std::recursive_mutex> lock(classMutex());
    return sharedInstance().get();
}

int CDAudioManager::sharedManagerState() {
    std::lock_guard<std::recursive_mutex> lock(classMutex());
    return g_state;
}

void CDAudioManager::initAsynchronously(int mode) {
    std::lock_guard<std::recursive_mutex> lock(classMutex());
    if (g_state != kCDManagerUninitialised) return;
    g_state = kCDManagerInitialising;
    configure(mode);
    // Assigning to a thread object that is still joinable would end the process, so any earlier
    // initialiser is joined first.
    if (initialiser().thread.joinable()) initialiser().thread.join();
    initialiser().thread = std::thread([] { sharedManager(); });
}

void CDAudioManager::configure(int mode) {
    std::lock_guard<std::recursive_mutex> lock(classMutex());
    g_configuredMode = mode;
    g_modeConfigured = true;
}

void CDAudioManager::end() {
    // Joined before the lock is taken: the worker's sharedManager needs the same mutex, so joining
    // while holding it could wait forever.
    if (initialiser().thread.joinable()) initialiser().thread.join();
    std::lock_guard<std::recursive_mutex> lock(classMutex());
    sharedInstance().reset();
    g_state = kCDManagerUninitialised;
}

CDAudioManager::CDAudioManager(int mode) {
    mode_ = mode;
    setMode(mode);
    soundEngine_ = std::make_unique<CDSoundEngine>();
    for (int i = 0; i < kCDChannelCount; ++i)
        channels_[i] = std::make_unique<CDLongAudioSource>(soundEngine_.get());
    channels_[0]->setBackgroundMusic(true);
    backgroundMusic_ = channels_[0].get();
    backgroundMusic_->setDelegate(this);
    // Keyed by this, so the destructor can remove exactly this observer.
    addNotificationObserver(this, [this](const std::string& name) {
        if (name == kCDN_BadAlContext) badAlContextHandler();
    });
}

CDAudioManager::~CDAudioManager() {
    // Removed first so notices posted after this point no longer reach the manager being
    // destroyed.
    removeNotificationObservers(this);
    if (backgroundMusic_) backgroundMusic_->stop();
    // The channels' players use the engine's context, so they go first.
    for (auto& channel : channels_) channel.reset();
    soundEngine_.reset();
    audioSessionSetActive(false);
}

void CDAudioManager::setMode(int mode) {
    mode_ = mode;
    switch (mode) {
        case kCDAudioModeFxOnly:
            audioSessionSetCategory(kCategoryAmbient);
            willPlayBackgroundMusic_ = false;
            break;
        case kCDAudioModeFxPlusMusic:
            audioSessionSetCategory(kCategorySoloAmbient);
            willPlayBackgroundMusic_ = true;
            break;
        case kCDAudioModeMediaPlayback:
            audioSessionSetCategory(kCategoryPlayback);
            willPlayBackgroundMusic_ = true;
            break;
        case kCDAudioModePlayAndRecord:
            audioSessionSetCategory(kCategoryPlayAndRecord);
            willPlayBackgroundMusic_ = true;
            break;
        default:
            // Mode 2 and any unknown value land here; since isOtherAudioPlaying returns false,
            // this picks the solo ambient category and allows music.
            if (isOtherAudioPlaying()) {
                audioSessionSetCategory(kCategoryAmbient);
                willPlayBackgroundMusic_ = false;
            } else {
                audioSessionSetCategory(kCategorySoloAmbient);
                willPlayBackgroundMusic_ = true;
            }
            break;
    }
}

bool CDAudioManager::audioSessionSetActive(bool active) {
    audioSessionActive_ = active;
    return true;
}

bool CDAudioManager::audioSessionSetCategory(const std::string& category) {
    audioSessionCategory_ = category;
    return true;
}

CDLongAudioSource* CDAudioManager::audioSourceForChannel(int channel) {
    if (channel < 0 || channel >= kCDChannelCount) return nullptr;
    return channels_[channel].get();
}

CDLongAudioSource* CDAudioManager::audioSourceLoad(const std::string& filePath, int channel) {
    CDLongAudioSource* source = audioSourceForChannel(channel);
    if (source) source->load(filePath);
    return source;
}

void CDAudioManager::preloadBackgroundMusic(const std::string& filePath) {
    backgroundMusic_->load(filePath);
}

void CDAudioManager::playBackgroundMusic(const std::string& filePath, bool loop) {
    backgroundMusic_->load(filePath);
    // Looping maps to -1 loops, otherwise 0; the music is loaded and configured even when the mode
    // or mute keeps it from starting.
    backgroundMusic_->setNumberOfLoops(loop ? -1 : 0);
    if (willPlayBackgroundMusic_ && !mute_) backgroundMusic_->play();
}

void CDAudioManager::stopBackgroundMusic() { backgroundMusic_->stop(); }
void CDAudioManager::pauseBackgroundMusic() { backgroundMusic_->pause(); }
void CDAudioManager::rewindBackgroundMusic() { backgroundMusic_->rewind(); }
void CDAudioManager::setBackgroundMusicTime(double seconds) { backgroundMusic_->setCurrentTime(seconds); }
bool CDAudioManager::isBackgroundMusicPlaying() const { return backgroundMusic_->isPlaying(); }

void CDAudioManager::resumeBackgroundMusic() {
    // Only resumes music that was paused, so stopped or never-started music stays silent.
    if (willPlayBackgroundMusic_ && !mute_ && backgroundMusic_->paused()) backgroundMusic_->resume();
}

void CDAudioManager::setBackgroundMusicCompletionListener(std::function<void()> listener) {
    completionListener_ = std::move(listener);
}

void CDAudioManager::cdAudioSourceDidFinishPlaying(CDLongAudioSource*) {
    if (completionListener_) completionListener_();
}

void CDAudioManager::setMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    soundEngine_->setMute(mute);
    // Set on the engine and on each channel directly; each channel's own check skips it if it
    // already has this value.
    for (auto& channel : channels_) channel->setMute(mute);
}

void CDAudioManager::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    soundEngine_->setEnabled(enabled);
    for (auto& channel : channels_) channel->setEnabled(enabled);
}

void CDAudioManager::setResignBehavior(int behavior, bool) { resignBehavior_ = behavior; }

void CDAudioManager::applicationWillResignActive() {
    resigned_ = true;
    audioSessionSetCategory(kCategoryAmbient);
    for (auto& channel : channels_) {
        if (resignBehavior_ == kCDResignStop) {
            channel->stop();
        } else if (resignBehavior_ == kCDResignStopPlay) {
            // Records in systemPaused whether each channel was playing before it is stopped, so
            // applicationDidBecomeActive restarts only those.
            channel->setSystemPaused(channel->isPlaying());
            channel->stop();
        }
    }
}

void CDAudioManager::applicationDidBecomeActive() {
    if (!resigned_) return;
    resigned_ = false;
    // Reapplies the category the mode wants, undoing the ambient category set on resign.
    setMode(mode_);
    // Only the stop-and-play behaviour restarts channels, and not when the current mode does not
    // allow music.
    if (resignBehavior_ != kCDResignStopPlay || !willPlayBackgroundMusic_) return;
    for (auto& channel : channels_) {
        if (!channel->systemPaused()) continue;
        channel->resume();
        channel->setSystemPaused(false);
    }
}

void CDAudioManager::applicationWillTerminate() { stopBackgroundMusic(); }

void CDAudioManager::audioSessionInterrupted() {
    if (interrupted_) return;
    interrupted_ = true;
    audioSessionSetActive(false);
    // Detaching the context halts OpenAL use during the interruption; the flag makes a repeated
    // interruption do nothing.
    if (alcGetCurrentContext()) alcMakeContextCurrent(nullptr);
}

void CDAudioManager::audioSessionResumed() {
    if (!interrupted_) return;
    interrupted_ = false;
    // Activation cannot fail here, so the phone's retry loop has nothing to wait for.
    audioSessionSetActive(true);
    // Restores the engine's context only when nothing else became current meanwhile and the engine
    // has one.
    if (!alcGetCurrentContext() && soundEngine_->openALContext())
        alcMakeContextCurrent(static_cast<ALCcontext*>(soundEngine_->openALContext()));
}

void CDAudioManager::badAlContextHandler() {
    // A bad-context notice during an interruption with no current context is treated as the end of
    // that interruption.
    if (interrupted_ && !alcGetCurrentContext()) audioSessionResumed();
}

}  // namespace audio
