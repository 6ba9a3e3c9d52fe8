#pragma once
// Effects over a tiled grid: tiles shake, shatter once, trade places, shrink away in a sweep,
// switch off in random order, bob in waves, jump like a chessboard, or slide out as whole rows
// or columns. Each frame rewrites the tiles from their original quads; steps are in pixels.
// Random draws come from the engine's one generator; the shuffle and the turn-off reseed it at
// their start unless their seed is -1.
#include <vector>

#include "actions/CCActionGrid.h"
#include "base/CGGeometry.h"

namespace glimward {

// Every corner of every tile jumps by its own random whole offset in [-range, range - 1] each
// frame (x, then y, then z when asked); a range of 0 leaves the tiles in place.
class CCShakyTiles3D : public CCTiledGrid3DAction {
public:
    static CCShakyTiles3D* actionWithRange(int range, bool shakeZ, ccGridSize gridSize, float duration);
    bool initWithRange(int range, bool shakeZ, ccGridSize gridSize, float duration);
    CCShakyTiles3D* copy() const override;
    void update(float t) override;

private:
    int randrange_ = 0;
    bool shakeZ_ = false;
};

// The shaky tiles' draws, once: at the first frame of the action object's life.
class CCShatteredTiles3D : public CCTiledGrid3DAction {
public:
    static CCShatteredTiles3D* actionWithRange(int range, bool shatterZ, ccGridSize gridSize, float duration);
    bool initWithRange(int range, bool shatterZ, ccGridSize gridSize, float duration);
    CCShatteredTiles3D* copy() const override;
    void update(float t) override;

private:
    int randrange_ = 0;
    bool once_ = false;
    bool shatterZ_ = false;
};

// Moves every tile to another tile's place, in whole tiles at the end.
class CCShuffleTiles : public CCTiledGrid3DAction {
public:
    // Where a tile is (in tiles), where it started and how far it goes.
    struct Tile {
        CGPoint position;
        CGPoint startPosition;
        ccGridSize delta;
    };

    static CCShuffleTiles* actionWithSeed(int seed, ccGridSize gridSize, float duration);
    // Seed 0.
    static CCShuffleTiles* actionWithSize(ccGridSize gridSize, float duration);
    bool initWithSeed(int seed, ccGridSize gridSize, float duration);
    CCShuffleTiles* copy() const override;
    // Reseeds (unless the seed is -1), shuffles the tile order and gives each tile its move.
    void startWithTarget(NSObject* target) override;
    void update(float t) override;

    // Fisher-Yates from the top, with the engine's generator.
    void shuffle(int* array, unsigned count);
    ccGridSize getDelta(ccGridSize pos) const;
    void placeTile(ccGridSize pos, const Tile& tile);

private:
    int seed_ = 0;
    unsigned tilesCount_ = 0;
    std::vector<int> tilesOrder_;
    std::vector<Tile> tiles_;
};

// Tiles shrink to their centres and vanish from the bottom-left corner toward the top-right.
class CCFadeOutTRTiles : public CCTiledGrid3DAction {
public:
    static CCFadeOutTRTiles* actionWithSize(ccGridSize gridSize, float duration);
    CCFadeOutTRTiles* copy() const override;
    void update(float t) override;

    // 0 hides the tile, 1 or more shows it whole, between the two it is shrunk.
    virtual float testFunc(ccGridSize pos, float time) const;
    void turnOnTile(ccGridSize pos);
    void turnOffTile(ccGridSize pos);
    virtual void transformTile(ccGridSize pos, float distance);
};

// From the top-right corner toward the bottom-left.
class CCFadeOutBLTiles : public CCFadeOutTRTiles {
public:
    static CCFadeOutBLTiles* actionWithSize(ccGridSize gridSize, float duration);
    CCFadeOutBLTiles* copy() const override;
    float testFunc(ccGridSize pos, float time) const override;
};

// Rows flatten toward their middle lines and vanish from the bottom row upward.
class CCFadeOutUpTiles : public CCFadeOutTRTiles {
public:
    static CCFadeOutUpTiles* actionWithSize(ccGridSize gridSize, float duration);
    CCFadeOutUpTiles* copy() const override;
    float testFunc(ccGridSize pos, float time) const override;
    void transformTile(ccGridSize pos, float distance) override;
};

// From the top row downward.
class CCFadeOutDownTiles : public CCFadeOutUpTiles {
public:
    static CCFadeOutDownTiles* actionWithSize(ccGridSize gridSize, float duration);
    CCFadeOutDownTiles* copy() const override;
    float testFunc(ccGridSize pos, float time) const override;
};

// Tiles vanish one by one in a shuffled order; all are gone at the end.
class CCTurnOffTiles : public CCTiledGrid3DAction {
public:
    static CCTurnOffTiles* actionWithSeed(int seed, ccGridSize gridSize, float duration);
    // Seed 0.
    static CCTurnOffTiles* actionWithSize(ccGridSize gridSize, float duration);
    bool initWithSeed(int seed, ccGridSize gridSize, float duration);
    CCTurnOffTiles* copy() const override;
    // Reseeds (unless the seed is -1) and shuffles the order.
    void startWithTarget(NSObject* target) override;
    void update(float t) override;

    void shuffle(int* array, unsigned count);
    void turnOnTile(ccGridSize pos);
    void turnOffTile(ccGridSize pos);

private:
    int seed_ = 0;
    unsigned tilesCount_ = 0;
    std::vector<int> tilesOrder_;
};

// Flat tiles move up and down as wholes on a wave; depths are set, not added.
class CCWavesTiles3D : public CCAmplitudeEffect<CCTiledGrid3DAction> {
public:
    static CCWavesTiles3D* actionWithWaves(int waves, float amplitude, ccGridSize gridSize, float duration);
    bool initWithWaves(int waves, float amplitude, ccGridSize gridSize, float duration);
    CCWavesTiles3D* copy() const override;
    void update(float t) override;

private:
    int waves_ = 0;
};

// Neighbouring tiles jump in opposite phase.
class CCJumpTiles3D : public CCAmplitudeEffect<CCTiledGrid3DAction> {
public:
    static CCJumpTiles3D* actionWithJumps(int jumps, float amplitude, ccGridSize gridSize, float duration);
    bool initWithJumps(int jumps, float amplitude, ccGridSize gridSize, float duration);
    CCJumpTiles3D* copy() const override;
    void update(float t) override;

private:
    int jumps_ = 0;
};

// Even rows leave to the left, odd rows to the right, one window width by the end.
class CCSplitRows : public CCTiledGrid3DAction {
public:
    // A grid of 1 x rows.
    static CCSplitRows* actionWithRows(int rows, float duration);
    bool initWithRows(int rows, float duration);
    CCSplitRows* copy() const override;
    void startWithTarget(NSObject* target) override;
    void update(float t) override;

private:
    int rows_ = 0;
    CGSize winSize_;
};

// Even columns go down, odd ones up, one window height by the end.
class CCSplitCols : public CCTiledGrid3DAction {
public:
    // A grid of cols x 1.
    static CCSplitCols* actionWithCols(int cols, float duration);
    bool initWithCols(int cols, float duration);
    CCSplitCols* copy() const override;
    void startWithTarget(NSObject* target) override;
    void update(float t) override;

private:
    int cols_ = 0;
    CGSize winSize_;
};

}  // namespace glimward
