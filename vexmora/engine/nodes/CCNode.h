#pragma once
// Base of everything drawn or placed in a scene: 2D transform properties, children in drawing
// order, tag, running state, and the node's links to the shared scheduler and action manager.
// Drawing touches only the matrix stack here, so a tree can be visited without a GL context.
#include "CCAffineTransform.h"
#include "CCArray.h"
#include "CCGeometry.h"
#include "CCObject.h"

namespace engine {

class CCAction;
class CCActionManager;
class CCGLProgram;
class CCCamera;
class CCGridBase;
class CCTouch;
class CCScheduler;

class CCNode : public CCObject {
public:
    CCNode();
    ~CCNode() override;
    static CCNode* create();

    virtual int getZOrder() { return m_nZOrder; }
    virtual float getVertexZ() { return m_fVertexZ; }
    virtual void setVertexZ(float vertexZ) { m_fVertexZ = vertexZ; }
    virtual float getRotation() { return m_fRotation; }
    virtual void setRotation(float rotation);
    virtual float getScaleX() { return m_fScaleX; }
    virtual void setScaleX(float scaleX);
    virtual float getScaleY() { return m_fScaleY; }
    virtual void setScaleY(float scaleY);
    virtual const CCPoint& getPosition() { return m_obPosition; }
    virtual void setPosition(const CCPoint& position);
    virtual float getSkewX() { return m_fSkewX; }
    virtual void setSkewX(float skewX);
    virtual float getSkewY() { return m_fSkewY; }
    virtual void setSkewY(float skewY);
    virtual CCArray* getChildren() { return m_pChildren; }
    // Created on first use.
    virtual CCCamera* getCamera();
    // When present and active, the grid wraps this node's drawing. Not virtual: game nodes name
    // accessors of their own boards getGrid too.
    CCGridBase* getGrid() { return m_pGrid; }
    void setGrid(CCGridBase* grid);
    virtual bool isVisible() { return m_bVisible; }
    virtual void setVisible(bool visible) { m_bVisible = visible; }
    virtual const CCPoint& getAnchorPoint() { return m_obAnchorPoint; }
    virtual void setAnchorPoint(const CCPoint& point);
    virtual const CCPoint& getAnchorPointInPoints() { return m_obAnchorPointInPoints; }
    virtual CCSize getContentSize() { return m_obContentSize; }
    virtual void setContentSize(const CCSize& size);
    virtual CCNode* getParent() { return m_pParent; }
    virtual void setParent(CCNode* parent) { m_pParent = parent; }
    virtual int getTag() { return m_nTag; }
    virtual void setTag(int tag) { m_nTag = tag; }
    virtual void* getUserData() { return m_pUserData; }
    virtual void setUserData(void* data) { m_pUserData = data; }
    virtual CCObject* getUserObject() { return m_pUserObject; }
    virtual void setUserObject(CCObject* object);
    // The program this node draws with, retained; drawing subclasses set theirs at init.
    virtual CCGLProgram* getShaderProgram() { return m_pShaderProgram; }
    virtual void setShaderProgram(CCGLProgram* program);
    virtual unsigned int getOrderOfArrival() { return m_uOrderOfArrival; }
    virtual void setOrderOfArrival(unsigned int order) { m_uOrderOfArrival = order; }
    virtual int getGLServerState() { return m_nGLServerState; }
    virtual void setGLServerState(int state) { m_nGLServerState = state; }
    virtual CCActionManager* getActionManager() { return m_pActionManager; }
    // Moving to another manager first removes this node's actions from the old one.
    virtual void setActionManager(CCActionManager* manager);
    virtual CCScheduler* getScheduler() { return m_pScheduler; }
    // Moving to another scheduler first unschedules everything of this node in the old one.
    virtual void setScheduler(CCScheduler* scheduler);

    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void onExitTransitionDidStart();

    virtual void registerScriptHandler(int handler);
    virtual void unregisterScriptHandler();

