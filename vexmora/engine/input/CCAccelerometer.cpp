/*
 * Forwards the delegate to the shared dispatcher, which opens or closes the sensor to match.
 */
#include "CCAccelerometer.h"

namespace engine {

void CCAccelerometer::setDelegate(CCAccelerometerDelegate* delegate) {
    AccelerometerDispatcher::sharedAccelerometerDispather()->addDelegate(delegate);
}

}  // namespace engine
