#pragma once
// The samples of one curve and the thick-line strip built from them: a textured triangle strip
// whose ends take the left and right halves of a white disc and whose body takes its middle
// column, which gives a line with soft round ends. Width 1 draws a smoothed polyline instead.
// The disc texture is shared through the texture cache as "line-%d.cg" of its size.
#include <cstdint>
#include <vector>

#include "base/CGGeometry.h"
#include "platform/UIImage.h"
#include "base/ccTypes.h"

namespace glimward {

class CCTexture2D;
struct CurveData;

// Width factor at a position along the curve (0 to 1); side 1 is the left edge, 0 the right.
using CurveWidthFunction = float (*)(const CurveData* curve, float position, int side);

enum : uint8_t {
    kCurveDataNeedsBuild = 1 << 0,
    kCurveDataLineSmoothing = 1 << 1,
};

struct CurveData {
    std::vector<CGPoint> samples;  // in points
    int sampleCount = 0;
    std::vector<ccV3F_C4B_T2F> vertices;  // in pixels, once built
    int vertexCount = 0;
    float width = 1.0f;
    CurveWidthFunction widthFunction = nullptr;
    uint8_t flags = 0xFF;
    ccColor3B color{255, 255, 255};
    uint8_t opacity = 255;
    CCTexture2D* texture = nullptr;  // retained
};

float curveDataUnitWidth(const CurveData* curve, float position, int side);
CurveData* curveDataCreate(int sampleCount);
void curveDataFree(CurveData* curve);
void curveDataSetWidth(CurveData* curve, float width);
void curveDataSetColor(CurveData* curve, ccColor3B color);
void curveDataSetOpacity(CurveData* curve, uint8_t opacity);
// Samples only with two samples or more and as many knots as points.
void curveDataSampleLagrange(CurveData* curve, const CGPoint* points, int count, const float* knots, int knotCount);
void curveDataSampleBezier(CurveData* curve, const CGPoint* points, int count);
// Builds the strip (when marked) for widths above 1 before drawing it.
void curveDataBuild(CurveData* curve);
void curveDataDraw(CurveData* curve);
// A transparent square of side (size + 2) x 2 with a white disc inside a one-pixel border.
CGImage roundCapImage(float size);

}  // namespace glimward
