#pragma once
// Hands the back and menu keys to the layers that want them. For now it only receives the keys;
// registering delegates comes with the layers.
#include "CCObject.h"

namespace engine {

enum ccKeypadMSGType {
    kTypeBackClicked = 1,
    kTypeMenuClicked,
};

class CCKeypadDispatcher : public CCObject {
public:
    // True when a delegate took the key.
    bool dispatchKeypadMSG(ccKeypadMSGType type) { return false; }
};

}  // namespace engine
