#pragma once
// The running scene drawn on black and read back whole, so a test can look for where things stand
// on screen by their colours. The views of the GL tests have one pixel per window point.
#include "CCDirector.h"
#include "CCScene.h"
#include "ccGLStateCache.h"

#include <cstdint>
#include <vector>

class ScreenPixels {
public:
    struct Rgb {
        int r, g, b;
    };

    static ScreenPixels grab(engine::CCDirector* director) {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        director->getRunningScene()->visit();
        ScreenPixels screen;
        const engine::CCSize win = director->getWinSize();
        screen.width = static_cast<int>(win.width);
        screen.height = static_cast<int>(win.height);
        screen.bytes.resize(static_cast<std::size_t>(screen.width) * screen.height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, screen.width, screen.height, GL_RGBA, GL_UNSIGNED_BYTE, screen.bytes.data());
        return screen;
    }

    // (x, y) in window points with y up, as GL and node positions count them.
    Rgb at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return Rgb{0, 0, 0};
        const std::uint8_t* p = &bytes[(static_cast<std::size_t>(y) * width + x) * 4];
        return Rgb{p[0], p[1], p[2]};
    }

    int width = 0, height = 0;

private:
    std::vector<std::uint8_t> bytes;
};
