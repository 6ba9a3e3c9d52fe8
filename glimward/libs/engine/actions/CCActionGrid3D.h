#pragma once
// Effects over a mesh grid: waves in depth, page flips about the vertical or horizontal middle,
// a lens, ripples, random shaking, liquid and planar waves, a twirl and a page curl. Each frame
// rewrites the vertices from their original positions; positions and distances are in pixels
// (points given to the effects are kept in both forms). Effects with an amplitude multiply it by
// their amplitude rate (1.0 unless an amplitude wrapper sets it). Copies are made from the
// constructor arguments, so a copy has amplitude rate 1.0 (and a lens copy its 0.7 effect).
#include "actions/CCActionGrid.h"
#include "base/CGGeometry.h"

namespace glimward {

// z += sin(phase + (x + y) / 100) x amplitude.
class CCWaves3D : public CCAmplitudeEffect<CCGrid3DAction> {
public:
    static CCWaves3D* actionWithWaves(int waves, float amplitude, ccGridSize gridSize, float duration);
    bool initWithWaves(int waves, float amplitude, ccGridSize gridSize, float duration);
    CCWaves3D* copy() const override;
    void update(float t) override;

private:
    int waves_ = 0;
};

// Turns the picture about its vertical middle, on a 1 x 1 grid only; at the end it shows mirrored.
class CCFlipX3D : public CCGrid3DAction {
public:
    static CCFlipX3D* actionWithDuration(float duration);
    bool initWithDuration(float duration);
    // Any size but 1 x 1 stops with "FlipX3D: Grid size must be (1,1)".
    bool initWithSize(ccGridSize gridSize, float duration) override;
    CCFlipX3D* copy() const override;
    void update(float t) override;
};

// The same about the horizontal middle.
class CCFlipY3D : public CCFlipX3D {
public:
    static CCFlipY3D* actionWithDuration(float duration);
    CCFlipY3D* copy() const override;
    void update(float t) override;
};

// Raises the vertices within the radius toward a dome. Computed at the first frame and again
// after each change of position; t is not used.
class CCLens3D : public CCGrid3DAction {
public:
    static CCLens3D* actionWithPosition(CGPoint position, float radius, ccGridSize gridSize, float duration);
    bool initWithPosition(CGPoint position, float radius, ccGridSize gridSize, float duration);
    CCLens3D* copy() const override;
    void update(float t) override;

    float lensEffect() const { return lensEffect_; }
    // Shows at the next recomputation.
    void setLensEffect(float lensEffect) { lensEffect_ = lensEffect; }
    CGPoint position() const { return position_; }
    // In points; a new position marks the lens for recomputation.
    void setPosition(CGPoint position);

private:
    CGPoint position_;
    CGPoint positionInPixels_;
    float radius_ = 0;
    float lensEffect_ = 0.7f;
    bool dirty_ = true;
};

// Circular waves within the radius, strongest at the centre.
class CCRipple3D : public CCAmplitudeEffect<CCGrid3DAction> {
public:
    static CCRipple3D* actionWithPosition(CGPoint position, float radius, int waves, float amplitude,
                                          ccGridSize gridSize, float duration);
    bool initWithPosition(CGPoint position, float radius, int waves, float amplitude, ccGridSize gridSize,
                          float duration);
    CCRipple3D* copy() const override;
    void update(float t) override;

    CGPoint position() const { return position_; }
    void setPosition(CGPoint position);

private:
    CGPoint position_;
    CGPoint positionInPixels_;
    float radius_ = 0;
    int waves_ = 0;
};

// Every vertex jumps by a new random whole number of pixels in [-range, range - 1] per axis each
// frame (z too when asked); a range of 0 leaves the grid flat.
class CCShaky3D : public CCGrid3DAction {
public:
    static CCShaky3D* actionWithRange(int range, bool shakeZ, ccGridSize gridSize, float duration);
    bool initWithRange(int range, bool shakeZ, ccGridSize gridSize, float duration);
    CCShaky3D* copy() const override;
    void update(float t) override;

private:
    int randrange_ = 0;
    bool shakeZ_ = false;
};

// Waves in x and y of the inner vertices; the border stays put.
class CCLiquid : public CCAmplitudeEffect<CCGrid3DAction> {
public:
    static CCLiquid* actionWithWaves(int waves, float amplitude, ccGridSize gridSize, float duration);
    bool initWithWaves(int waves, float amplitude, ccGridSize gridSize, float duration);
    CCLiquid* copy() const override;
    void update(float t) override;

private:
    int waves_ = 0;
};

// Waves in the picture's plane: vertical moves x by y, then horizontal moves y by the new x.
class CCWaves : public CCAmplitudeEffect<CCGrid3DAction> {
public:
    static CCWaves* actionWithWaves(int waves, float amplitude, bool horizontal, bool vertical, ccGridSize gridSize,
                                    float duration);
    bool initWithWaves(int waves, float amplitude, bool horizontal, bool vertical, ccGridSize gridSize,
                       float duration);
    CCWaves* copy() const override;
    void update(float t) override;

private:
    int waves_ = 0;
    bool vertical_ = false;
    bool horizontal_ = false;
};

// Turns each vertex about the position by an angle that grows with its distance (in cells) from
// the grid's middle.
class CCTwirl : public CCAmplitudeEffect<CCGrid3DAction> {
public:
    static CCTwirl* actionWithPosition(CGPoint position, int twirls, float amplitude, ccGridSize gridSize,
                                       float duration);
    bool initWithPosition(CGPoint position, int twirls, float amplitude, ccGridSize gridSize, float duration);
    CCTwirl* copy() const override;
    void update(float t) override;

    CGPoint position() const { return position_; }
    void setPosition(CGPoint position);

private:
    CGPoint position_;
    CGPoint positionInPixels_;
    int twirls_ = 0;
};

// Curls the picture away like a page over a cone whose apex lies below it; depth at least 0.5.
class CCPageTurn3D : public CCGrid3DAction {
public:
    static CCPageTurn3D* actionWithSize(ccGridSize gridSize, float duration);
    CCPageTurn3D* copy() const override;
    void update(float t) override;
};

}  // namespace glimward
