/*
 * Routes the character page's init through the kind init, keeping the parent.
 */
#include "PauseLayerTabTwo.h"

namespace glimward {

bool PauseLayerTabTwo::initTabWithParent(CCNode* parent) {
    return initKindWithParent(parent);
}

}  // namespace glimward
