/*
 * A lazily made singleton that owns at most one SDL accelerometer: setting a delegate opens it,
 * and clearing the delegate closes it. pollSensor reads the sensor, converts the sample to g and
 * feeds didAccelerate. didAccelerate remaps the axes for the interface orientation and hands the
 * delegate a pointer to the stored sample.
 */
#include "AccelerometerDispatcher.h"

#include "CCLog.h"

#include <SDL.h>

namespace engine {

namespace {

AccelerometerDispatcher* sharedDispatcher = nullptr;

}  // namespace

AccelerometerDispatcher* AccelerometerDispatcher::sharedAccelerometerDispather() {
    if (!sharedDispatcher)
        sharedDispatcher = new AccelerometerDispatcher();
    return sharedDispatcher;
}

void AccelerometerDispatcher::purge() {
    delete sharedDispatcher;
    sharedDispatcher = nullptr;
}

// Closes the SDL sensor, so purge leaves no device open.
AccelerometerDispatcher::~AccelerometerDispatcher() {
    closeSensor();
    m_pDelegate = nullptr;
}

void AccelerometerDispatcher::addDelegate(CCAccelerometerDelegate* delegate) {
    m_pDelegate = delegate;
    if (delegate)
        openSensor();
    else
        closeSensor();
}

void AccelerometerDispatcher::didAccelerate(double x, double y, double z, double timestamp) {
    if (!m_pDelegate)
        return;
    m_acceleration.x = x;
    m_acceleration.y = y;
    m_acceleration.z = z;
    m_acceleration.timestamp = timestamp;
    // Example in landscape right: the device sample (x 0.5, y 0.2) reaches the delegate as (-0.2,
    // 0.5); z is never remapped.
    switch (m_eOrientation) {
    case kOrientationPortraitUpsideDown:
        // A half turn negates both axes.
        m_acceleration.x = -x;
        m_acceleration.y = -y;
        break;
    case kOrientationLandscapeRight:
        m_acceleration.x = -y;
        m_acceleration.y = x;
        break;
    case kOrientationLandscapeLeft:
        m_acceleration.x = y;
        m_acceleration.y = -x;
        break;
    case kOrientationPortrait:
        break;
    }
    m_pDelegate->didAccelerate(&m_acceleration);
}

void AccelerometerDispatcher::openSensor() {
    if (m_pSensor)
        return;
    // The sensor subsystem is started only when it is not already running; a failed start leaves
    // m_pSensor null, so hasSensor stays false.
    if (!(SDL_WasInit(SDL_INIT_SENSOR) & SDL_INIT_SENSOR) && SDL_InitSubSystem(SDL_INIT_SENSOR) != 0)
        return;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        // Only the first accelerometer is tried; if opening it fails, no other device is looked
        // at.
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
            m_pSensor = SDL_SensorOpen(i);
            if (m_pSensor)
                CCLog("accelerometer: using sensor %s", SDL_SensorGetDeviceName(i));
            return;
        }
    }
}

void AccelerometerDispatcher::closeSensor() {
    if (!m_pSensor)
        return;
    SDL_SensorClose(static_cast<SDL_Sensor*>(m_pSensor));
    m_pSensor = nullptr;
}

void AccelerometerDispatcher::pollSensor() {
    if (!m_pSensor || !m_pDelegate)
        return;
    SDL_SensorUpdate();
    float data[3] = {};
    if (SDL_SensorGetData(static_cast<SDL_Sensor*>(m_pSensor), data, 3) != 0)
        return;
    // SDL gives m/s^2; the device reports in g, pointing the other way.
    const double g = SDL_STANDARD_GRAVITY;
    // E.g. data[2] = -9.80665 (SDL_STANDARD_GRAVITY) gives z = 1; SDL_GetTicks milliseconds become
    // seconds.
    didAccelerate(-data[0] / g, -data[1] / g, -data[2] / g, SDL_GetTicks() / 1000.0);
}

}  // namespace engine
