#pragma once
// A background picture as a block: shown while activated, hidden while not.
#include "Block.h"

namespace glimward {

class CCBGSprite : public Block {
public:
    void activateObject(int callType) override;
    void deactivateObject(int callType) override;
};

}  // namespace glimward
