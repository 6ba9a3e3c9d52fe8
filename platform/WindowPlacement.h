#pragma once
// Where a game's picture goes on a desktop: the window it opens in, as large as fits the display's
// usable area with the window manager's frame, and the picture's place in a window of any size,
// letterboxed (bars, never stretched). Plain arithmetic, so tests need no display.

namespace platform {

// A rectangle with its origin at the top left (screen or window coordinates).
struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The window manager's decoration around a window's client area.
struct FrameBorders {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// The picture's rectangle in an area of the given size: the picture's aspect ratio, as large as
// fits, centred. An empty picture or area fills the area.
ScreenRect letterbox(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight);

// The client area of a window that shows the picture whole: the picture's own size where that fits
// `usable` with `frame` around it, else the largest size of its aspect ratio that does; centred in
// the usable area with its frame. An empty usable area (a display that does not say) leaves the
// picture's own size.
ScreenRect fitWindow(int pictureWidth, int pictureHeight, const ScreenRect& usable, const FrameBorders& frame);

}  // namespace platform
