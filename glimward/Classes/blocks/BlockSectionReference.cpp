/*
 * Creates the section marker as a sprite with a fixed square texture rect, then runs the shared
 * block setup.
 */
#include "BlockSectionReference.h"

#include "base/ccCreate.h"

namespace glimward {

namespace {

constexpr float kMarkerSize = 57;

}  // namespace

BlockSectionReference* BlockSectionReference::createBlockSectionRefence() {
    auto* marker = new BlockSectionReference();
    return ccAutoreleased(marker, marker->initBlockSectionReference());
}

bool BlockSectionReference::initBlockSectionReference() {
    if (!init()) return false;
    // Gives the marker a 57-point square size even though it draws nothing.
    setTextureRect(CGRectMake(0, 0, kMarkerSize, kMarkerSize));
    baseBlockSetup();
    return true;
}

}  // namespace glimward
