/*
 * Holds a curve node's control points and turns them into samples of its CurveData when invalidate
 * is called. draw renders those samples with the node's blend function and can show the control
 * points as dots. setPoint only stores a point, and nothing is drawn until a point has been set.
 */
#include "KXCurve.h"

#include <GLES/gl.h>

#include <string>

#include "draw/CCDrawingPrimitives.h"
#include "CurvePoints.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

namespace {
// The default blend of every curve. draw switches away from it only for a node whose blend
// differs, and switches back afterwards.
constexpr ccBlendFunc kCurveBlend{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};

bool sameBlend(ccBlendFunc a, ccBlendFunc b) { return a.src == b.src && a.dst == b.dst; }
}  // namespace

KXCurve* KXCurve::curveFromType(int type, int order, int segments) {
    auto* curve = new KXCurve();
    return ccAutoreleased(curve, curve->initFromType(type, order, segments));
}

bool KXCurve::initFromType(int type, int order, int segments) {
    // The strip needs a first direction, so a curve has two samples at least.
    if (segments < 2) {
        platform::logLine("KXCurve: " + std::to_string(segments) + " segments are too few; a curve needs 2");
        return false;
    }
    if (!CCNode::init()) return false;
    setOrder(order);
    setType(type);
    curve_ = curveDataCreate(segments);
    created_ = false;
    setWidth(1.0f);
    blendFunc_ = kCurveBlend;
    return true;
}

KXCurve::~KXCurve() { curveDataFree(curve_); }

// Resizes the point list to order + 2, keeping existing points and adding new ones at (0, 0).
// Going from order 1 to order 2 keeps three points and adds a fourth at the origin. The first call
// resizes even for the default order, because the list is still empty.
void KXCurve::setOrder(int order) {
    if (order == order_ && !params_.empty()) return;
    order_ = order;
    params_.resize(paramCount(), CGPoint{0, 0});
}

void KXCurve::setPoint(CGPoint point, int atIndex) {
    if (atIndex < 0 || atIndex >= paramCount()) return;
    params_[static_cast<size_t>(atIndex)] = point;
    created_ = true;
}

CGPoint KXCurve::pointAtIndex(int index) const {
    if (index < 0 || index >= paramCount()) return CGPoint{0, 0};
    return params_[static_cast<size_t>(index)];
}

// Bezier samples all paramCount points whatever the order. Lagrange passes as many knots as
// points: three for order 1, four for order 2. Any other order leaves the samples as they were.
void KXCurve::invalidate() {
    if (!created_) return;
    const int count = paramCount();
    if (type_ == kKXCurveBezier) {
        curveDataSampleBezier(curve_, params_.data(), count);
    } else if (order_ == 2) {
        curveDataSampleLagrange(curve_, params_.data(), count, kLagrangeKnots4, 4);
    } else if (order_ == 1) {
        curveDataSampleLagrange(curve_, params_.data(), count, kLagrangeKnots3, 3);
    }
}

void KXCurve::draw() {
    CCNode::draw();
    glBlendFunc(blendFunc_.src, blendFunc_.dst);
    if (curve_ && created_) {
        const bool ownBlend = !sameBlend(blendFunc_, kCurveBlend);
        if (ownBlend) glBlendFunc(blendFunc_.src, blendFunc_.dst);
        curveDataDraw(curve_);
        if (ownBlend) glBlendFunc(kCurveBlend.src, kCurveBlend.dst);
    }
    if (showControlPoints_) {
        glColor4ub(0, 255, 0, 255);
        glPointSize(10);
        ccDrawPoints(params_.data(), paramCount());
        glPointSize(1);
    }
}

}  // namespace glimward
