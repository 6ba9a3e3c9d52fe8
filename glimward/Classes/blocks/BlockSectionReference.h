#pragma once
// An invisible marker that wakes its group when its own section comes into view (a group call
// without wake, so sleepers stay asleep) and lets the group pause once every member, the marker
// included, is ready to. It draws nothing and never joins a parent.
#include "BlockWithAction.h"

namespace glimward {

class BlockSectionReference : public BlockWithAction {
public:
    // Autoreleased.
    static BlockSectionReference* createBlockSectionRefence();
    bool initBlockSectionReference();

    void startAction() override {}
    void addToParent() override {}
};

}  // namespace glimward
