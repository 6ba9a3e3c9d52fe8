#pragma once
// The platform side of the accelerometer: takes device samples, turns them to match the
// interface orientation and passes them to the one engine delegate. A desktop has an
// accelerometer only when SDL reports one; otherwise samples come only from didAccelerate.
namespace engine {

struct CCAcceleration {
    double x = 0;
    double y = 0;
    double z = 0;
    double timestamp = 0;
};

class CCAccelerometerDelegate {
public:
    virtual ~CCAccelerometerDelegate() = default;
    virtual void didAccelerate(CCAcceleration* acceleration) {}
};

// Interface orientations, as the platform numbers them.
enum AccelerometerOrientation {
    kOrientationPortrait = 1,
    kOrientationPortraitUpsideDown = 2,
    kOrientationLandscapeRight = 3,
    kOrientationLandscapeLeft = 4,
};

class AccelerometerDispatcher {
public:
    // The class message keeps its historical spelling.
    static AccelerometerDispatcher* sharedAccelerometerDispather();
    static void purge();

    AccelerometerDispatcher(const AccelerometerDispatcher&) = delete;
    AccelerometerDispatcher& operator=(const AccelerometerDispatcher&) = delete;
    ~AccelerometerDispatcher();

    // Stores the delegate (not retained); a device sensor, when there is one, reports only
    // while a delegate is set.
    void addDelegate(CCAccelerometerDelegate* delegate);
    // One device sample, in device axes; nothing happens without a delegate.
    void didAccelerate(double x, double y, double z, double timestamp);
    // Reads the device sensor, if one is open, and reports its latest sample.
    void pollSensor();

    CCAccelerometerDelegate* delegate_() const { return m_pDelegate; }
    void setDelegate_(CCAccelerometerDelegate* delegate) { m_pDelegate = delegate; }
    const CCAcceleration& acceleration_() const { return m_acceleration; }
    void setAcceleration_(const CCAcceleration& acceleration) { m_acceleration = acceleration; }

    AccelerometerOrientation orientation() const { return m_eOrientation; }
    void setOrientation(AccelerometerOrientation orientation) { m_eOrientation = orientation; }
    bool hasSensor() const { return m_pSensor != nullptr; }

private:
    AccelerometerDispatcher() = default;
    void openSensor();
    void closeSensor();

    CCAccelerometerDelegate* m_pDelegate = nullptr;
    CCAcceleration m_acceleration;
    AccelerometerOrientation m_eOrientation = kOrientationPortrait;
    void* m_pSensor = nullptr;
};

}  // namespace engine
