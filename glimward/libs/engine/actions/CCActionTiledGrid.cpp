/*
 * Each update copies tiles from originalTile, changes their corners and writes them back with
 * setTile, so every frame starts from the unmoved grid. Helpers in the anonymous namespace walk
 * the grid, add random corner offsets, and build and shuffle a tile order. Two more read the tile
 * count and pixel step from the installed grid and fall back to zero when there is none. The
 * shuffle and turn-off actions build their order in startWithTarget, and the split actions read
 * the window size there, so update must come after it.
 */
#include "actions/CCActionTiledGrid.h"

#include <cmath>

#include "director/CCDirector.h"
#include "grids/CCTiledGrid3D.h"
#include "support/ccRandom.h"

namespace glimward {

namespace {

// Float pi, used for the phase of the odd tiles in CCJumpTiles3D.
constexpr float kPi = 3.1415927f;

// Rewrites every tile of the grid from its original quad.
template <class Change>
void eachTile(CCTiledGrid3DAction* action, Change change) {
    // The loop takes x outer and y inner, the same column-major walk that CCShuffleTiles and
    // CCTurnOffTiles use for their flat index x * height + y.
    const ccGridSize size = action->gridSize();
    for (int i = 0; i < size.x; ++i) {
        for (int j = 0; j < size.y; ++j) {
            // Starting from the original quad each time means changes never pile up across frames.
            ccQuad3 q = action->originalTile(ccg(i, j));
            change(q, i, j);
            action->setTile(ccg(i, j), q);
        }
    }
}

// Each corner's x, then each corner's y (then z) gets its own offset.
void shake(ccQuad3& q, int range, bool z) {
    ccVertex3F* corners[4] = {&q.bl, &q.br, &q.tl, &q.tr};
    for (ccVertex3F* c : corners) c->x += CCGridAction::shakeOffset(range);
    for (ccVertex3F* c : corners) c->y += CCGridAction::shakeOffset(range);
    if (z)
        for (ccVertex3F* c : corners) c->z += CCGridAction::shakeOffset(range);
}

// The order 0 .. count - 1, after seeding the generator unless the seed is -1.
void startOrder(int seed, unsigned count, std::vector<int>& order) {
    // A seed of -1 keeps the generator's current state; any other seed restarts it from that
    // value, so the same seed gives the same order.
    if (seed != -1) ccSrandom(static_cast<unsigned>(seed));
    order.resize(count);
    // This is the identity order before shuffling; for example, a count of 6 gives 0 1 2 3 4 5.
    for (unsigned i = 0; i < count; ++i) order[i] = static_cast<int>(i);
}

void shuffleOrder(int* array, unsigned count) {
    // Working from the last slot down, slot i swaps with a random j in [0, i]. With count 3, slot
    // 2 draws from 0..2, slot 1 from 0..1, and slot 0 swaps with itself but still takes a draw. A
    // count of 0 makes no draws.
    for (int i = static_cast<int>(count) - 1; i >= 0; --i) {
        const int j = static_cast<int>(ccRandom() % (i + 1));
        std::swap(array[i], array[j]);
    }
}

// The grid's tiles; none when no grid could be installed, so nothing is ordered or moved.
unsigned tileCountOf(const CCTiledGrid3D* grid) {
    if (!grid) return 0;
    // A 4 x 3 grid gives 12 tiles.
    return static_cast<unsigned>(grid->gridSize().x * grid->gridSize().y);
}

// The tile's step in pixels, zero without a grid.
CGPoint stepOf(const CCGridBase* grid) { return grid ? grid->step() : CGPoint{0, 0}; }

}  // namespace

// ---- CCShakyTiles3D ----

CCShakyTiles3D* CCShakyTiles3D::actionWithRange(int range, bool shakeZ, ccGridSize gridSize, float duration) {
    auto* action = new CCShakyTiles3D();
    return ccAutoreleased(action, action->initWithRange(range, shakeZ, gridSize, duration));
}

bool CCShakyTiles3D::initWithRange(int range, bool shakeZ, ccGridSize gridSize, float duration) {
    if (!initWithSize(gridSize, duration)) return false;
    randrange_ = range;
    shakeZ_ = shakeZ;
    return true;
}

CCShakyTiles3D* CCShakyTiles3D::copy() const {
    auto* copy = new CCShakyTiles3D();
    return ccInitialised(copy, copy->initWithRange(randrange_, shakeZ_, gridSize_, duration_));
}

// Fresh offsets are drawn from the original quads on every frame, so tiles jitter around their
// places instead of wandering; t is not used.
void CCShakyTiles3D::update(float) {
    eachTile(this, [&](ccQuad3& q, int, int) { shake(q, randrange_, shakeZ_); });
}

// ---- CCShatteredTiles3D ----

CCShatteredTiles3D* CCShatteredTiles3D::actionWithRange(int range, bool shatterZ, ccGridSize gridSize,
                                                        float duration) {
    auto* action = new CCShatteredTiles3D();
    return ccAutoreleased(action, action->initWithRange(range, shatterZ, gridSize, duration));
}

bool CCShatteredTiles3D::initWithRange(int range, bool shatterZ, ccGridSize gridSize, float duration) {
    if (!initWithSize(gridSize, duration)) return false;
    randrange_ = range;
    // once_ is cleared only here in init, and update never clears it again.
    once_ = false;
    shatterZ_ = shatterZ;
    return true;
}

CCShatteredTiles3D* CCShatteredTiles3D::copy() const {
    auto* copy = new CCShatteredTiles3D();
    return ccInitialised(copy, copy->initWithRange(randrange_, shatterZ_, gridSize_, duration_));
}

void CCShatteredTiles3D::update(float) {
    // After the first frame, no tile is rewritten, so the shattered shape stays until something
    // else sets the tiles.
    if (once_) return;
    eachTile(this, [&](ccQuad3& q, int, int) { shake(q, randrange_, shatterZ_); });
    once_ = true;
}

// ---- CCShuffleTiles ----

CCShuffleTiles* CCShuffleTiles::actionWithSeed(int seed, ccGridSize gridSize, float duration) {
    auto* action = new CCShuffleTiles();
    return ccAutoreleased(action, action->initWithSeed(seed, gridSize, duration));
}

CCShuffleTiles* CCShuffleTiles::actionWithSize(ccGridSize gridSize, float duration) {
    return create<CCShuffleTiles>(gridSize, duration);
}

bool CCShuffleTiles::initWithSeed(int seed, ccGridSize gridSize, float duration) {
    if (!initWithSize(gridSize, duration)) return false;
    seed_ = seed;
    return true;
}

CCShuffleTiles* CCShuffleTiles::copy() const {
    auto* copy = new CCShuffleTiles();
    return ccInitialised(copy, copy->initWithSeed(seed_, gridSize_, duration_));
}

void CCShuffleTiles::shuffle(int* array, unsigned count) { shuffleOrder(array, count); }

ccGridSize CCShuffleTiles::getDelta(ccGridSize pos) const {
    // The tile at pos takes the place named by its order entry, decoded as n / height and n %
    // height. On a 3-high grid, pos (1,2) is index 5; if order[5] = 1, the target is (0,1) and the
    // delta is (-1,-1).
    const int n = tilesOrder_[static_cast<size_t>(pos.x) * gridSize_.y + pos.y];
    return ccg(n / gridSize_.y - pos.x, n % gridSize_.y - pos.y);
}

void CCShuffleTiles::placeTile(ccGridSize pos, const Tile& tile) {
    ccQuad3 q = originalTile(pos);
    const CGPoint step = stepOf(targetGrid());
    // Whole pixels, truncated toward zero.
    const float dx = static_cast<float>(static_cast<int>(tile.position.x * step.x));
    // Position is in tiles and the step is in pixels; for example, -0.71 tiles with a 40-pixel
    // step is -28.4 pixels, which becomes -28.
    const float dy = static_cast<float>(static_cast<int>(tile.position.y * step.y));
    for (ccVertex3F* c : {&q.bl, &q.br, &q.tl, &q.tr}) {
        c->x += dx;
        c->y += dy;
    }
    setTile(pos, q);
}

void CCShuffleTiles::startWithTarget(NSObject* target) {
    CCTiledGrid3DAction::startWithTarget(target);
    // The count comes from the installed grid, not from gridSize_, so no grid gives 0 and leaves
    // tiles_ empty. The loop below assumes the grid has gridSize_ tiles.
    tilesCount_ = tileCountOf(targetGrid());
    startOrder(seed_, tilesCount_, tilesOrder_);
    // startOrder has already sized tilesOrder_ to tilesCount_, so data() points at exactly that
    // many entries.
    shuffle(tilesOrder_.data(), tilesCount_);
    // Clearing happens before the early return, so a restart without a grid leaves update nothing
    // stale to move.
    tiles_.clear();
    if (tilesCount_ == 0) return;
    tiles_.reserve(tilesCount_);
    // tiles_ is filled in the same x-outer, y-inner order that update reads through its running
    // index n.
    for (int i = 0; i < gridSize_.x; ++i) {
        for (int j = 0; j < gridSize_.y; ++j) {
            const CGPoint at{static_cast<float>(i), static_cast<float>(j)};
            tiles_.push_back(Tile{at, at, getDelta(ccg(i, j))});
        }
    }
}

void CCShuffleTiles::update(float t) {
    // tiles_ is empty when startWithTarget found no grid.
    if (tiles_.empty()) return;
    size_t n = 0;
    for (int i = 0; i < gridSize_.x; ++i) {
        for (int j = 0; j < gridSize_.y; ++j, ++n) {
            Tile& tile = tiles_[n];
            // Each tile moves in a straight line from 0 to its delta in tiles; at t = 0.25, a
            // delta of (-2, 1) gives (-0.5, 0.25).
            tile.position = CGPoint{t * tile.delta.x, t * tile.delta.y};
            placeTile(ccg(i, j), tile);
        }
    }
}

// ---- tile fades ----

CCFadeOutTRTiles* CCFadeOutTRTiles::actionWithSize(ccGridSize gridSize, float duration) {
    return create<CCFadeOutTRTiles>(gridSize, duration);
}

CCFadeOutTRTiles* CCFadeOutTRTiles::copy() const { return copyWithSize<CCFadeOutTRTiles>(); }

float CCFadeOutTRTiles::testFunc(ccGridSize pos, float time) const {
    // s grows from 0 to width + height as time goes from 0 to 1. Tiles whose x + y is above s give
    // a ratio over 1 and stay whole.
    const float s = time * gridSize_.y + time * gridSize_.x;
    // At time 0, every tile is whole, and this check also avoids dividing by zero.
    if (s == 0) return 1.0f;
    // On a 4 x 4 grid at time 0.5, s is 4. Tile (1,1) gives (2/4)^6 ≈ 0.016 and is shrunk almost
    // away, while tile (3,3) gives 1.5^6 > 1 and is whole. Tile (0,0) gives 0 and is turned off.
    return std::pow((pos.x + pos.y) / s, 6.0f);
}

void CCFadeOutTRTiles::turnOnTile(ccGridSize pos) { setTile(pos, originalTile(pos)); }

// A value-initialised quad puts all four corners at one point, so the tile has no area.
void CCFadeOutTRTiles::turnOffTile(ccGridSize pos) { setTile(pos, ccQuad3{}); }

void CCFadeOutTRTiles::transformTile(ccGridSize pos, float distance) {
    ccQuad3 q = originalTile(pos);
    const CGPoint step = stepOf(targetGrid());
    // Each side moves inward by half a step times (1 - distance). With a 40-pixel step and a
    // distance of 0.25, every corner moves 15 pixels in on both axes, leaving a 10 x 10 tile
    // around the centre.
    const float hx = step.x / 2 * (1 - distance), hy = step.y / 2 * (1 - distance);
    q.bl.x += hx;
    q.bl.y += hy;
    q.br.x -= hx;
    q.br.y += hy;
    q.tl.x += hx;
    q.tl.y -= hy;
    q.tr.x -= hx;
    q.tr.y -= hy;
    setTile(pos, q);
}

void CCFadeOutTRTiles::update(float t) {
    for (int i = 0; i < gridSize_.x; ++i) {
        for (int j = 0; j < gridSize_.y; ++j) {
            const float d = testFunc(ccg(i, j), t);
            // testFunc and transformTile are virtual, so the subclasses change the sweep and the
            // shrink without touching this loop.
            if (d == 0)
                turnOffTile(ccg(i, j));
            else if (d < 1)
                transformTile(ccg(i, j), d);
            else
                turnOnTile(ccg(i, j));
        }
    }
}

CCFadeOutBLTiles* CCFadeOutBLTiles::actionWithSize(ccGridSize gridSize, float duration) {
    return create<CCFadeOutBLTiles>(gridSize, duration);
}

CCFadeOutBLTiles* CCFadeOutBLTiles::copy() const { return copyWithSize<CCFadeOutBLTiles>(); }

float CCFadeOutBLTiles::testFunc(ccGridSize pos, float time) const {
    // Tile (0,0) always returns 1, which also keeps the division below from being by zero.
    if (pos.x + pos.y == 0) return 1.0f;
    // On a 4 x 4 grid at time 0.5, the numerator is 4. Tile (3,3) gives (4/6)^6 ≈ 0.088 and is
    // nearly gone, while tile (1,1) gives 2^6 and is whole. At time 1, every other tile gives 0.
    return std::pow(((1 - time) * gridSize_.x + (1 - time) * gridSize_.y) / (pos.x + pos.y), 6.0f);
}

CCFadeOutUpTiles* CCFadeOutUpTiles::actionWithSize(ccGridSize gridSize, float duration) {
    return create<CCFadeOutUpTiles>(gridSize, duration);
}

CCFadeOutUpTiles* CCFadeOutUpTiles::copy() const { return copyWithSize<CCFadeOutUpTiles>(); }

float CCFadeOutUpTiles::testFunc(ccGridSize pos, float time) const {
    // With 4 rows at time 0.5, s is 2. Row 1 gives 0.5^6 ≈ 0.016, row 3 gives 1.5^6 and is whole,
    // and row 0 gives 0 once time is above 0.
    const float s = time * gridSize_.y;
    if (s == 0) return 1.0f;
    return std::pow(pos.y / s, 6.0f);
}

void CCFadeOutUpTiles::transformTile(ccGridSize pos, float distance) {
    ccQuad3 q = originalTile(pos);
    // Only y moves; every corner keeps its original x.
    const float hy = stepOf(targetGrid()).y / 2 * (1 - distance);
    q.bl.y += hy;
    q.br.y += hy;
    q.tl.y -= hy;
    q.tr.y -= hy;
    setTile(pos, q);
}

CCFadeOutDownTiles* CCFadeOutDownTiles::actionWithSize(ccGridSize gridSize, float duration) {
    return create<CCFadeOutDownTiles>(gridSize, duration);
}

CCFadeOutDownTiles* CCFadeOutDownTiles::copy() const { return copyWithSize<CCFadeOutDownTiles>(); }

float CCFadeOutDownTiles::testFunc(ccGridSize pos, float time) const {
    // Row 0 always returns 1. With 4 rows at time 0.5, row 3 gives (2/3)^6 ≈ 0.088 and is nearly
    // gone, while row 1 gives 2^6 and is whole.
    if (pos.y == 0) return 1.0f;
    return std::pow((1 - time) * gridSize_.y / pos.y, 6.0f);
}

// ---- CCTurnOffTiles ----

CCTurnOffTiles* CCTurnOffTiles::actionWithSeed(int seed, ccGridSize gridSize, float duration) {
    auto* action = new CCTurnOffTiles();
    return ccAutoreleased(action, action->initWithSeed(seed, gridSize, duration));
}

CCTurnOffTiles* CCTurnOffTiles::actionWithSize(ccGridSize gridSize, float duration) {
    return create<CCTurnOffTiles>(gridSize, duration);
}

bool CCTurnOffTiles::initWithSeed(int seed, ccGridSize gridSize, float duration) {
    if (!initWithSize(gridSize, duration)) return false;
    seed_ = seed;
    return true;
}

CCTurnOffTiles* CCTurnOffTiles::copy() const {
    auto* copy = new CCTurnOffTiles();
    return ccInitialised(copy, copy->initWithSeed(seed_, gridSize_, duration_));
}

void CCTurnOffTiles::shuffle(int* array, unsigned count) { shuffleOrder(array, count); }

void CCTurnOffTiles::turnOnTile(ccGridSize pos) { setTile(pos, originalTile(pos)); }

void CCTurnOffTiles::turnOffTile(ccGridSize pos) { setTile(pos, ccQuad3{}); }

void CCTurnOffTiles::startWithTarget(NSObject* target) {
    CCTiledGrid3DAction::startWithTarget(target);
    tilesCount_ = tileCountOf(targetGrid());
    startOrder(seed_, tilesCount_, tilesOrder_);
    shuffle(tilesOrder_.data(), tilesCount_);
}

void CCTurnOffTiles::update(float t) {
    // This is the number of tiles already off, truncated. With 10 tiles at t = 0.35 it is 3, so
    // the first three entries of the shuffled order are off; at t = 1, all of them are.
    const unsigned off = static_cast<unsigned>(t * static_cast<float>(tilesCount_));
    for (unsigned k = 0; k < tilesCount_; ++k) {
        const int n = tilesOrder_[k];
        // Entries use the same x * height + y encoding as CCShuffleTiles; n = 7 on a 3-high grid
        // is tile (2, 1).
        const ccGridSize pos = ccg(n / gridSize_.y, n % gridSize_.y);
        if (k < off)
            turnOffTile(pos);
        else
            turnOnTile(pos);
    }
}

// ---- CCWavesTiles3D and CCJumpTiles3D ----

CCWavesTiles3D* CCWavesTiles3D::actionWithWaves(int waves, float amplitude, ccGridSize gridSize, float duration) {
    auto* action = new CCWavesTiles3D();
    return ccAutoreleased(action, action->initWithWaves(waves, amplitude, gridSize, duration));
}

bool CCWavesTiles3D::initWithWaves(int waves, float amplitude, ccGridSize gridSize, float duration) {
    if (!initWithSize(gridSize, duration)) return false;
    waves_ = waves;
    amplitude_ = amplitude;
    // update multiplies amplitude_ by amplitudeRate_, so a rate of 1 applies the full amplitude.
    amplitudeRate_ = 1.0f;
    return true;
}

CCWavesTiles3D* CCWavesTiles3D::copy() const {
    auto* copy = new CCWavesTiles3D();
    return ccInitialised(copy, copy->initWithWaves(waves_, amplitude_, gridSize_, duration_));
}

void CCWavesTiles3D::update(float t) {
    const float p = wavePhase(t, waves_), a = amplitude_ * amplitudeRate_;
    eachTile(this, [&](ccQuad3& q, int, int) {
        // The phase uses the tile's bottom-left corner in pixels, with 0.01 turning pixels into
        // radians. Tiles whose x + y differ by 100 pixels are one radian apart, while each tile
        // stays flat.
        const float z = std::sin(p + (q.bl.y + q.bl.x) * 0.01f) * a;
        q.bl.z = q.br.z = q.tl.z = q.tr.z = z;
    });
}

CCJumpTiles3D* CCJumpTiles3D::actionWithJumps(int jumps, float amplitude, ccGridSize gridSize, float duration) {
    auto* action = new CCJumpTiles3D();
    return ccAutoreleased(action, action->initWithJumps(jumps, amplitude, gridSize, duration));
}

bool CCJumpTiles3D::initWithJumps(int jumps, float amplitude, ccGridSize gridSize, float duration) {
    if (!initWithSize(gridSize, duration)) return false;
    jumps_ = jumps;
    amplitude_ = amplitude;
    amplitudeRate_ = 1.0f;
    return true;
}

CCJumpTiles3D* CCJumpTiles3D::copy() const {
    auto* copy = new CCJumpTiles3D();
    return ccInitialised(copy, copy->initWithJumps(jumps_, amplitude_, gridSize_, duration_));
}

void CCJumpTiles3D::update(float t) {
    const float a = amplitude_ * amplitudeRate_;
    const float sinz = std::sin(wavePhase(t, jumps_)) * a;
    // Shifting by pi negates the sine, so sinz2 equals -sin(2 pi jumps t) x a.
    const float sinz2 = std::sin(kPi * (t * static_cast<float>(jumps_) * 2 + 1)) * a;
    eachTile(this, [&](ccQuad3& q, int i, int j) {
        // The parity of i + j makes a chessboard: (0,0) and (1,1) take sinz, while (0,1) and (1,0)
        // take sinz2. Unlike in the waves, dz is added to the original depth.
        const float dz = (i + j) % 2 == 0 ? sinz : sinz2;
        for (ccVertex3F* c : {&q.bl, &q.br, &q.tl, &q.tr}) c->z += dz;
    });
}

// ---- CCSplitRows and CCSplitCols ----

CCSplitRows* CCSplitRows::actionWithRows(int rows, float duration) {
    auto* action = new CCSplitRows();
    return ccAutoreleased(action, action->initWithRows(rows, duration));
}

bool CCSplitRows::initWithRows(int rows, float duration) {
    // copy rebuilds the action from rows_, and the grid built here is one tile wide, so each tile
    // spans a whole row.
    rows_ = rows;
    return initWithSize(ccg(1, rows), duration);
}

CCSplitRows* CCSplitRows::copy() const {
    auto* copy = new CCSplitRows();
    return ccInitialised(copy, copy->initWithRows(rows_, duration_));
}

void CCSplitRows::startWithTarget(NSObject* target) {
    CCTiledGrid3DAction::startWithTarget(target);
    // The window size is read once, in pixels, when the action starts.
    winSize_ = CCDirector::sharedDirector()->winSizeInPixels();
}

void CCSplitRows::update(float t) {
    for (int j = 0; j < gridSize_.y; ++j) {
        ccQuad3 q = originalTile(ccg(0, j));
        // Row 0 moves left and row 1 moves right; at t = 0.5 with a 960-pixel window, each has
        // moved 480 pixels.
        const float dx = (j % 2 == 0 ? -1.0f : 1.0f) * winSize_.width * t;
        for (ccVertex3F* c : {&q.bl, &q.br, &q.tl, &q.tr}) c->x += dx;
        setTile(ccg(0, j), q);
    }
}

CCSplitCols* CCSplitCols::actionWithCols(int cols, float duration) {
    auto* action = new CCSplitCols();
    return ccAutoreleased(action, action->initWithCols(cols, duration));
}

bool CCSplitCols::initWithCols(int cols, float duration) {
    cols_ = cols;
    return initWithSize(ccg(cols, 1), duration);
}

CCSplitCols* CCSplitCols::copy() const {
    auto* copy = new CCSplitCols();
    return ccInitialised(copy, copy->initWithCols(cols_, duration_));
}

void CCSplitCols::startWithTarget(NSObject* target) {
    CCTiledGrid3DAction::startWithTarget(target);
    winSize_ = CCDirector::sharedDirector()->winSizeInPixels();
}

void CCSplitCols::update(float t) {
    for (int i = 0; i < gridSize_.x; ++i) {
        ccQuad3 q = originalTile(ccg(i, 0));
        // Column 0 moves down by height x t and column 1 moves up; at t = 1, each has moved one
        // full window height.
        const float dy = (i % 2 == 0 ? -1.0f : 1.0f) * winSize_.height * t;
        for (ccVertex3F* c : {&q.bl, &q.br, &q.tl, &q.tr}) c->y += dy;
        setTile(ccg(i, 0), q);
    }
}

}  // namespace glimward
