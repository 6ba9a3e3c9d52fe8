#include "AppLifecycle.h"

namespace platform {

bool AppLifecycle::deliver(const InputEvent& event, AppMoments& moments) {
    using Type = InputEvent::Type;
    switch (event.type) {
        case Type::FocusLost: resignActive(moments); return true;
        case Type::Minimised: enterBackground(moments); return true;
        case Type::FocusGained:
        case Type::Restored: returnToForeground(moments); return true;
        case Type::LowMemory: moments.applicationDidReceiveMemoryWarning(); return true;
        default: return false;
    }
}

void AppLifecycle::resignActive(AppMoments& moments) {
    if (!active_) return;
    active_ = false;
    moments.applicationWillResignActive();
}

void AppLifecycle::becomeActive(AppMoments& moments) {
    if (active_) return;
    active_ = true;
    moments.applicationDidBecomeActive();
}

void AppLifecycle::enterBackground(AppMoments& moments) {
    if (inBackground_) return;
    resignActive(moments);
    inBackground_ = true;
    moments.applicationDidEnterBackground();
}

void AppLifecycle::returnToForeground(AppMoments& moments) {
    if (inBackground_ || awayAtURL_) {
        inBackground_ = false;
        awayAtURL_ = false;
        moments.applicationWillEnterForeground();
    }
    becomeActive(moments);
}

}  // namespace platform
