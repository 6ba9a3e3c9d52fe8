#include "PauseLayerTabTwo.h"

namespace glimward {

bool PauseLayerTabTwo::initTabWithParent(CCNode* parent) {
    if (!PauseLayerTab::initTabWithParent(parent)) return false;
    pParent_ = parent;
    setupTab();
    return true;
}

}  // namespace glimward
