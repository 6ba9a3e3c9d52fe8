/*
 * Implements the scene-graph node. Construction takes and retains the shared scheduler and action
 * manager. Children sit in an array that is sorted lazily by zOrder and then by arrival number.
 * Enter, exit and cleanup recurse through the tree and resume, pause or stop each node's timers
 * and actions. A visit pushes the matrix stack, applies the cached node-to-parent transform (plus
 * grid or camera), then draws children with negative zOrder, the node itself, and the remaining
 * children. The transform setters mark both the transform and its inverse dirty so they are
 * rebuilt on demand.
 */
#include "CCNode.h"

#include <cmath>

#include "CCActionManager.h"
#include "CCAction.h"
#include "CCCamera.h"
#include "CCDirector.h"
#include "CCGridBase.h"
#include "CCTouch.h"
#include "CCEngineServices.h"
#include "CCGLProgram.h"
#include "CCMacros.h"
#include "CCMatrixStack.h"
#include "CCScheduler.h"
#include "TransformUtils.h"

namespace engine {

namespace {

// Every addChild and reorderChild hands out the next number; 0 means "visited since".
unsigned int globalOrderOfArrival = 1;

constexpr float kDegreesToRadians = 0.01745329238f;

// Reads the array's storage directly, so callers must keep the index below count.
CCNode* childAt(CCArray* children, unsigned int index) {
    return static_cast<CCNode*>(children->data->arr[index]);
}

}  // namespace

// Each node holds its own reference to both services, so purging them does not free what live
// nodes still use.
CCNode::CCNode() {
    m_pActionManager = CCEngineServices::sharedActionManager();
    m_pActionManager->retain();
    m_pScheduler = CCEngineServices::sharedScheduler();
    m_pScheduler->retain();
}

CCNode::~CCNode() {
    CC_SAFE_RELEASE(m_pActionManager);
    CC_SAFE_RELEASE(m_pScheduler);
    CC_SAFE_RELEASE(m_pCamera);
    CC_SAFE_RELEASE(m_pGrid);
    CC_SAFE_RELEASE(m_pShaderProgram);
    CC_SAFE_RELEASE(m_pUserObject);
    // Each child's parent link is cleared before the array is released, so no child is left
    // pointing at this node.
    if (m_pChildren) {
        CCObject* child = nullptr;
        CCARRAY_FOREACH(m_pChildren, child) {
            static_cast<CCNode*>(child)->setParent(nullptr);
        }
    }
    CC_SAFE_RELEASE(m_pChildren);
}

// Unlike the layer factories, there is no init step here that could fail.
CCNode* CCNode::create() {
    CCNode* node = new CCNode();
    node->autorelease();
    return node;
}

// ---------------------------------------------------------------- properties

void CCNode::setRotation(float rotation) {
    m_fRotation = rotation;
    markTransformDirty();
}

void CCNode::setScaleX(float scaleX) {
    m_fScaleX = scaleX;
    markTransformDirty();
}

void CCNode::setScaleY(float scaleY) {
    m_fScaleY = scaleY;
    markTransformDirty();
}

// Sets both axes, while getScale reports only the X scale.
void CCNode::setScale(float scale) {
    m_fScaleX = m_fScaleY = scale;
    markTransformDirty();
}

void CCNode::setPosition(const CCPoint& position) {
    m_obPosition = position;
    markTransformDirty();
}

void CCNode::setPosition(float x, float y) {
    setPosition(CCPoint(x, y));
}

void CCNode::setSkewX(float skewX) {
    m_fSkewX = skewX;
    markTransformDirty();
}

void CCNode::setSkewY(float skewY) {
    m_fSkewY = skewY;
    markTransformDirty();
}

// Created lazily and owned through the reference from new, which the destructor releases; until it
// exists, transform skips the camera step.
CCCamera* CCNode::getCamera() {
    if (!m_pCamera)
        m_pCamera = new CCCamera();
    return m_pCamera;
}

// Recomputes the anchor in points from the current size. For example, (0.5, 0.5) on a 200 by 100
// node gives (100, 50).
void CCNode::setAnchorPoint(const CCPoint& point) {
    if (point.equals(m_obAnchorPoint))
        return;
    m_obAnchorPoint = point;
    m_obAnchorPointInPoints = CCPoint(m_obContentSize.width * point.x, m_obContentSize.height * point.y);
    markTransformDirty();
}

// Keeps the anchor in points in step as the same anchor fraction times the new size.
void CCNode::setContentSize(const CCSize& size) {
    if (size.equals(m_obContentSize))
        return;
    m_obContentSize = size;
    m_obAnchorPointInPoints = CCPoint(size.width * m_obAnchorPoint.x, size.height * m_obAnchorPoint.y);
    markTransformDirty();
}

void CCNode::ignoreAnchorPointForPosition(bool ignore) {
    if (ignore == m_bIgnoreAnchorPointForPosition)
        return;
    m_bIgnoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

// The early return for the same object means the retain-before-release sequence only ever runs for
// a different one.
void CCNode::setUserObject(CCObject* object) {
    if (object == m_pUserObject)
        return;
    CC_SAFE_RETAIN(object);
    CC_SAFE_RELEASE(m_pUserObject);
    m_pUserObject = object;
}

void CCNode::setShaderProgram(CCGLProgram* program) {
    if (program == m_pShaderProgram)
        return;
    CC_SAFE_RETAIN(program);
    CC_SAFE_RELEASE(m_pShaderProgram);
    m_pShaderProgram = program;
}

// This node's actions are removed from the old manager and are not carried over to the new one.
void CCNode::setActionManager(CCActionManager* manager) {
    if (manager == m_pActionManager)
        return;
    if (m_pActionManager)
        m_pActionManager->removeAllActionsFromTarget(this);
    CC_SAFE_RETAIN(manager);
    CC_SAFE_RELEASE(m_pActionManager);
    m_pActionManager = manager;
}

// This node's selectors and update are unscheduled in the old scheduler and are not moved to the
// new one.
void CCNode::setScheduler(CCScheduler* scheduler) {
    if (scheduler == m_pScheduler)
        return;
    if (m_pScheduler)
        m_pScheduler->unscheduleAllSelectorsForTarget(this);
    CC_SAFE_RETAIN(scheduler);
    CC_SAFE_RELEASE(m_pScheduler);
    m_pScheduler = scheduler;
}

// The handler is only stored, replacing any earlier one; 0 stands for none.
void CCNode::registerScriptHandler(int handler) {
    unregisterScriptHandler();
    m_nScriptHandler = handler;
}

void CCNode::unregisterScriptHandler() {
    m_nScriptHandler = 0;
}

void CCNode::updateTween(float value, const char* key) {
    CCLog("Tween called %f %s", value, key ? key : "");
}

// ---------------------------------------------------------------- children

unsigned int CCNode::getChildrenCount() const {
    // Zero until the first addChild creates the array.
    return m_pChildren ? m_pChildren->count() : 0;
}

// Returns the first match in the current array order, so with duplicate tags the child that sorts
// or was added first wins.
CCNode* CCNode::getChildByTag(int tag) {
    CCObject* child = nullptr;
    CCARRAY_FOREACH(m_pChildren, child) {
        if (static_cast<CCNode*>(child)->m_nTag == tag)
            return static_cast<CCNode*>(child);
    }
    return nullptr;
}

// A null child is passed on to the three-argument form, which logs it and ignores it.
void CCNode::addChild(CCNode* child) {
    if (child)
        addChild(child, child->m_nZOrder, child->m_nTag);
    else
        addChild(child, 0, -1);
}

void CCNode::addChild(CCNode* child, int zOrder) {
    addChild(child, zOrder, child ? child->m_nTag : -1);
}

void CCNode::addChild(CCNode* child, int zOrder, int tag) {
    // A child that already has a parent is refused rather than moved, so it must be removed from
    // its old parent first.
    if (!child || child->m_pParent) {
        CCLog("CCNode::addChild: %s child ignored", child ? "an already parented" : "a null");
        return;
    }
    // The array is created on the first add, with room for four children.
    if (!m_pChildren) {
        m_pChildren = new CCArray();
        m_pChildren->initWithCapacity(4);
    }
    // The sort runs lazily at the next visit.
    m_bReorderChildDirty = true;
    m_pChildren->addObject(child);
    child->m_nZOrder = zOrder;
    child->setTag(tag);
    child->setParent(this);
    // The arrival number breaks zOrder ties, so children with equal zOrder draw in the order they
    // were added or reordered.
    child->setOrderOfArrival(globalOrderOfArrival++);
    // A child added to a running node is entered at once, including the transition-finished step.
    if (m_bRunning) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void CCNode::reorderChild(CCNode* child, int zOrder) {
    if (!child)
        return;
    m_bReorderChildDirty = true;
    // A fresh arrival number puts the reordered child last among siblings with the same zOrder.
    child->setOrderOfArrival(globalOrderOfArrival++);
    child->m_nZOrder = zOrder;
}

void CCNode::sortAllChildren() {
    if (!m_bReorderChildDirty || !m_pChildren)
        return;
    CCObject** items = m_pChildren->data->arr;
    const unsigned int count = m_pChildren->count();
    // Insertion sort in place: each child moves left past any sibling with a greater zOrder, or
    // with an equal zOrder and a later arrival, so full ties keep their order. For example,
    // zOrders [2, -1, 0] become [-1, 0, 2].
    for (unsigned int i = 1; i < count; ++i) {
        CCNode* moving = static_cast<CCNode*>(items[i]);
        int j = static_cast<int>(i) - 1;
        while (j >= 0) {
            CCNode* before = static_cast<CCNode*>(items[j]);
            const bool after = moving->m_nZOrder < before->m_nZOrder ||
                               (moving->m_nZOrder == before->m_nZOrder &&
                                moving->m_uOrderOfArrival < before->m_uOrderOfArrival);
            if (!after)
                break;
            items[j + 1] = items[j];
            --j;
        }
        items[j + 1] = moving;
    }
    m_bReorderChildDirty = false;
}

// Exit callbacks run only while this node is running. Cleanup stops the whole subtree's actions
// and timers. The array entry is left for the caller to remove.
void CCNode::detachChild(CCNode* child, bool doCleanup) {
    if (m_bRunning) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (doCleanup)
        child->cleanup();
    child->setParent(nullptr);
}

void CCNode::removeChild(CCNode* child, bool doCleanup) {
    // A null child, or one that is not a child of this node, is ignored.
    if (!m_pChildren || !child || !m_pChildren->containsObject(child))
        return;
    // Held across the exit callbacks, which may drop other references to it.
    child->retain();
    detachChild(child, doCleanup);
    m_pChildren->removeObject(child);
    child->release();
}

// Every child is detached first, and the array is then emptied in one step, so it never changes
// during the iteration.
void CCNode::removeAllChildrenWithCleanup(bool doCleanup) {
    if (!m_pChildren || m_pChildren->count() == 0)
        return;
    CCObject* child = nullptr;
    CCARRAY_FOREACH(m_pChildren, child) {
        detachChild(static_cast<CCNode*>(child), doCleanup);
    }
    m_pChildren->removeAllObjects();
}

void CCNode::removeChildByTag(int tag, bool doCleanup) {
    if (CCNode* child = getChildByTag(tag))
        removeChild(child, doCleanup);
}

// Does nothing on a node without a parent.
void CCNode::removeFromParentAndCleanup(bool doCleanup) {
    if (m_pParent)
        m_pParent->removeChild(this, doCleanup);
}

// ---------------------------------------------------------------- lifecycle

void CCNode::onEnter() {
    // Children enter first; then this node's timers and actions resume and it is marked running.
    CCObject* child = nullptr;
    CCARRAY_FOREACH(m_pChildren, child) {
        static_cast<CCNode*>(child)->onEnter();
    }
    resumeSchedulerAndActions();
    m_bRunning = true;
}

void CCNode::onEnterTransitionDidFinish() {
    CCObject* child = nullptr;
    CCARRAY_FOREACH(m_pChildren, child) {
        static_cast<CCNode*>(child)->onEnterTransitionDidFinish();
    }
}

void CCNode::onExitTransitionDidStart() {
    CCObject* child = nullptr;
    CCARRAY_FOREACH(m_pChildren, child) {
        static_cast<CCNode*>(child)->onExitTransitionDidStart();
    }
}

// Runs in the reverse order of onEnter: this node pauses and stops running before its children
// exit.
void CCNode::onExit() {
    pauseSchedulerAndActions();
    m_bRunning = false;
    CCObject* child = nullptr;
    CCARRAY_FOREACH(m_pChildren, child) {
        static_cast<CCNode*>(child)->onExit();
    }
}

// Stops actions and timers depth-first without touching running state or parent links.
void CCNode::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    CCObject* child = nullptr;
    CCARRAY_FOREACH(m_pChildren, child) {
        static_cast<CCNode*>(child)->cleanup();
    }
}

// ---------------------------------------------------------------- actions and timers

CCAction* CCNode::runAction(CCAction* action) {
    if (!action) {
        CCLog("CCNode::runAction: null action ignored");
        return nullptr;
    }
    m_pActionManager->addAction(action, this, !m_bRunning);
    // Returns the action it was given, so the call can be chained or the action stored.
    return action;
}

void CCNode::stopAllActions() {
    m_pActionManager->removeAllActionsFromTarget(this);
}

void CCNode::stopAction(CCAction* action) {
    m_pActionManager->removeAction(action);
}

void CCNode::stopActionByTag(int tag) {
    m_pActionManager->removeActionByTag(tag, this);
}

CCAction* CCNode::getActionByTag(int tag) {
    return m_pActionManager->getActionByTag(tag, this);
}

unsigned int CCNode::numberOfRunningActions() {
    return m_pActionManager->numberOfRunningActionsInTarget(this);
}

void CCNode::scheduleUpdateWithPriority(int priority) {
    // As with actions, the update is registered paused when the node is not running.
    m_pScheduler->scheduleUpdateForTarget(this, priority, !m_bRunning);
}

void CCNode::unscheduleUpdate() {
    m_pScheduler->unscheduleUpdateForTarget(this);
}

void CCNode::schedule(SEL_SCHEDULE selector) {
    schedule(selector, 0.0f);
}

void CCNode::schedule(SEL_SCHEDULE selector, float interval) {
    if (!selector)
        return;
    m_pScheduler->scheduleSelector(selector, this, interval, !m_bRunning);
}

void CCNode::unschedule(SEL_SCHEDULE selector) {
    if (!selector)
        return;
    m_pScheduler->unscheduleSelector(selector, this);
}

void CCNode::unscheduleAllSelectors() {
    m_pScheduler->unscheduleAllSelectorsForTarget(this);
}

// Affects only this node; onEnter and onExit provide the recursion over the tree.
void CCNode::resumeSchedulerAndActions() {
    m_pScheduler->resumeTarget(this);
    m_pActionManager->resumeTarget(this);
}

void CCNode::pauseSchedulerAndActions() {
    m_pScheduler->pauseTarget(this);
    m_pActionManager->pauseTarget(this);
}

// ---------------------------------------------------------------- drawing

void CCNode::visit() {
    // An invisible node skips its whole subtree, and its arrival number is not reset.
    if (!m_bVisible)
        return;
    // The push and pop bracket the visit so this node's transform reaches only its own subtree.
    matrixStackPush();
    const bool gridActive = beginGridDraw();
    transform();

    if (m_pChildren && m_pChildren->count() > 0) {
        // After sorting, negative zOrders form a prefix, and the first loop stops at the first
        // child with zOrder 0 or more. For example, zOrders [-2, -1, 0, 3] draw -2, -1, this node,
        // 0, 3.
        sortAllChildren();
        // Counts are reread each step: a draw may add or remove children.
        unsigned int i = 0;
        for (; i < m_pChildren->count(); ++i) {
            CCNode* child = childAt(m_pChildren, i);
            if (!child || child->m_nZOrder >= 0)
                break;
            child->visit();
        }
        draw();
        for (; i < m_pChildren->count(); ++i) {
            if (CCNode* child = childAt(m_pChildren, i))
                child->visit();
        }
    } else {
        draw();
    }

    // Once its parent re-sorts, this visited node sorts ahead of any sibling with the same zOrder
    // that was added or reordered since.
    m_uOrderOfArrival = 0;
    endGridDraw(gridActive);
    matrixStackPop();
}

bool CCNode::beginGridDraw() {
    if (!m_pGrid || !m_pGrid->isActive())
        return false;
    m_pGrid->beforeDraw();
    // The grid draws from an identity model-view, so the ancestors' transforms go on again first.
    transformAncestors();
    return true;
}

void CCNode::endGridDraw(bool gridActive) {
    // A draw may have taken the grid away.
    if (gridActive && m_pGrid)
        m_pGrid->afterDraw(this);
}

// There is no identity check: passing the current grid is harmless because the retain comes before
// the release.
void CCNode::setGrid(CCGridBase* grid) {
    CC_SAFE_RETAIN(grid);
    CC_SAFE_RELEASE(m_pGrid);
    m_pGrid = grid;
}

CCPoint CCNode::convertTouchToNodeSpace(CCTouch* touch) {
    // A null touch maps to the origin.
    if (!touch)
        return CCPoint(0, 0);
    return convertToNodeSpace(CCDirector::sharedDirector()->convertToGL(touch->getLocationInView()));
}

void CCNode::transform() {
    Mat4 transform4x4;
    const CCAffineTransform t = nodeToParentTransform();
    // The 2D affine transform is widened to a 4x4 matrix. Element 14 is the z translation, so
    // vertexZ moves the node in depth.
    CGAffineToGL(&t, transform4x4.mat);
    transform4x4.mat[14] = m_fVertexZ;
    matrixStackMultiply(&transform4x4);

    // The camera is skipped while an active grid wraps the node. Otherwise it is applied about the
    // anchor point by translating there and back.
    if (m_pCamera && !(m_pGrid && m_pGrid->isActive())) {
        const CCPoint& anchor = m_obAnchorPointInPoints;
        const bool translate = anchor.x != 0.0f || anchor.y != 0.0f;
        if (translate)
            matrixStackTranslate(anchor.x, anchor.y, 0.0f);
        m_pCamera->locate();
        if (translate)
            matrixStackTranslate(-anchor.x, -anchor.y, 0.0f);
    }
}

void CCNode::transformAncestors() {
    if (m_pParent) {
        // Recursing before transforming applies the transforms from the root down to the parent.
        m_pParent->transformAncestors();
        m_pParent->transform();
    }
}

CCAffineTransform CCNode::nodeToParentTransform() {
    // Cached; it is recomputed only after a setter has marked it dirty.
    if (!m_bTransformDirty)
        return m_sTransform;

    float x = m_obPosition.x;
    float y = m_obPosition.y;
    // Ignoring the anchor shifts the position by the anchor offset, so the position places the
    // node's origin rather than its anchor.
    if (m_bIgnoreAnchorPointForPosition) {
        x += m_obAnchorPointInPoints.x;
        y += m_obAnchorPointInPoints.y;
    }

    float c = 1.0f, s = 0.0f;
    if (m_fRotation != 0.0f) {
        // The minus sign turns positive angles clockwise on screen.
        s = sinf(m_fRotation * -kDegreesToRadians);
        c = cosf(m_fRotation * kDegreesToRadians);
    }

    const bool needsSkew = m_fSkewX != 0.0f || m_fSkewY != 0.0f;
    const float ax = m_obAnchorPointInPoints.x;
    const float ay = m_obAnchorPointInPoints.y;
    const bool hasAnchor = ax != 0.0f || ay != 0.0f;

    // Without skew the anchor offset folds into the translation.
    if (!needsSkew && hasAnchor) {
        // Folds minus the rotated, scaled anchor into the translation. For example, with no
        // rotation, scale 2 and anchor (10, 5), x drops by 20 and y by 10.
        x += s * ay * m_fScaleY - c * ax * m_fScaleX;
        y += -s * ax * m_fScaleX - c * ay * m_fScaleY;
    }

    m_sTransform = CCAffineTransformMake(c * m_fScaleX, s * m_fScaleX, -s * m_fScaleY, c * m_fScaleY, x, y);

    // With skew, the skew matrix is applied before rotation and scale, and the anchor is
    // subtracted afterwards as a translation in node space, because the fold above assumes no
    // skew.
    if (needsSkew) {
        const CCAffineTransform skew = CCAffineTransformMake(
            1.0f, tanf(m_fSkewY * kDegreesToRadians), tanf(m_fSkewX * kDegreesToRadians), 1.0f, 0.0f, 0.0f);
        m_sTransform = CCAffineTransformConcat(skew, m_sTransform);
        if (hasAnchor)
            m_sTransform = CCAffineTransformTranslate(m_sTransform, -ax, -ay);
    }

    m_bTransformDirty = false;
    return m_sTransform;
}

CCAffineTransform CCNode::parentToNodeTransform() {
    // The inverse has its own cache and dirty flag; the setters dirty both, but rebuilding the
    // forward transform clears only its own flag.
    if (m_bInverseDirty) {
        m_sInverse = CCAffineTransformInvert(nodeToParentTransform());
        m_bInverseDirty = false;
    }
    return m_sInverse;
}

CCAffineTransform CCNode::nodeToWorldTransform() {
    CCAffineTransform t = nodeToParentTransform();
    // Concatenated from the child up to the root. For example, a child at (10, 0) inside a parent
    // at (100, 0), both unrotated, unscaled and without anchor offset, maps its origin to (110,
    // 0).
    for (CCNode* p = m_pParent; p; p = p->getParent())
        t = CCAffineTransformConcat(t, p->nodeToParentTransform());
    return t;
}

CCAffineTransform CCNode::worldToNodeTransform() {
    // Not cached: each call walks the ancestors and inverts the result again.
    return CCAffineTransformInvert(nodeToWorldTransform());
}

CCPoint CCNode::convertToNodeSpace(const CCPoint& worldPoint) {
    return CCAffineTransformApplyToPoint(worldPoint, worldToNodeTransform());
}

CCPoint CCNode::convertToWorldSpace(const CCPoint& nodePoint) {
    return CCAffineTransformApplyToPoint(nodePoint, nodeToWorldTransform());
}

}  // namespace engine
