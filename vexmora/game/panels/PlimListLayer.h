#pragma once
// A framed list panel, 300 x 280 points times the iPad factor: brown, with a bottom bar, top and
// side edges, and a title on a tab above. The list view sits inside.
#include "CCLayerColor.h"

class PlimListView;

class PlimListLayer : public engine::CCLayerColor {
public:
    static PlimListLayer* create(PlimListView* list, const char* title);
    using engine::CCLayerColor::init;
    virtual bool init(PlimListView* list, const char* title);
};
