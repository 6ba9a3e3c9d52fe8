#pragma once
// How the GL surface is shown in the window, and how window points turn back into view points.
// The surface and the view are portrait; a landscape window shows them turned by 90 degrees.
#include "Image.h"

namespace platform {

enum class SurfaceRotation {
    None,        // the window shows the surface as it is
    TopToLeft,   // turned counter-clockwise: the surface's top edge is the window's left edge
    TopToRight,  // turned clockwise: the surface's top edge is the window's right edge
};

struct ViewPoint {
    float x = 0.0f;
    float y = 0.0f;
};

class ViewMapping {
public:
    ViewMapping() = default;
    // `viewWidth` x `viewHeight` is the portrait view in points; the window size is in window
    // coordinates (landscape when rotated).
    ViewMapping(float viewWidth, float viewHeight, int windowWidth, int windowHeight, SurfaceRotation rotation);

    // Window point (origin top left) to view point (origin top left of the portrait view).
    ViewPoint windowToView(float windowX, float windowY) const;
    // Window position given as fractions of the window size (finger events).
    ViewPoint normalizedToView(float fx, float fy) const;

    SurfaceRotation rotation() const { return rotation_; }

    // The window's picture made from the surface's (both top row first).
    static void presentImage(const Image& surface, SurfaceRotation rotation, Image& window);

private:
    float viewWidth_ = 0.0f, viewHeight_ = 0.0f;
    int windowWidth_ = 1, windowHeight_ = 1;
    SurfaceRotation rotation_ = SurfaceRotation::None;
};

}  // namespace platform
