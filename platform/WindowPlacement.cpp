/*
 * Fits a picture into a rectangle without stretching it. letterbox finds the largest rectangle of
 * the picture's aspect ratio that fits an area and centres it. fitWindow calls letterbox with an
 * area capped at the picture's own size, so the window never grows past the picture. It then
 * centres that window in the usable screen area, less the frame borders.
 */
#include "WindowPlacement.h"

#include <algorithm>

namespace platform {

ScreenRect letterbox(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight) {
    areaWidth = std::max(areaWidth, 0);
    areaHeight = std::max(areaHeight, 0);
    if (pictureWidth <= 0 || pictureHeight <= 0 || areaWidth == 0 || areaHeight == 0)
        return ScreenRect{0, 0, areaWidth, areaHeight};
    const long long pw = pictureWidth, ph = pictureHeight, aw = areaWidth, ah = areaHeight;
    long long width = aw, height = ah;
    // Cross-multiplied, so a picture of the area's own ratio fills it exactly.
    if (aw * ph <= ah * pw)
        height = std::max(1LL, (aw * ph + pw / 2) / pw);
    else
        width = std::max(1LL, (ah * pw + ph / 2) / ph);
    return ScreenRect{static_cast<int>((aw - width) / 2), static_cast<int>((ah - height) / 2), static_cast<int>(width),
                      static_cast<int>(height)};
}

ScreenRect fitWindow(int pictureWidth, int pictureHeight, const ScreenRect& usable, const FrameBorders& frame) {
    if (usable.width <= 0 || usable.height <= 0) return ScreenRect{usable.x, usable.y, pictureWidth, pictureHeight};
    const int roomWidth = std::max(1, usable.width - frame.left - frame.right);
    const int roomHeight = std::max(1, usable.height - frame.top - frame.bottom);
    // The max(..., 1) keeps a zero or negative picture side from making the area zero. With a zero
    // area, letterbox would return the whole area.
    ScreenRect window = letterbox(pictureWidth, pictureHeight, std::min(roomWidth, std::max(pictureWidth, 1)),
                                  std::min(roomHeight, std::max(pictureHeight, 1)));
    window.x = usable.x + frame.left + (roomWidth - window.width) / 2;
    window.y = usable.y + frame.top + (roomHeight - window.height) / 2;
    return window;
}

}  // namespace platform
