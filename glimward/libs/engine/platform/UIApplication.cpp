#include "platform/UIApplication.h"

namespace glimward {

UIApplication* UIApplication::sharedApplication() {
    static UIApplication application;
    return &application;
}

// There is no bar to animate: the orientation is only kept.
void UIApplication::setStatusBarOrientation(int orientation, bool) { statusBarOrientation_ = orientation; }

}  // namespace glimward
