#pragma once
// The game's list view with one more list type: 4, the achievement rows. Every other type is the
// base's (7 = the maker's games).
#include "PlimListView.h"

class CustomListView : public PlimListView {
public:
    static const int kListTypeAchievements = 4;

    // flag is handed to the base as it is.
    static CustomListView* create(engine::CCArray* entries, float height, float width, int flag, int listType);

    void setupList() override;
    CCTableViewCell* getListCell(const char* identifier) override;
    void loadCell(CCTableViewCell* cell, int index) override;
};
