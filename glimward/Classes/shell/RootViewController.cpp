/*
 * Answers the platform's rotation requests by accepting only portrait, and turns the director's
 * rendering for a landscape request unless the app delegate forbids rotation.
 */
#include "RootViewController.h"

#include "AppDelegate.h"
#include "platform/CCDirectorIOS.h"

namespace glimward {

bool RootViewController::shouldAutorotateToInterfaceOrientation(int orientation) {
    if (!AppDelegate::get()->allowRotation()) return false;
    if (orientation == kLandscapeLeft || orientation == kLandscapeRight) {
        auto* director = static_cast<CCDirectorIOS*>(CCDirector::sharedDirector());
        director->setDeviceOrientation(orientation);
    }
    return orientation == kPortrait;
}

}  // namespace glimward
