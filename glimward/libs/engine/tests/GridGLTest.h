#pragma once
// A director over a 480 x 320 landscape window (orientation 3) for grid tests, and a scene that
// tells left from right and up from down: red left half, blue right half, a green top-left quarter.
#include <GLES/gl.h>

#include <array>

#include "platform/CCDirectorIOS.h"
#include "grids/CCGrid3D.h"
#include "nodes/CCLayer.h"
#include "nodes/CCScene.h"
#include "grids/CCTiledGrid3D.h"
#include "DirectorGL.h"

namespace glimward::test {

class GridGLTest : public DirectorGLTest {
protected:
    // False when no ES 1.1 window can be had.
    bool startLandscape(int scale) {
        if (!startDirector(320, 480, scale, true)) return false;
        director_->setDeviceOrientation(kCCDeviceOrientationLandscapeLeft);
        return true;
    }

    static CCScene* quarterScene() {
        CCScene* scene = CCScene::node();
        scene->addChild(CCLayerColor::layerWithColor(ccc4(255, 0, 0, 255), 240, 320), 0, -1);
        CCLayerColor* right = CCLayerColor::layerWithColor(ccc4(0, 0, 255, 255), 240, 320);
        right->setPosition(CGPoint{240, 0});
        scene->addChild(right, 0, -1);
        CCLayerColor* top = CCLayerColor::layerWithColor(ccc4(0, 255, 0, 255), 240, 160);
        top->setPosition(CGPoint{0, 160});
        scene->addChild(top, 1, -1);
        return scene;
    }

    // The colour the window shows at a landscape point (points from the top left).
    platform::Rgba shown(float x, float y) {
        const int s = static_cast<int>(__ccContentScaleFactor);
        return gl_->pixel(static_cast<int>(x) * s, static_cast<int>(y) * s);
    }

    static std::array<float, 16> projectionMatrix() {
        std::array<float, 16> m{};
        glGetFloatv(GL_PROJECTION_MATRIX, m.data());
        return m;
    }

    static CCGrid3D* meshOf(CCNode* node) { return dynamic_cast<CCGrid3D*>(node->grid()); }
    static CCTiledGrid3D* tilesOf(CCNode* node) { return dynamic_cast<CCTiledGrid3D*>(node->grid()); }
};

constexpr platform::Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

inline bool sameVertex(ccVertex3F a, ccVertex3F b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool sameQuad(const ccQuad3& a, const ccQuad3& b) {
    return sameVertex(a.bl, b.bl) && sameVertex(a.br, b.br) && sameVertex(a.tl, b.tl) && sameVertex(a.tr, b.tr);
}

}  // namespace glimward::test
