/*
 * Creates autoreleased scenes whose content size matches the director's window and whose anchor is
 * centred.
 */
#include "CCScene.h"

#include "ccCreate.h"
#include "ccDirectorServices.h"

namespace glimward {

CCScene* CCScene::node() {
    auto* scene = new CCScene();
    return ccAutoreleased(scene, scene->init());
}

bool CCScene::init() {
    if (!CCNode::init()) return false;
    setIsRelativeAnchorPoint(false);
    setAnchorPoint(CGPoint{0.5f, 0.5f});
    const ccDirectorServices* director = ccGetDirectorServices();
    // With no director services the scene gets a zero size instead of failing.
    setContentSize(director ? director->winSize() : CGSize{0, 0});
    return true;
}

}  // namespace glimward
