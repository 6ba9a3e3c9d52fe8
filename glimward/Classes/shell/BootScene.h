#pragma once
// The scene shown from launch until the loader thread has set the managers up: the splash picture
// with a bare spinner below it; then the title menu, at once.
#include "nodes/CCLayer.h"
#include "nodes/CCScene.h"

namespace glimward {

class BootLayer : public CCLayer {
public:
    static BootLayer* node();
    ~BootLayer() override;
    bool init() override;

    // Every frame until start-up is done; it stops itself before it moves on, so it leaves once.
    void checkLoaded(float dt);
    void loadingFinished();
};

class BootScene : public CCScene {
public:
    static BootScene* node();
    bool init() override;
    BootLayer* layer() const { return layer_; }

private:
    BootLayer* layer_ = nullptr;
};

}  // namespace glimward
