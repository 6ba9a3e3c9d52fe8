#pragma once
// The director's accelerometer front: the one delegate it is given hears the device's
// acceleration through the shared AccelerometerDispatcher.
#include "AccelerometerDispatcher.h"

namespace engine {

class CCAccelerometer {
public:
    CCAccelerometer() = default;
    CCAccelerometer(const CCAccelerometer&) = delete;
    CCAccelerometer& operator=(const CCAccelerometer&) = delete;

    // Null stops the reports.
    void setDelegate(CCAccelerometerDelegate* delegate);
};

}  // namespace engine
