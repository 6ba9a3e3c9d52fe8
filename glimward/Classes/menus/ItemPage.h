#pragma once
// One page of the item select screen: up to five page items in a row across the item bar, with a
// ridge between neighbouring places (also where the page has fewer items).
#include <vector>

#include "nodes/CCLayer.h"

namespace glimward {

class MVMenuItem;

class ItemPage : public CCLayer {
public:
    static constexpr int kItemsPerPage = 5;

    // Autoreleased.
    static ItemPage* createPageWithItems(const std::vector<MVMenuItem*>& items);
    bool initPageWithItems(const std::vector<MVMenuItem*>& items);

    // Place i (0 to 4) on a window of the size, a the icon's width: x = m + a/2 + (a + 3) x i with
    // m = (W - 5a - 12)/2, y = H/2 + 13 (halves rounded down).
    static CGPoint itemPosition(int index, int iconWidth, CGSize window);
    // The ridge left of place i (1 to 4).
    static CGPoint ridgePosition(int index, int iconWidth, CGSize window);
    // How many items each page holds: 6 -> 5, 1; 5 -> 5; none -> one empty page.
    static std::vector<int> pageSizes(int itemCount);
};

}  // namespace glimward
