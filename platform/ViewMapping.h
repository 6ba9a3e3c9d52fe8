#pragma once
// How the GL surface is shown in the window, and how window points turn back into view points.
// The surface and the view are portrait; a landscape window shows them turned by 90 degrees. A
// window of another shape than the picture shows it letterboxed (WindowPlacement.h).
#include "Image.h"
#include "WindowPlacement.h"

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

    // Window point (origin top left) to view point (origin top left of the portrait view), through
    // the letterbox: a point on a bar lies outside the view.
    ViewPoint windowToView(float windowX, float windowY) const;
    // Window position given as fractions of the window size (finger events).
    ViewPoint normalizedToView(float fx, float fy) const;

    SurfaceRotation rotation() const { return rotation_; }

    // The window's picture made from the surface's (both top row first).
    static void presentImage(const Image& surface, SurfaceRotation rotation, Image& window);

private:
    // A point of the picture as fractions of its width and height, top left first.
    ViewPoint pictureToView(float u, float v) const;

    float viewWidth_ = 0.0f, viewHeight_ = 0.0f;
    int windowWidth_ = 1, windowHeight_ = 1;
    ScreenRect picture_{0, 0, 1, 1};  // where the window shows the picture
    SurfaceRotation rotation_ = SurfaceRotation::None;
};

}  // namespace platform
