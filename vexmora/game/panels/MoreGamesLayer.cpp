/*
 * Builds the panel listing other games. customSetup clears the manager's new-games flag, retains
 * its game list and shows it as a base games list inside a titled PlimListLayer centred on screen.
 * The destructor evicts each row's picture from the texture cache under both its plain name and
 * its library-directory path, then releases the list. setListColor unpacks a packed colour onto
 * the panel.
 */
#include "MoreGamesLayer.h"

#include "CCArray.h"
#include "CCDirector.h"
#include "CCString.h"
#include "CCTextureCache.h"
#include "CustomListView.h"
#include "MoreGamesManager.h"
#include "GameFolders.h"
#include "PlimListLayer.h"

using namespace engine;

MoreGamesLayer* MoreGamesLayer::create() { return createPanel<MoreGamesLayer>("MoreGamesLayer"); }

MoreGamesLayer::~MoreGamesLayer() {
    // A layer whose customSetup never ran holds no list and has nothing to evict or release.
    if (!m_pGames) return;
    // The rows' pictures are cached under the name they were loaded by: the "-hd" one on
    // high-resolution screens, and the Library path for downloaded pictures.
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    const std::string library = GameFolders::libraryDirectory() + "/";
    for (unsigned int i = 0; i < m_pGames->count(); ++i) {
        // Each element is cast to CCString, and its text is mapped to the cached picture name.
        const std::string name =
            MoreGamesManager::promoImageName(static_cast<CCString*>(m_pGames->objectAtIndex(i))->m_sString);
        cache->removeTextureForKey(name.c_str());
        cache->removeTextureForKey((library + name).c_str());
    }
    m_pGames->release();
}

void MoreGamesLayer::customSetup() {
    MoreGamesManager* manager = MoreGamesManager::sharedState();
    manager->setHasNewGames(false);
    m_pGames = manager->getMoreGames();
    // Retained so the list outlives this call; the destructor releases it.
    m_pGames->retain();

    CCDirector* director = CCDirector::sharedDirector();
    const float f = director->getIPadScaleFactor();
    const CCSize win = director->getWinSize();
    CustomListView* list = CustomListView::create(m_pGames, 280 * f, 300 * f, 0, PlimListView::kListTypeGames);
    m_pListPanel = PlimListLayer::create(list, "Varnok Games:");
    // On failure m_pListPanel stays null, which also makes setListColor do nothing.
    if (!m_pListPanel) return;
    m_pListPanel->setPosition(CCPoint((win.width - 300 * f) / 2, (win.height - 280 * f) / 2));
    getInternalLayer()->addChild(m_pListPanel);
}

void MoreGamesLayer::setListColor(int packed) {
    if (!m_pListPanel) return;
    // For 5913600 (0x5A3C00) this gives red 0, green 0x3C = 60 and blue 0x5A = 90.
    m_pListPanel->setColor(ccColor3B{static_cast<unsigned char>(packed & 0xFF),
                                     static_cast<unsigned char>((packed >> 8) & 0xFF),
                                     static_cast<unsigned char>((packed >> 16) & 0xFF)});
}
