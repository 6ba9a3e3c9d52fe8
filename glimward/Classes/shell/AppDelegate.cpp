#include "AppDelegate.h"

#include "platform/Log.h"

namespace glimward {

AppDelegate* AppDelegate::get() {
    static AppDelegate delegate;
    return &delegate;
}

void AppDelegate::runLoadingSceneWithoutFade(const std::string& levelName) {
    platform::logLine("AppDelegate: no loading scene yet for " + levelName);
}

}  // namespace glimward
