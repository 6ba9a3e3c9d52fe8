/*
 * Keeps each child paired with a ratio and an offset in parallaxArray_, and moves the children at
 * draw time so they seem to travel at their own rate. addChild appends a record and gives the
 * child a first position. visit sums positions up the parent chain. When that sum changed since
 * the last draw, it rewrites every child's position; otherwise it places only the records added
 * since. Removal keeps the array and firstUnplaced_ in step with the children.
 */
#include "nodes/CCParallaxNode.h"

#include "base/ccCreate.h"
#include "base/ccMacros.h"

namespace glimward {

// ---- CGPointObject ----

CGPointObject* CGPointObject::pointWithCGPoint(CGPoint ratio, CGPoint offset) {
    auto* point = new CGPointObject();
    return ccAutoreleased(point, point->initWithCGPoint(ratio, offset));
}

bool CGPointObject::initWithCGPoint(CGPoint ratio, CGPoint offset) {
    ratio_ = ratio;
    offset_ = offset;
    return true;
}

// ---- CCParallaxNode ----

CCParallaxNode* CCParallaxNode::node() {
    auto* node = new CCParallaxNode();
    return ccAutoreleased(node, node->init());
}

CCParallaxNode::~CCParallaxNode() { ccArrayFree(parallaxArray_); }

bool CCParallaxNode::init() {
    if (!CCNode::init()) return false;
    ccArrayFree(parallaxArray_);
    // Room for five records to start; addChild doubles it when full. The -100, -100 start makes
    // the first draw place every child unless the node stands exactly there, a case firstUnplaced_
    // covers.
    parallaxArray_ = ccArrayNew(5);
    lastPosition_ = CGPoint{-100, -100};
    firstUnplaced_ = 0;
    return true;
}

void CCParallaxNode::addChild(CCNode* child, int z, CGPoint ratio, CGPoint offset) {
    NSAssert(child != nullptr, "Argument must be non-nil");
    CGPointObject* record = CGPointObject::pointWithCGPoint(ratio, offset);
    record->setChild(child);
    if (parallaxArray_->count == parallaxArray_->capacity) ccArrayDoubleCapacity(parallaxArray_);
    ccArrayAppendObject(parallaxArray_, record);
    const CGPoint p = position();
    child->setPosition(CGPoint{p.x * ratio.x + offset.x, p.y * ratio.y + offset.y});
    // Calls CCNode's three-argument addChild directly, passing over this class's override, which
    // refuses every call.
    CCNode::addChild(child, z, child->tag());
}

void CCParallaxNode::addChild(CCNode*, int, int) {
    NSAssert(false, "ParallaxNode: use addChild:z:parallaxRatio:positionOffset instead");
}

void CCParallaxNode::removeChild(CCNode* child, bool cleanup) {
    for (uint32_t i = 0; i < parallaxArray_->count; ++i) {
        if (static_cast<CGPointObject*>(parallaxArray_->items[i])->child() != child) continue;
        ccArrayRemoveObjectAtIndex(parallaxArray_, i);
        // Later records shift down one place, so the unplaced mark moves with them. Only the first
        // matching record goes, and CCNode::removeChild runs even when none matched.
        if (i < firstUnplaced_) --firstUnplaced_;
        break;
    }
    CCNode::removeChild(child, cleanup);
}

void CCParallaxNode::removeAllChildrenWithCleanup(bool cleanup) {
    ccArrayRemoveAllObjects(parallaxArray_);
    firstUnplaced_ = 0;
    CCNode::removeAllChildrenWithCleanup(cleanup);
}

CGPoint CCParallaxNode::absolutePosition_() const {
    CGPoint p = position();
    for (const CCNode* node = parent(); node; node = node->parent()) {
        p.x += node->position().x;
        p.y += node->position().y;
    }
    return p;
}

void CCParallaxNode::placeChildren(uint32_t from, CGPoint p) {
    for (uint32_t i = from; i < parallaxArray_->count; ++i) {
        auto* record = static_cast<CGPointObject*>(parallaxArray_->items[i]);
        const CGPoint ratio = record->ratio(), offset = record->offset();
        // A local position of p x ratio - p + offset puts the child at absolute p x ratio +
        // offset: with p = (100, 0), ratio 0.5 and offset (10, 0), the child sits at -40 locally
        // and 60 absolutely.
        record->child()->setPosition(
            CGPoint{p.x * ratio.x - p.x + offset.x, p.y * ratio.y - p.y + offset.y});
    }
}

void CCParallaxNode::visit() {
    const CGPoint p = absolutePosition_();
    // A child added since the last draw is placed even when nothing moved: the node may stand
    // at the starting value of lastPosition, or have been drawn already.
    if (!CGPointEqualToPoint(p, lastPosition_)) {
        placeChildren(0, p);
        lastPosition_ = p;
    } else if (firstUnplaced_ < parallaxArray_->count) {
        placeChildren(firstUnplaced_, p);
    }
    // Set after placing, so a later draw with no movement places only records appended meanwhile.
    firstUnplaced_ = parallaxArray_->count;
    CCNode::visit();
}

}  // namespace glimward
