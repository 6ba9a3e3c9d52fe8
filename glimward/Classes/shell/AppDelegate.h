#pragma once
// The application's meeting point for the flags the shell's screens share. A stand-in with the
// flags the play world uses until the application delegate is built.
#include <atomic>
#include <string>

namespace glimward {

class AppDelegate {
public:
    static AppDelegate* get();

    // The level in play is paused; the play layer sets and clears it, the loading scene clears it.
    bool paused() const { return paused_; }
    void setPaused(bool paused) { paused_ = paused; }
    // A new level may be built; the play layer sets it when it goes.
    bool readyToLoad() const { return readyToLoad_; }
    void setReadyToLoad(bool ready) { readyToLoad_ = ready; }
    // The loading scene is the application's; until it exists the request is only logged.
    void runLoadingSceneWithoutFade(const std::string& levelName);

private:
    bool paused_ = false;
    std::atomic<bool> readyToLoad_{true};
};

}  // namespace glimward
