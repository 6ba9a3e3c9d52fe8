#pragma once
// A node whose children move at their own rate as the node moves, for depth in scrolling
// backgrounds: each child has a ratio and an offset, and at every draw where the node's absolute
// position changed (the sum of its and its ancestors' positions) a child is placed so that it
// shows at absolute position x ratio + offset. Children must be added with a ratio and an offset.
#include "nodes/CCNode.h"
#include "base/ccCArray.h"

namespace glimward {

// One child's ratio and offset.
class CGPointObject : public NSObject {
public:
    // Autoreleased.
    static CGPointObject* pointWithCGPoint(CGPoint ratio, CGPoint offset);
    bool initWithCGPoint(CGPoint ratio, CGPoint offset);

    CGPoint ratio() const { return ratio_; }
    void setRatio(CGPoint ratio) { ratio_ = ratio; }
    CGPoint offset() const { return offset_; }
    void setOffset(CGPoint offset) { offset_ = offset; }
    CCNode* child() const { return child_; }
    void setChild(CCNode* child) { child_ = child; }

private:
    CGPoint ratio_;
    CGPoint offset_;
    CCNode* child_ = nullptr;  // not owned
};

class CCParallaxNode : public CCNode {
public:
    // Autoreleased.
    static CCParallaxNode* node();
    ~CCParallaxNode() override;
    bool init() override;

    using CCNode::addChild;
    // The child is placed at the node's position x ratio + offset, and again at the next draw.
    void addChild(CCNode* child, int z, CGPoint ratio, CGPoint offset);
    // Refused: a child needs a ratio and an offset.
    void addChild(CCNode* child, int z, int tag) override;
    void removeChild(CCNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void visit() override;

    // This node's position plus every ancestor's (no scale, rotation or anchor).
    CGPoint absolutePosition_() const;

    // One record per child, in the order added; the node owns the array it holds.
    ccArray* parallaxArray() const { return parallaxArray_; }
    void setParallaxArray(ccArray* array) { parallaxArray_ = array; }

private:
    void placeChildren(uint32_t from, CGPoint absolute);

    ccArray* parallaxArray_ = nullptr;
    CGPoint lastPosition_{-100, -100};
    // Records from this index on were added since the last draw and have not been placed yet.
    uint32_t firstUnplaced_ = 0;
};

}  // namespace glimward
