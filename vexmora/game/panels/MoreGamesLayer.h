#pragma once
// The panel listing the maker's other games with their promotional pictures; opening it lowers
// the more-games manager's new-games flag.
#include "SlideInLayer.h"

namespace engine {
class CCArray;
}

class PlimListLayer;

class MoreGamesLayer : public SlideInLayer {
public:
    static constexpr int kMainMenuListColor = 5913600;  // red 0, green 60, blue 90

    static MoreGamesLayer* create();
    ~MoreGamesLayer() override;
    void customSetup() override;
    // Red in the low byte, green in the middle byte, blue in the high byte.
    void setListColor(int packed);

    PlimListLayer* getListPanel() { return m_pListPanel; }
    engine::CCArray* getGames() { return m_pGames; }

private:
    friend class SlideInLayer;
    MoreGamesLayer() = default;

    PlimListLayer* m_pListPanel = nullptr;
    engine::CCArray* m_pGames = nullptr;
};
