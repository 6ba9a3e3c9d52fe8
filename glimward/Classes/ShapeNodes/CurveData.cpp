/*
 * Turns a sampled curve into a textured triangle strip. A caller creates CurveData with a fixed
 * sample count and fills the samples by Lagrange or Bézier evaluation. Those functions and the
 * width, colour and opacity setters only set the NeedsBuild flag. curveDataDraw rebuilds the
 * vertices lazily before drawing. A width of exactly 1 draws a smoothed GL line through the
 * samples instead, and widths below 1 draw nothing. The round ends come from a disc texture shared
 * through the texture cache by size, and each curve retains the texture it uses.
 */
#include "CurveData.h"

#include <GLES/gl.h>

#include <cmath>
#include <cstddef>
#include <cstdio>

#include "draw/CCDrawingPrimitives.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "support/CGPointExtension.h"
#include "CurvePoints.h"

namespace glimward {

namespace {

// 4 × 4 points per pixel, so a pixel's alpha moves in steps of 255/16.
constexpr int kCapSubsamples = 4;

CGPoint leftNormal(CGPoint v) { return ccpNormalize(CGPoint{-v.y, v.x}); }

// The width function scales the half width on one side (side 1 or 0) at a position along the
// curve; without one the scale is 1.
float factor(const CurveData* curve, float position, int side) {
    return curve->widthFunction ? curve->widthFunction(curve, position, side) : 1.0f;
}

// The parameter of sample i: 0 for the first, 1 for the last.
float sampleParameter(const CurveData* curve, int i) { return i * (1.0f / (curve->sampleCount - 1)); }

// The size is halfWidth + 2, truncated and rounded up to a power of two: halfWidth 5.5 → 7 → 8,
// key "line-8.cg". A cache hit reuses that texture; otherwise a 20 × 20 disc is rendered for size
// 8.
CCTexture2D* capTexture(float halfWidth) {
    const unsigned size = ccNextPOT(static_cast<uint32_t>(halfWidth + 2));
    char key[32];
    std::snprintf(key, sizeof key, "line-%u.cg", size);
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    if (cache->containsFilename(key)) return cache->textureForKey(key);
    const CGImage cap = roundCapImage(static_cast<float>(size));
    return cache->addCGImage(&cap, key);
}

void setVertex(ccV3F_C4B_T2F& vertex, CGPoint p, float u, float v) {
    vertex.vertices = ccVertex3F{p.x, p.y, 0};
    vertex.texCoords = ccTex2F{u, v};
}

}  // namespace

float curveDataUnitWidth(const CurveData*, float, int) { return 1.0f; }

// Negative counts become 0; the samples start at the origin and the width function at unit width.
CurveData* curveDataCreate(int sampleCount) {
    auto* curve = new CurveData();
    curve->sampleCount = sampleCount > 0 ? sampleCount : 0;
    curve->samples.assign(static_cast<size_t>(curve->sampleCount), CGPoint{0, 0});
    curve->widthFunction = curveDataUnitWidth;
    return curve;
}

// Releases the texture that curveDataBuild retained.
void curveDataFree(CurveData* curve) {
    if (!curve) return;
    if (curve->texture) curve->texture->release();
    delete curve;
}

void curveDataSetWidth(CurveData* curve, float width) {
    curve->width = width;
    curve->flags |= kCurveDataNeedsBuild;
}

void curveDataSetColor(CurveData* curve, ccColor3B color) {
    curve->color = color;
    curve->flags |= kCurveDataNeedsBuild;
}

void curveDataSetOpacity(CurveData* curve, uint8_t opacity) {
    curve->opacity = opacity;
    curve->flags |= kCurveDataNeedsBuild;
}

// Leaves the curve unchanged unless there are at least two samples and one knot per point.
void curveDataSampleLagrange(CurveData* curve, const CGPoint* points, int count, const float* knots, int knotCount) {
    if (!curve || !points || !knots || curve->sampleCount < 2 || knotCount != count) return;
    for (int i = 0; i < curve->sampleCount; ++i)
        curve->samples[i] = lagrangePoint(sampleParameter(curve, i), points, count, knots, knotCount);
    curve->flags |= kCurveDataNeedsBuild;
}

void curveDataSampleBezier(CurveData* curve, const CGPoint* points, int count) {
    if (!curve || !points || curve->sampleCount <= 1) return;
    for (int i = 0; i < curve->sampleCount; ++i) curve->samples[i] = bezierPoint(sampleParameter(curve, i), points, count);
    curve->flags |= kCurveDataNeedsBuild;
}

// h is the pixel half width plus a 2-pixel margin: width 6 at scale 2 gives h = 8. The strip has
// two vertices for the start cap, two per sample and two for the end cap, so 10 samples give 24
// vertices.
void curveDataBuild(CurveData* curve) {
    const int n = curve->sampleCount;
    if (n < 2) return;
    if (curve->texture) curve->texture->release();
    curve->texture = nullptr;
    const float f = __ccContentScaleFactor;
    const float h = curve->width * f * 0.5f + 2;
    curve->texture = capTexture(h);
    if (curve->texture) curve->texture->retain();
    // S and T are the image's extent in texture coordinates; the caps sample the disc's edges (u 0
    // and S), the body its middle column (S/2).
    const float S = curve->texture ? curve->texture->maxS() : 1, T = curve->texture ? curve->texture->maxT() : 1;

    curve->vertexCount = n * 2 + 4;
    curve->vertices.assign(static_cast<size_t>(curve->vertexCount), ccV3F_C4B_T2F{});
    const ccColor4B colour{curve->color.r, curve->color.g, curve->color.b, curve->opacity};
    for (ccV3F_C4B_T2F& vertex : curve->vertices) vertex.colors = colour;
    auto sample = [&](int i) { return ccpMult(curve->samples[i], f); };
    ccV3F_C4B_T2F* v = curve->vertices.data();

    // The start pair is pushed back along the first segment's direction by the cap's half width,
    // so the strip extends past the first sample into a round end.
    CGPoint d = ccpNormalize(ccpSub(sample(1), sample(0)));
    CGPoint normal{-d.y, d.x};
    float a = h * factor(curve, 0, 1), b = h * factor(curve, 0, 0);
    setVertex(v[0], ccpAdd(sample(0), ccpMult(ccpSub(normal, d), a)), 0, 0);
    setVertex(v[1], ccpSub(sample(0), ccpMult(ccpAdd(d, normal), b)), 0, T);

    // Interior samples use the central difference for their tangent, the two end samples a
    // one-sided difference.
    for (int i = 0; i < n; ++i) {
        const CGPoint tangent = i == 0 ? ccpSub(sample(1), sample(0))
                                : i == n - 1 ? ccpSub(sample(i), sample(i - 1))
                                             : ccpSub(sample(i + 1), sample(i - 1));
        const CGPoint across = leftNormal(tangent);
        // Body positions run from 1/(n+2) to n/(n+2), leaving 0 and 1 to the caps: 10 samples give
        // 1/12 to 10/12.
        const float u = static_cast<float>(i + 1) / (n + 2);
        setVertex(v[2 + 2 * i], ccpAdd(sample(i), ccpMult(across, h * factor(curve, u, 1))), S / 2, 0);
        setVertex(v[3 + 2 * i], ccpSub(sample(i), ccpMult(across, h * factor(curve, u, 0))), S / 2, T);
    }

    // The end pair is pushed forward along the last segment's direction, mirroring the start cap.
    d = ccpNormalize(ccpSub(sample(n - 1), sample(n - 2)));
    normal = CGPoint{-d.y, d.x};
    a = h * factor(curve, 1, 1);
    b = h * factor(curve, 1, 0);
    setVertex(v[2 * n + 2], ccpAdd(sample(n - 1), ccpMult(ccpAdd(d, normal), a)), S, 0);
    setVertex(v[2 * n + 3], ccpAdd(sample(n - 1), ccpMult(ccpSub(d, normal), b)), S, T);
    curve->flags &= static_cast<uint8_t>(~kCurveDataNeedsBuild);
}

void curveDataDraw(CurveData* curve) {
    if (!curve) return;
    // The per-curve flag records whether this curve turned on line smoothing, so the GL line state
    // is changed only on a transition.
    if (curve->width == 1) {
        if (!(curve->flags & kCurveDataLineSmoothing)) {
            glLineWidth(1);
            glEnable(GL_LINE_SMOOTH);
            glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
            curve->flags |= kCurveDataLineSmoothing;
        }
        glColor4ub(curve->color.r, curve->color.g, curve->color.b, curve->opacity);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        ccDrawPoly(curve->samples.data(), static_cast<unsigned>(curve->sampleCount), false);
        return;
    }
    if (curve->width < 1) return;
    if (curve->flags & kCurveDataLineSmoothing) {
        glLineWidth(1);
        glDisable(GL_LINE_SMOOTH);
        glHint(GL_LINE_SMOOTH_HINT, GL_DONT_CARE);
        curve->flags &= static_cast<uint8_t>(~kCurveDataLineSmoothing);
    }
    // Rebuilding happens here, so repeated setter calls cost one build per draw.
    if (curve->flags & kCurveDataNeedsBuild) curveDataBuild(curve);
    if (curve->vertexCount == 0 || !curve->texture) return;
    glBindTexture(GL_TEXTURE_2D, curve->texture->name());
    // The vertices are interleaved, so each array pointer starts at its field's offset and steps
    // by the whole vertex.
    const auto* base = reinterpret_cast<const uint8_t*>(curve->vertices.data());
    constexpr GLsizei stride = sizeof(ccV3F_C4B_T2F);
    glVertexPointer(3, GL_FLOAT, stride, base + offsetof(ccV3F_C4B_T2F, vertices));
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, base + offsetof(ccV3F_C4B_T2F, colors));
    glTexCoordPointer(2, GL_FLOAT, stride, base + offsetof(ccV3F_C4B_T2F, texCoords));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, curve->vertexCount);
}

