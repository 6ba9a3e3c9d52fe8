/*
 * Keeps each delivered reading in the shared accelerometer, so the pointer its delegate receives
 * stays valid after the call.
 */
#include "platform/UIAccelerometer.h"

namespace glimward {

UIAccelerometer* UIAccelerometer::sharedAccelerometer() {
    static UIAccelerometer accelerometer;
    return &accelerometer;
}

void UIAccelerometer::didAccelerate(const UIAcceleration& reading) {
    if (!delegate_) return;
    acceleration_ = reading;
    delegate_->accelerometer(this, &acceleration_);
}

}  // namespace glimward
