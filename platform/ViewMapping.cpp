#include "ViewMapping.h"

#include <cstring>

namespace platform {

ViewMapping::ViewMapping(float viewWidth, float viewHeight, int windowWidth, int windowHeight,
                         SurfaceRotation rotation)
    : viewWidth_(viewWidth),
      viewHeight_(viewHeight),
      windowWidth_(windowWidth > 0 ? windowWidth : 1),
      windowHeight_(windowHeight > 0 ? windowHeight : 1),
      rotation_(rotation) {}

ViewPoint ViewMapping::windowToView(float windowX, float windowY) const {
    return normalizedToView(windowX / static_cast<float>(windowWidth_), windowY / static_cast<float>(windowHeight_));
}

ViewPoint ViewMapping::normalizedToView(float u, float v) const {
    switch (rotation_) {
        case SurfaceRotation::None: return {u * viewWidth_, v * viewHeight_};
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
    window.resize(sh, sw);
    for (int row = 0; row < window.height; ++row) {
        for (int col = 0; col < window.width; ++col) {
            int sx = rotation == SurfaceRotation::TopToLeft ? sw - 1 - row : row;
            int sy = rotation == SurfaceRotation::TopToLeft ? col : sh - 1 - col;
            std::memcpy(window.pixel(col, row), surface.pixel(sx, sy), 4);
        }
    }
}

}  // namespace platform
