/*
 * Creates scene nodes sized to the window and passes layout requests on to their children.
 */
#include "nodes/CCScene.h"

#include "director/CCDirector.h"
#include "platform/EAGLView.h"
#include "base/ccCreate.h"
#include "director/ccDirectorServices.h"

namespace glimward {

CCScene* CCScene::node() {
    auto* scene = new CCScene();
    return ccAutoreleased(scene, scene->init());
}

// Anchored at the centre but not offset by it, the scene's origin sits at the window's origin.
// Without director services the size is zero.
bool CCScene::init() {
    if (!CCNode::init()) return false;
    setIsRelativeAnchorPoint(false);
    setAnchorPoint(CGPoint{0.5f, 0.5f});
    const ccDirectorServices* director = ccGetDirectorServices();
    setContentSize(director ? director->winSize() : CGSize{0, 0});
    return true;
}

// Without a director or a GL view, the size stays as it was; the children are told either way.
void CCScene::setNeedsLayout() {
    CCDirector* director = CCDirector::existingDirector();
    if (director && director->openGLView()) setContentSize(director->openGLView()->bounds().size);
    if (CCArray* kids = children())
        for (NSObject* child : *kids) static_cast<CCNode*>(child)->setNeedsLayout();
}

}  // namespace glimward
