#pragma once
// The few points where an engine plugs into the audio library: where files are found, who hears
// the library's notifications, and the per-frame call that hands work back to the main thread.
#include <functional>
#include <string>

namespace audio {

// Maps a file name as the game gives it to a path on disk. The default returns the name unchanged.
using PathResolver = std::function<std::string(const std::string& name)>;
void setPathResolver(PathResolver resolver);
std::string resolvePath(const std::string& name);

// Notification names the library posts.
extern const char* const kCDN_BadAlContext;
extern const char* const kCDN_AsynchLoadComplete;
extern const char* const kCDN_AudioManagerInitialised;

// Observers receive every posted notification name on the posting thread. Keyed by owner so an
// object can remove its own observer.
using NotificationObserver = std::function<void(const std::string& name)>;
void addNotificationObserver(const void* owner, NotificationObserver observer);
void removeNotificationObservers(const void* owner);
void postNotification(const std::string& name);

// Queues work for the main thread; it runs inside the next tick(). Safe from any thread.
void runOnMainThread(std::function<void()> work);

// The engine calls this once per frame on the main thread: runs queued main-thread work
// (music "finished" notices, completed background loads). dt is the frame time in seconds.
void tick(float dt);

}  // namespace audio
