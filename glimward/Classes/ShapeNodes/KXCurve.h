#pragma once
// A node drawing a smooth curve through three or four control points, Lagrange or Bezier,
// sampled into a fixed number of points: a thin smoothed polyline at width 1, a thick strip with
// round ends above. Changing control points does not resample: the owner calls invalidate.
#include <vector>

#include "nodes/CCNode.h"
#include "CurveData.h"

namespace glimward {

enum KXCurveType : int {
    kKXCurveLagrange = 0,
    kKXCurveBezier = 1,
};

class KXCurve : public CCNode {
public:
    // Order 1 has three control points, 2 has four. Fewer than 2 segments: null (logged).
    static KXCurve* curveFromType(int type, int order, int segments);
    bool initFromType(int type, int order, int segments);
    ~KXCurve() override;

    void setOrder(int order);
    int order() const { return order_; }
    void setType(int type) { type_ = type; }
    int type() const { return type_; }
    uint8_t paramCount() const { return static_cast<uint8_t>(order_ + 2); }
    const std::vector<CGPoint>& params() const { return params_; }
    CurveData* curve() const { return curve_; }
    // Indices at or past paramCount are ignored.
    void setPoint(CGPoint point, int atIndex);
    CGPoint pointAtIndex(int index) const;
    void invalidate();

    float width() const { return curve_->width; }
    void setWidth(float width) { curveDataSetWidth(curve_, width); }
    ccColor3B color() const { return curve_->color; }
    void setColor(ccColor3B color) { curveDataSetColor(curve_, color); }
    uint8_t opacity() const { return curve_->opacity; }
    void setOpacity(uint8_t opacity) { curveDataSetOpacity(curve_, opacity); }
    bool showControlPoints() const { return showControlPoints_; }
    void setShowControlPoints(bool show) { showControlPoints_ = show; }
    ccBlendFunc blendFunc() const { return blendFunc_; }
    void setBlendFunc(ccBlendFunc blendFunc) { blendFunc_ = blendFunc; }

    void draw() override;

private:
    CurveData* curve_ = nullptr;
    std::vector<CGPoint> params_;
    int order_ = 0;
    int type_ = kKXCurveLagrange;
    bool created_ = false;
    bool showControlPoints_ = false;
    ccBlendFunc blendFunc_{1, 0x0303};
};

}  // namespace glimward
