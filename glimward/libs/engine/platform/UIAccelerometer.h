#pragma once
// The device's accelerometer: its one delegate hears each reading. No sensor is read on this
// platform, so only didAccelerate (as the device would call it) delivers readings.
namespace glimward {

class UIAccelerometer;

// One reading, in g along the device's axes, and when it was taken (seconds).
struct UIAcceleration {
    double x = 0;
    double y = 0;
    double z = 0;
    double timestamp = 0;
};

class UIAccelerometerDelegate {
public:
    virtual ~UIAccelerometerDelegate() = default;
    // A reading; ignored unless overridden.
    virtual void accelerometer(UIAccelerometer*, UIAcceleration*) {}
};

class UIAccelerometer {
public:
    static UIAccelerometer* sharedAccelerometer();

    // Not retained; null stops the readings.
    UIAccelerometerDelegate* delegate() const { return delegate_; }
    void setDelegate(UIAccelerometerDelegate* delegate) { delegate_ = delegate; }
    // Hands a reading to the delegate; nothing happens without one.
    void didAccelerate(const UIAcceleration& reading);

private:
    UIAccelerometerDelegate* delegate_ = nullptr;
    UIAcceleration acceleration_;
};

}  // namespace glimward
