/*
 * Runs grid effects on a node and manages the grid they draw through. Starting any grid action
 * either installs a fresh grid of the action's kind and size on the target or, when the target's
 * grid has a positive reuse count, continues on that grid instead. The mesh and tiled bases find
 * the target's current grid by dynamic cast, so reads return zeroed values and writes are dropped
 * when the grid is absent or of the other kind. The amplitude wrappers retain a wrapped effect,
 * forward start and time to it, and set its amplitude rate before each frame. For reuse, a
 * CCReuseGrid must start before the grid action that should reuse.
 */
#include "actions/CCActionGrid.h"

#include <cmath>

#include "grids/CCGrid3D.h"
#include "nodes/CCNode.h"
#include "grids/CCTiledGrid3D.h"
#include "base/ccMacros.h"
#include "support/ccRandom.h"

namespace glimward {

// ---- CCGridAction ----

bool CCGridAction::initWithSize(ccGridSize gridSize, float duration) {
    // When the base init fails, the grid size is left unset and the action must not be used.
    if (!CCActionInterval::initWithDuration(duration)) return false;
    gridSize_ = gridSize;
    return true;
}

CCGridBase* CCGridAction::grid() const {
    // Only the mesh and tiled subclasses can make a grid; reaching this base version is a
    // programming error.
    NSAssert(false, "GridBase: Abstract class needs implementation");
    return nullptr;
}

void CCGridAction::startWithTarget(NSObject* target) {
    CCActionInterval::startWithTarget(target);
    // The grid is made before the reuse check, so on the reuse path it is simply never installed.
    CCGridBase* newGrid = grid();
    CCNode* node = targetNode();
    CCGridBase* targetGrid = node->grid();
    // A positive reuse count is what CCReuseGrid leaves behind; without one, any existing grid is
    // replaced.
    if (targetGrid && targetGrid->reuseGrid() > 0) {
        const ccGridSize size = targetGrid->gridSize();
        NSAssert(targetGrid->active() && size.x == gridSize_.x && size.y == gridSize_.y && isGridOfKind(targetGrid),
                 "GridBase: Cannot reuse grid");
        targetGrid->reuse();
        return;
    }
    // The old grid is switched off before the node's grid is replaced, so it stops drawing even if
    // something else still holds it.
    if (targetGrid && targetGrid->active()) targetGrid->setActive(false);
    // A grid that could not be made leaves the node without one: it draws plainly.
    node->setGrid(newGrid);
    if (newGrid) newGrid->setActive(true);
}

// For example, t = 0.5 with 2 waves gives 0.5 x pi x 2 x 2, about 6.283, one full cycle per wave
// by mid-action.
float CCGridAction::wavePhase(float t, int waves) { return t * 3.1415927f * static_cast<float>(waves) * 2; }

float CCGridAction::shakeOffset(int range) {
    // Without this, the modulo below would divide by zero.
    if (range == 0) return 0;
    // With range 3 the draw is taken modulo 6 and shifted by 3, so draws of 0 and 5 give -3 and 2.
    return static_cast<float>(ccRandom() % (2L * range) - range);
}

CCActionInterval* CCGridAction::reverse() const {
    // reverse() is const but the reversing wrapper takes a non-const action, hence the cast.
    return CCReverseTime::actionWithAction(const_cast<CCGridAction*>(this));
}

// ---- CCGrid3DAction ----

CCGridBase* CCGrid3DAction::grid() const { return CCGrid3D::gridWithSize(gridSize_); }

// The cast yields null for any other kind or a null grid, which converts to false.
bool CCGrid3DAction::isGridOfKind(const CCGridBase* grid) const { return dynamic_cast<const CCGrid3D*>(grid); }

// Looked up on every access, so a grid swapped in by another action is seen at once.
CCGrid3D* CCGrid3DAction::targetGrid() const { return dynamic_cast<CCGrid3D*>(targetNode()->grid()); }

ccVertex3F CCGrid3DAction::vertex(ccGridSize pos) const {
    CCGrid3D* g = targetGrid();
    return g ? g->vertex(pos) : ccVertex3F{};
}

ccVertex3F CCGrid3DAction::originalVertex(ccGridSize pos) const {
    CCGrid3D* g = targetGrid();
    return g ? g->originalVertex(pos) : ccVertex3F{};
}

void CCGrid3DAction::setVertex(ccGridSize pos, ccVertex3F vertex) {
    if (CCGrid3D* g = targetGrid()) g->setVertex(pos, vertex);
}

// ---- CCTiledGrid3DAction ----

CCGridBase* CCTiledGrid3DAction::grid() const { return CCTiledGrid3D::gridWithSize(gridSize_); }

bool CCTiledGrid3DAction::isGridOfKind(const CCGridBase* grid) const {
    return dynamic_cast<const CCTiledGrid3D*>(grid);
}

CCTiledGrid3D* CCTiledGrid3DAction::targetGrid() const {
    return dynamic_cast<CCTiledGrid3D*>(targetNode()->grid());
}

ccQuad3 CCTiledGrid3DAction::tile(ccGridSize pos) const {
    CCTiledGrid3D* g = targetGrid();
    return g ? g->tile(pos) : ccQuad3{};
}

ccQuad3 CCTiledGrid3DAction::originalTile(ccGridSize pos) const {
    CCTiledGrid3D* g = targetGrid();
    return g ? g->originalTile(pos) : ccQuad3{};
}

void CCTiledGrid3DAction::setTile(ccGridSize pos, ccQuad3 coords) {
    if (CCTiledGrid3D* g = targetGrid()) g->setTile(pos, coords);
}

// ---- amplitude wrappers ----

CCAmplitudeWrapper::~CCAmplitudeWrapper() {
    // Balances the retain taken in initWithAction.
    if (other_) other_->release();
}

bool CCAmplitudeWrapper::initWithAction(CCActionInterval* action, float duration) {
    NSAssert(action != nullptr, "Argument must be non-nil");
    if (!CCActionInterval::initWithDuration(duration)) return false;
    rate_ = 1.0f;
    // The new action is retained before the old one is released, so re-initialising with the same
    // action does not free it.
    action->retain();
    if (other_) other_->release();
    other_ = action;
    return true;
}

CCAmplitudeWrapper* CCAmplitudeWrapper::copy() const {
    CCAmplitudeWrapper* copy = makeEmpty();
    // The wrapped effect is copied too, so the copy never shares it with the original.
    copy = ccInitialised(copy, copy->initWithAction(ccAutoreleasedCopy(other_), duration_));
    // The rate is copied only after init, because init resets it to 1.0.
    if (copy) copy->rate_ = rate_;
    return copy;
}

void CCAmplitudeWrapper::startWithTarget(NSObject* target) {
    CCActionInterval::startWithTarget(target);
    // The wrapped effect is started on the same target so it installs or reuses the grid itself.
    other_->startWithTarget(target);
}

void CCAmplitudeWrapper::update(float t) {
    // The rate is set before the time is forwarded, so this frame's vertices already use the new
    // strength.
    other_->setAmplitudeRate(amplitudeAt(t));
    other_->update(t);
}

CCAmplitudeWrapper* CCAmplitudeWrapper::reverse() const {
    CCAmplitudeWrapper* reverse = makeEmpty();
    // The rate is not carried over, so the reverse starts at 1.0.
    return ccAutoreleased(reverse, reverse->initWithAction(other_->reverse(), duration_));
}

CCAccelDeccelAmplitude* CCAccelDeccelAmplitude::actionWithAction(CCActionInterval* action, float duration) {
    return create<CCAccelDeccelAmplitude>(action, duration);
}

float CCAccelDeccelAmplitude::amplitudeAt(float t) const {
    // For example, t = 0.75 gives u = 1.5, mirrored to 0.5; with rate 2 the amplitude is 0.25, and
    // at t = 0.5 it peaks at 1.
    float u = t * 2;
    if (u > 1) u = 1 - (u - 1);
    return std::pow(u, rate_);
}

CCAccelAmplitude* CCAccelAmplitude::actionWithAction(CCActionInterval* action, float duration) {
    return create<CCAccelAmplitude>(action, duration);
}

// For example, t = 0.5 with rate 2 gives 0.25, so the effect starts weak and reaches full strength
// at the end.
float CCAccelAmplitude::amplitudeAt(float t) const { return std::pow(t, rate_); }

CCDeccelAmplitude* CCDeccelAmplitude::actionWithAction(CCActionInterval* action, float duration) {
    return create<CCDeccelAmplitude>(action, duration);
}

// For example, t = 0.25 with rate 1 gives 0.75, full strength at the start and none at the end.
float CCDeccelAmplitude::amplitudeAt(float t) const { return std::pow(1 - t, rate_); }

// ---- CCStopGrid and CCReuseGrid ----

CCStopGrid* CCStopGrid::action() {
    auto* action = new CCStopGrid();
    return ccAutoreleased(action, action->init());
}

CCStopGrid* CCStopGrid::copy() const {
    auto* copy = new CCStopGrid();
    return ccInitialised(copy, copy->init());
}

void CCStopGrid::startWithTarget(NSObject* target) {
    CCActionInstant::startWithTarget(target);
    CCGridBase* grid = targetNode()->grid();
    // An inactive grid or a node without one is left as it is.
    if (grid && grid->active()) grid->setActive(false);
}

CCReuseGrid* CCReuseGrid::actionWithTimes(int times) {
    auto* action = new CCReuseGrid();
    return ccAutoreleased(action, action->initWithTimes(times));
}

bool CCReuseGrid::initWithTimes(int times) {
    if (!CCActionInstant::init()) return false;
    t_ = times;
    return true;
}

CCReuseGrid* CCReuseGrid::copy() const {
    auto* copy = new CCReuseGrid();
    return ccInitialised(copy, copy->initWithTimes(t_));
}

void CCReuseGrid::startWithTarget(NSObject* target) {
    CCActionInstant::startWithTarget(target);
    CCGridBase* grid = targetNode()->grid();
    // The counts add up: a count of 1 plus a CCReuseGrid of 2 gives 3. An inactive grid ignores
    // the request.
    if (grid && grid->active()) grid->setReuseGrid(grid->reuseGrid() + t_);
}

}  // namespace glimward
