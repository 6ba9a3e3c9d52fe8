#pragma once
// Grid actions: effects that deform a node's picture through a grid of vertices (CCGrid3D) or of
// tiles (CCTiledGrid3D). Starting one installs a fresh grid of its kind and size on the target,
// or continues from the target's grid when a CCReuseGrid asked for it. The grid stays active
// after the effect ends, until a CCStopGrid or the next grid action. Effects read the original
// vertices and write the current ones; on a node without a grid reads give zeros and writes do
// nothing. The amplitude wrappers swell or fade the strength of an effect that has an amplitude.
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "base/ccCreate.h"
#include "base/ccTypes.h"

namespace glimward {

class CCGridBase;
class CCGrid3D;
class CCTiledGrid3D;

class CCGridAction : public CCActionInterval {
public:
    virtual bool initWithSize(ccGridSize gridSize, float duration);
    // A new action of the same kind with the same size and duration; kinds with parameters
    // carry them too.
    CCGridAction* copy() const override = 0;
    // Stops with "GridBase: Cannot reuse grid" when the target's grid waits to be reused but is
    // inactive or of another size or kind.
    void startWithTarget(NSObject* target) override;
    // This very action, played backwards.
    CCActionInterval* reverse() const override;
    // A new grid of the action's kind and size, autoreleased; null (logged) when none can be made.
    virtual CCGridBase* grid() const;

    ccGridSize gridSize() const { return gridSize_; }
    void setGridSize(ccGridSize gridSize) { gridSize_ = gridSize; }

    // The phase of a wave effect at t: t x pi x waves x 2, in single precision.
    static float wavePhase(float t, int waves);
    // A random whole offset in [-range, range - 1] from the engine's generator; 0 (and no draw)
    // for a range of 0.
    static float shakeOffset(int range);

protected:
    // An autoreleased T made through initWithSize.
    template <class T>
    static T* create(ccGridSize gridSize, float duration) {
        T* action = new T();
        return ccAutoreleased(action, action->initWithSize(gridSize, duration));
    }
    // An owned T made through initWithSize with this action's size and duration.
    template <class T>
    T* copyWithSize() const {
        T* action = new T();
        return ccInitialised(action, action->initWithSize(gridSize_, duration_));
    }
    // Whether a grid already on the target can be continued by this action.
    virtual bool isGridOfKind(const CCGridBase* grid) const { return false; }

    ccGridSize gridSize_;
};

// Effects over a mesh grid.
class CCGrid3DAction : public CCGridAction {
public:
    CCGridBase* grid() const override;
    ccVertex3F vertex(ccGridSize pos) const;
    ccVertex3F originalVertex(ccGridSize pos) const;
    void setVertex(ccGridSize pos, ccVertex3F vertex);

protected:
    bool isGridOfKind(const CCGridBase* grid) const override;
    // Null when the target has no mesh grid.
    CCGrid3D* targetGrid() const;
};

// Effects over a tiled grid.
class CCTiledGrid3DAction : public CCGridAction {
public:
    CCGridBase* grid() const override;
    ccQuad3 tile(ccGridSize pos) const;
    ccQuad3 originalTile(ccGridSize pos) const;
    void setTile(ccGridSize pos, ccQuad3 coords);

protected:
    bool isGridOfKind(const CCGridBase* grid) const override;
    // Null when the target has no tiled grid.
    CCTiledGrid3D* targetGrid() const;
};

// An effect with a strength: its amplitude times the rate the amplitude wrappers set (1.0 until
// a wrapper sets it).
template <class Base>
class CCAmplitudeEffect : public Base {
public:
    float amplitude() const { return amplitude_; }
    void setAmplitude(float amplitude) { amplitude_ = amplitude; }
    float amplitudeRate() const { return amplitudeRate_; }
    void setAmplitudeRate(float rate) override { amplitudeRate_ = rate; }
    float getAmplitudeRate() const override { return amplitudeRate_; }

protected:
    float amplitude_ = 0;
    float amplitudeRate_ = 1.0f;
};

// What the three amplitude wrappers share: each frame the wrapped effect gets an amplitude rate
// from the time, then the time. A copy carries a copy of the wrapped effect and the rate.
class CCAmplitudeWrapper : public CCActionInterval {
public:
    ~CCAmplitudeWrapper() override;
    // Rate 1.0; the action is retained.
    bool initWithAction(CCActionInterval* action, float duration);
    CCAmplitudeWrapper* copy() const override;
    void startWithTarget(NSObject* target) override;
    void update(float t) override;
    // The same kind around the wrapped effect's reverse, rate 1.0.
    CCAmplitudeWrapper* reverse() const override;

    float rate() const { return rate_; }
    void setRate(float rate) { rate_ = rate; }

protected:
    template <class T>
    static T* create(CCActionInterval* action, float duration) {
        T* wrapper = new T();
        return ccAutoreleased(wrapper, wrapper->initWithAction(action, duration));
    }
    // A new, uninitialised wrapper of the same kind.
    virtual CCAmplitudeWrapper* makeEmpty() const = 0;
    virtual float amplitudeAt(float t) const = 0;

    float rate_ = 1.0f;
    CCActionInterval* other_ = nullptr;  // retained
};

// Rises to full strength at the middle and falls back: (2t, mirrored after the middle) ^ rate.
class CCAccelDeccelAmplitude : public CCAmplitudeWrapper {
public:
    static CCAccelDeccelAmplitude* actionWithAction(CCActionInterval* action, float duration);

protected:
    CCAmplitudeWrapper* makeEmpty() const override { return new CCAccelDeccelAmplitude(); }
    float amplitudeAt(float t) const override;
};

// t ^ rate.
class CCAccelAmplitude : public CCAmplitudeWrapper {
public:
    static CCAccelAmplitude* actionWithAction(CCActionInterval* action, float duration);

protected:
    CCAmplitudeWrapper* makeEmpty() const override { return new CCAccelAmplitude(); }
    float amplitudeAt(float t) const override;
};

// (1 - t) ^ rate.
class CCDeccelAmplitude : public CCAmplitudeWrapper {
public:
    static CCDeccelAmplitude* actionWithAction(CCActionInterval* action, float duration);

protected:
    CCAmplitudeWrapper* makeEmpty() const override { return new CCDeccelAmplitude(); }
    float amplitudeAt(float t) const override;
};

// Switches the target's active grid off; the grid stays on the node.
class CCStopGrid : public CCActionInstant {
public:
    static CCStopGrid* action();
    CCStopGrid* copy() const override;
    void startWithTarget(NSObject* target) override;
};

// The next `times` grid actions on the target continue from the shape its active grid shows.
class CCReuseGrid : public CCActionInstant {
public:
    static CCReuseGrid* actionWithTimes(int times);
    bool initWithTimes(int times);
    CCReuseGrid* copy() const override;
    void startWithTarget(NSObject* target) override;

private:
    int t_ = 0;
};

}  // namespace glimward
