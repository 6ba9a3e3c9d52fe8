/*
 * Init turns event dispatch on and cannot fail.
 */
#include "CCTouchDispatcher.h"

namespace engine {

bool CCTouchDispatcher::init() {
    m_bDispatchEvents = true;
    return true;
}

}  // namespace engine
