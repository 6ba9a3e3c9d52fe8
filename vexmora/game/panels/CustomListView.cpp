/*
 * Adds achievement rows to PlimListView. Each override handles list type 4 itself and passes any
 * other type to the base unchanged. Achievement rows are AchievementCell objects 80 points tall
 * times the iPad factor, filled from the dictionary at their index and coloured by index parity.
 */
#include "CustomListView.h"

#include "AchievementCell.h"
#include "CCArray.h"
#include "CCDictionary.h"
#include "CCDirector.h"

using namespace engine;

namespace {

float iPadFactor() { return CCDirector::sharedDirector()->getIPadScaleFactor(); }

}  // namespace

CustomListView* CustomListView::create(CCArray* entries, float height, float width, int flag, int listType) {
    CustomListView* list = new CustomListView();
    // A failed init deletes the object and returns null; otherwise the list is autoreleased.
    if (!list->init(entries, height, width, flag, listType)) {
        delete list;
        return nullptr;
    }
    list->autorelease();
    return list;
}

void CustomListView::setupList() {
    if (m_nListType != kListTypeAchievements) return PlimListView::setupList();
    m_fRowHeight = AchievementCell::kHeight * iPadFactor();
    m_pTableView->reloadData();
    m_pTableView->setTopPadding(20 * iPadFactor());
    // A single row sits one row below its container; the offset brings it to the top row's place.
    if (m_pEntries->count() == 1)
        m_pTableView->setContentOffsetY(m_fRowHeight);
    else
        m_pTableView->scrollToTop();
}

CCTableViewCell* CustomListView::getListCell(const char* identifier) {
    if (m_nListType != kListTypeAchievements) return PlimListView::getListCell(identifier);
    return new AchievementCell(identifier, m_fWidth, AchievementCell::kHeight * iPadFactor());
}

void CustomListView::loadCell(CCTableViewCell* cell, int index) {
    if (m_nListType != kListTypeAchievements) return PlimListView::loadCell(cell, index);
    auto* row = dynamic_cast<AchievementCell*>(cell);
    // A non-achievement cell or an index outside 0..numberOfRows()-1 leaves the cell unchanged.
    if (!row || index < 0 || index >= numberOfRows()) return;
    row->loadFromDictionary(dynamic_cast<CCDictionary*>(m_pEntries->objectAtIndex(static_cast<unsigned int>(index))));
    row->updateBGColor(index);
}