    // The one-argument form keeps the child's own zOrder and tag; the two-argument form its tag.
    virtual void addChild(CCNode* child);
    virtual void addChild(CCNode* child, int zOrder);
    virtual void addChild(CCNode* child, int zOrder, int tag);
    virtual void removeChild(CCNode* child, bool cleanup);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(CCNode* child, int zOrder);
    // Stable insertion sort by zOrder then arrival, only when the order is dirty.
    virtual void sortAllChildren();
    // Stops actions and timers of this node and its subtree.
    virtual void cleanup();

    virtual void draw() {}
    virtual void visit();

    virtual CCAffineTransform nodeToParentTransform();
    virtual CCAffineTransform parentToNodeTransform();
    virtual CCAffineTransform nodeToWorldTransform();
    virtual CCAffineTransform worldToNodeTransform();

    virtual void updateTween(float value, const char* key);

    float getScale() { return m_fScaleX; }
    void setScale(float scale);
    void setPosition(float x, float y);
    void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_bIgnoreAnchorPointForPosition; }
    bool isRunning() const { return m_bRunning; }
    int getScriptHandler() const { return m_nScriptHandler; }

    unsigned int getChildrenCount() const;
    CCNode* getChildByTag(int tag);
    void removeChildByTag(int tag, bool cleanup);
    void removeFromParentAndCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }

    // Added paused while this node is not running; starts when it enters.
    CCAction* runAction(CCAction* action);
    void stopAllActions();
    void stopAction(CCAction* action);
    void stopActionByTag(int tag);
    CCAction* getActionByTag(int tag);
    unsigned int numberOfRunningActions();

    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(SEL_SCHEDULE selector);
    void schedule(SEL_SCHEDULE selector, float interval);
    void unschedule(SEL_SCHEDULE selector);
    void unscheduleAllSelectors();
    void resumeSchedulerAndActions();
    void pauseSchedulerAndActions();

    // Multiplies this node's transform onto the model-view matrix.
    void transform();
    // Applies every ancestor's transform, root first.
    void transformAncestors();

    CCPoint convertToNodeSpace(const CCPoint& worldPoint);
    CCPoint convertToWorldSpace(const CCPoint& nodePoint);
    // The touch's view point, turned into GL coordinates by the director, then into this node's space.
    CCPoint convertTouchToNodeSpace(CCTouch* touch);

protected:
    void markTransformDirty() { m_bTransformDirty = m_bInverseDirty = true; }
    // With an active grid: its before-draw step and the ancestors' transforms; true when it is active.
    bool beginGridDraw();
    // The grid's after-draw step with this node, when beginGridDraw answered true.
    void endGridDraw(bool gridActive);
    void detachChild(CCNode* child, bool cleanup);

    int m_nZOrder = 0;
    float m_fVertexZ = 0.0f;
    float m_fRotation = 0.0f;
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
    CCPoint m_obPosition;
    float m_fSkewX = 0.0f;
    float m_fSkewY = 0.0f;
    CCArray* m_pChildren = nullptr;
    CCCamera* m_pCamera = nullptr;
    CCGridBase* m_pGrid = nullptr;
    bool m_bVisible = true;
    CCPoint m_obAnchorPoint;
    CCPoint m_obAnchorPointInPoints;
    CCSize m_obContentSize;
    bool m_bRunning = false;
    CCNode* m_pParent = nullptr;
    bool m_bIgnoreAnchorPointForPosition = false;
    int m_nTag = -1;
    void* m_pUserData = nullptr;
    CCObject* m_pUserObject = nullptr;
    CCGLProgram* m_pShaderProgram = nullptr;
    unsigned int m_uOrderOfArrival = 0;
    int m_nGLServerState = 8;
    CCActionManager* m_pActionManager = nullptr;
    CCScheduler* m_pScheduler = nullptr;
    CCAffineTransform m_sTransform{};
    CCAffineTransform m_sInverse{};
    bool m_bTransformDirty = true;
    bool m_bInverseDirty = true;
    bool m_bReorderChildDirty = false;
    int m_nScriptHandler = 0;
};

}  // namespace engine
