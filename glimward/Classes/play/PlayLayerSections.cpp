// PlayLayer: filing objects in sections and moving the window of live sections with the camera.
#include "BaseGameEntity.h"
#include "nodes/CCParallaxNode.h"
#include "PlayLayer.h"

namespace glimward {

// Files the object in the list of the section under its position and passes it that list, the
// index and the activate flag. A null object, a position outside the grid, or a level without
// sections files nothing.
void PlayLayer::addToSection(BaseGameEntity* object, bool activate) {
    if (!object) return;
    const int index = sectionForPos(object->position());
    // Above the top margin (an index past the grid) an object is filed nowhere, like below it.
    if (!grid_.contains(index) || sections_.empty()) return;
    // When addToDisabled is true the object goes to the section's inactive list. changeSection
    // switches that list together with the live one, so both follow the window.
    CCArray* list = object->addToDisabled() ? inactiveBlocks_[index] : sections_[index];
    object->addToSection(list, index, activate);
}

// True when the section lies in the window around lastSection_. Example with countX 10, spans 2
// and 1, lastSection_ 55 and index 67: the step is 12, giving column 22 at row -1 and 12 at row 0,
// but 2 at row 1, which is inside. Before any window is set (lastSection_ below 0) nothing is in
// view.
bool PlayLayer::isSectionInView(int index) const {
    if (lastSection_ < 0 || !grid_.contains(index)) return false;
    // The same walk as the window switches: a column offset may run into the next row.
    const long long step = static_cast<long long>(index) - lastSection_;
    for (int row = -sectionViewSpanY_; row <= sectionViewSpanY_; ++row) {
        const long long col = step - static_cast<long long>(row) * grid_.countX;
        if (col >= -sectionViewSpanX_ && col <= sectionViewSpanX_) return true;
    }
    return false;
}

void PlayLayer::updateVisibility() {
    if (sections_.empty()) return;
    const CGPoint centre = CGPointMake(cameraPos_.x + screenWidthHalf_, cameraPos_.y + screenHeightHalf_);
    const int now = sectionForPos(centre);
    const int before = lastSection_;
    if (now == before) return;
    const int sx = sectionViewSpanX_, sy = sectionViewSpanY_;
    // The strip for the forward step is switched off around the old centre, and the strip for the
    // reverse step is switched on around the new one.
    const SectionStrip left = sectionStripForStep(now - before, sx, sy, grid_.countX);
    if (left.kind == SectionStrip::kJump) {
        switchVisibility(centre);
    } else {
        const SectionStrip entered = sectionStripForStep(before - now, sx, sy, grid_.countX);
        // In the diagonal case the strips name the part to keep: the whole old window goes off
        // except the left strip, and the whole new one comes on except the entered strip.
        if (left.kind == SectionStrip::kDiagonal) {
            changeSectionsWithExcludeVisible(false, before, -sy, sy, -sx, sx, left.rowsB, left.rowsT, left.colsL,
                                             left.colsR);
            changeSectionsWithExcludeVisible(true, now, -sy, sy, -sx, sx, entered.rowsB, entered.rowsT, entered.colsL,
                                             entered.colsR);
        } else {
            changeSectionsVisible(false, before, left.rowsB, left.rowsT, left.colsL, left.colsR);
            changeSectionsVisible(true, now, entered.rowsB, entered.rowsT, entered.colsL, entered.colsR);
        }
    }
    // In the jump case switchVisibility has already stored this same section.
    lastSection_ = now;
}

// Turns the whole window around the last section off (skipped when it is -1), then the whole
// window around the point's section on. Sections in both windows go off and on again.
void PlayLayer::switchVisibility(CGPoint point) {
    const int sx = sectionViewSpanX_, sy = sectionViewSpanY_;
    if (lastSection_ != -1) changeSectionsVisible(false, lastSection_, -sy, sy, -sx, sx);
    const int section = sectionForPos(point);
    changeSectionsVisible(true, section, -sy, sy, -sx, sx);
    lastSection_ = section;
}

void PlayLayer::changeSectionList(CCArray* list, bool visible) {
    // By index: an object may re-file itself while it switches.
    for (uint32_t i = 0; i < list->count(); ++i) {
        BaseGameEntity* object = static_cast<BaseGameEntity*>(list->objectAtIndex(i));
        if (visible) {
            object->activateObject(kCallSection);
        } else {
            object->deactivateObject(kCallSection);
        }
    }
}

// Both filed lists of a section switch together. Out-of-grid indexes and a level without sections
// do nothing.
void PlayLayer::changeSection(int index, bool visible) {
    if (!grid_.contains(index) || sections_.empty()) return;
    changeSectionList(sections_[index], visible);
    changeSectionList(inactiveBlocks_[index], visible);
    // Enemies come alive with their section but are not put away when it leaves the window.
    if (visible) changeSectionList(npcContainer_[index], visible);
}

void PlayLayer::changeSectionsVisible(bool visible, int fromSection, int rowsB, int rowsT, int colsL, int colsR) {
    // An empty exclusion (rows 1..0).
    changeSectionsWithExcludeVisible(visible, fromSection, rowsB, rowsT, colsL, colsR, 1, 0, 1, 0);
}

void PlayLayer::changeSectionsWithExcludeVisible(bool visible, int fromSection, int rowsB, int rowsT, int colsL,
                                                 int colsR, int rowsBE, int rowsTE, int colsLE, int colsRE) {
    // Columns outside, rows inside, and the exclusion rectangle is skipped first. A column offset
    // is not clipped at the row's edge: from 50 with countX 10, column -1 gives 49, the last
    // section of the previous row. Only indexes outside 0 .. total - 1 are dropped.
    for (int col = colsL; col <= colsR; ++col) {
        for (int row = rowsB; row <= rowsT; ++row) {
            if (row >= rowsBE && row <= rowsTE && col >= colsLE && col <= colsRE) continue;
            // Wide: a section far past the grid must not wrap around into it.
            const long long index =
                static_cast<long long>(fromSection) + col + static_cast<long long>(row) * grid_.countX;
            if (index >= 0 && index < grid_.total) changeSection(static_cast<int>(index), visible);
        }
    }
}

void PlayLayer::calculateNewSectionSpan(int zoom) {
    const int span = sectionSpanXForZoom(screenWidthHalf_, zoom);
    if (span != sectionViewSpanX_) changeSectionViewSpan(span);
}

// Switches only the difference between the old and new windows around lastSection_. A narrower
// span turns off the old window minus the new; a wider or equal one turns on the new window minus
// the old. With no window yet, only the spans change.
void PlayLayer::changeSectionViewSpan(int spanX) {
    const int oldX = sectionViewSpanX_, oldY = sectionViewSpanY_;
    const int spanY = sectionSpanYForSpanX(spanX, sectionConvert_);
    if (lastSection_ >= 0) {
        if (spanX < oldX) {
            changeSectionsWithExcludeVisible(false, lastSection_, -oldY, oldY, -oldX, oldX, -spanY, spanY, -spanX,
                                             spanX);
        } else {
            changeSectionsWithExcludeVisible(true, lastSection_, -spanY, spanY, -spanX, spanX, -oldY, oldY, -oldX,
                                             oldX);
        }
    }
    lastSectionViewSpanX_ = oldX;
    lastSectionViewSpanY_ = oldY;
    sectionViewSpanX_ = spanX;
    sectionViewSpanY_ = spanY;
}

void PlayLayer::updateBGVisibility() {
    if (mgGridContainer_.empty()) return;
    // The mid-ground window follows the camera at half speed: its point is half the camera
    // position plus half a screen.
    const int now =
        sectionForPos(CGPointMake(cameraPos_.x * 0.5f + screenWidthHalf_, cameraPos_.y * 0.5f + screenHeightHalf_));
    if (now == lastMGSection_) return;
    if (lastMGSection_ >= 0) changeSectionsVisibleBG(false, lastMGSection_, mgGridContainer_);
    changeSectionsVisibleBG(true, now, mgGridContainer_);
    lastMGSection_ = now;
}

void PlayLayer::changeSectionsVisibleBG(bool visible, int fromSection, const std::vector<CCArray*>& grid) {
    // A fixed 5 x 5 block with no exclusion, bounded by the background grid's size rather than
    // grid_.total. A move switches the old block off before the new one comes on.
    for (int col = -2; col <= 2; ++col) {
        for (int row = -2; row <= 2; ++row) {
            const long long index =
                static_cast<long long>(fromSection) + col + static_cast<long long>(row) * grid_.countX;
            if (index < 0 || index >= static_cast<long long>(grid.size())) continue;
            changeSectionList(grid[static_cast<size_t>(index)], visible);
        }
    }
}

void PlayLayer::toggleBackground(bool visible) {
    if (middleParallax_) middleParallax_->setVisible(visible);
    if (parallax_) parallax_->setVisible(visible);
}

}  // namespace glimward