// The disc is white, with coverage in alpha, so the vertex colour tints it: size 8 gives a
// 20-pixel side, centre 10 and radius 9.
CGImage roundCapImage(float size) {
    CGImage image;
    const int side = static_cast<int>((size + 2) * 2);
    image.width = image.height = side;
    image.hasAlpha = true;
    image.pixels.assign(static_cast<size_t>(side) * side * 4, 0);
    // The disc fills the rectangle (1, 1, side - 2, side - 2); edge pixels get their coverage.
    const float centre = side / 2.0f, radius = (side - 2) / 2.0f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            int inside = 0;
            for (int sy = 0; sy < kCapSubsamples; ++sy)
                for (int sx = 0; sx < kCapSubsamples; ++sx) {
                    const float px = x + (sx + 0.5f) / kCapSubsamples - centre;
                    const float py = y + (sy + 0.5f) / kCapSubsamples - centre;
                    if (px * px + py * py <= radius * radius) ++inside;
                }
            uint8_t* pixel = &image.pixels[(static_cast<size_t>(y) * side + x) * 4];
            pixel[0] = pixel[1] = pixel[2] = 255;
            pixel[3] = static_cast<uint8_t>(inside * 255 / (kCapSubsamples * kCapSubsamples));
        }
    return image;
}

}  // namespace glimward
