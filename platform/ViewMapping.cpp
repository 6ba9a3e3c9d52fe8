/*
 * Maps window positions back into the portrait view, and turns surface images for a rotated
 * window. The constructor letterboxes the picture inside the window once. windowToView then takes
 * a window point to fractions of that picture, and pictureToView undoes the rotation to give view
 * points.
 */
#include "ViewMapping.h"

#include <cstring>

namespace platform {

ViewMapping::ViewMapping(float viewWidth, float viewHeight, int windowWidth, int windowHeight,
                         SurfaceRotation rotation)
    : viewWidth_(viewWidth),
      viewHeight_(viewHeight),
      windowWidth_(windowWidth > 0 ? windowWidth : 1),
      windowHeight_(windowHeight > 0 ? windowHeight : 1),
      rotation_(rotation) {
    // The picture in the window's axes: a turned view shows its height across.
    const bool turned = rotation != SurfaceRotation::None;
    const int pictureWidth = static_cast<int>(turned ? viewHeight : viewWidth);
    const int pictureHeight = static_cast<int>(turned ? viewWidth : viewHeight);
    picture_ = letterbox(pictureWidth, pictureHeight, windowWidth_, windowHeight_);
}

ViewPoint ViewMapping::windowToView(float windowX, float windowY) const {
    return pictureToView((windowX - static_cast<float>(picture_.x)) / static_cast<float>(picture_.width),
                         (windowY - static_cast<float>(picture_.y)) / static_cast<float>(picture_.height));
}

ViewPoint ViewMapping::normalizedToView(float fx, float fy) const {
    return windowToView(fx * static_cast<float>(windowWidth_), fy * static_cast<float>(windowHeight_));
}

ViewPoint ViewMapping::pictureToView(float u, float v) const {
    switch (rotation_) {
        case SurfaceRotation::None: return {u * viewWidth_, v * viewHeight_};
        // Counter-clockwise: the window's left edge (u = 0) is the view's top (y = 0), and its top
        // edge (v = 0) is the view's right side (x = viewWidth).
        case SurfaceRotation::TopToLeft: return {(1.0f - v) * viewWidth_, u * viewHeight_};
        case SurfaceRotation::TopToRight: return {v * viewWidth_, (1.0f - u) * viewHeight_};
    }
    return {};
}

void ViewMapping::presentImage(const Image& surface, SurfaceRotation rotation, Image& window) {
    if (rotation == SurfaceRotation::None) {
        window = surface;
        return;
    }
    const int sw = surface.width, sh = surface.height;
    // A turned picture swaps width and height, so a 320x480 surface gives a 480x320 window image.
    window.resize(sh, sw);
    for (int row = 0; row < window.height; ++row) {
        for (int col = 0; col < window.width; ++col) {
            // For TopToLeft, window row r reads surface column sw-1-r, so the surface's right
            // column becomes the top row. TopToRight reads column r, starting from the surface's
            // bottom row.
            int sx = rotation == SurfaceRotation::TopToLeft ? sw - 1 - row : row;
            int sy = rotation == SurfaceRotation::TopToLeft ? col : sh - 1 - col;
            std::memcpy(window.pixel(col, row), surface.pixel(sx, sy), 4);
        }
    }
}

}  // namespace platform
