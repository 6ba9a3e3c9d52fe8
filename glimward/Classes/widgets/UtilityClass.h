#pragma once
// The widget kit's shared helper: draws an outline around a system-font label.
#include "nodes/CCNode.h"
#include "base/ccTypes.h"

namespace glimward {

class CCLabelTTF;
class CCRenderTexture;

class UtilityClass : public CCNode {
public:
    static constexpr int kStrokeSteps = 24;

    // Made on first use, kept to the end of the process.
    static UtilityClass* sharedState();

    // Autoreleased: a render texture holding the label drawn 24 times around a circle of the
    // outline width in the colour, placed in the label's parent space centred behind it. The
    // label's position, colour, visibility and blending are left as they were; null when the
    // label has no texture or the render texture cannot be made.
    static CCRenderTexture* createStroke(CCLabelTTF* label, float size, ccColor3B color);
};

}  // namespace glimward
