/*
 * Shows one line of text, then replaces itself with the title menu when the scheduled timer fires
 * or the back key is pressed; ended_ makes onEnd act only once.
 */
#include "AboutScene.h"

#include "AppDelegate.h"
#include "director/CCDirector.h"
#include "labels/CCLabelTTF.h"
#include "MenuScene.h"
#include "base/ccCreate.h"

namespace glimward {

AboutScene* AboutScene::node() {
    auto* scene = new AboutScene();
    return ccAutoreleased(scene, scene->init());
}

bool AboutScene::init() {
    if (!CCScene::init()) return false;
    if (CCLabelTTF* text = CCLabelTTF::labelWithString("Achievement: View achievements page. Gratz", "Arial", 20)) {
        text->setPosition(CGPoint{240, 160});
        addChild(text);
    }
    schedule(&AboutScene::onEnd, kShowSeconds);
    return true;
}

void AboutScene::onEnter() {
    CCScene::onEnter();
    // Pushed on enter and popped on exit under this, so the back key reaches the scene only while
    // it is shown.
    AppDelegate::get()->backKeys().push(this, [this] { onEnd(0); });
}

void AboutScene::onExit() {
    AppDelegate::get()->backKeys().pop(this);
    CCScene::onExit();
}

void AboutScene::onEnd(float dt) {
    if (ended_) return;
    ended_ = true;
    unscheduleAllSelectors();
    if (CCScene* menu = MenuScene::scene()) CCDirector::sharedDirector()->replaceScene(menu);
}

}  // namespace glimward
