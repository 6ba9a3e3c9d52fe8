#pragma once
// The director's accelerometer front; delegates and samples come with the layers.

namespace engine {

class CCAccelerometer {
public:
    CCAccelerometer() = default;
    CCAccelerometer(const CCAccelerometer&) = delete;
    CCAccelerometer& operator=(const CCAccelerometer&) = delete;
};

}  // namespace engine
