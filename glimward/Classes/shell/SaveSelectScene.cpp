/*
 * Builds the save-slot screen as a layer. setupMenus makes a play menu and a delete menu of slot
 * buttons, plus two corner toggles, and records each slot button's world position. presentSaves
 * then fills two containers with captions and summaries placed at those positions, so it must run
 * after setupMenus. showMode shows one of two sets, chosen by inDeleteMode_: the play menu, the
 * first toggle and the summaries, or the delete menu, the second toggle and the "Delete" captions.
 * Leaving goes through leaveTo. A delete waits for the alert's answer in MVAlert and then rebuilds
 * the captions.
 */
#include "SaveSelectScene.h"

#include <algorithm>

#include "AppDelegate.h"
#include "director/CCDirector.h"
#include "labels/CCLabelBMFont.h"
#include "menus/CCMenu.h"
#include "menus/CCMenuItemSprite.h"
#include "nodes/CCScene.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "transitions/CCTransition.h"
#include "CreateSaveScene.h"
#include "GameManager.h"
#include "LevelScene.h"
#include "MenuScene.h"
#include "MenuSceneBackground.h"
#include "ShellMenus.h"
#include "ShellSounds.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {
constexpr float kSlotPadding = 15;
constexpr float kMenuY = 140;
constexpr float kDesignCentreX = 240;
constexpr float kHeroLeftOfCentre = 90;
constexpr float kCaptionBelowCentre = 5;
const char* const kFont = "goldFont.fnt";
}  // namespace

// Integer division truncates, so a health of 11 gives 2, and any negative health gives 0.
int SaveSelectScene::heartPieces(int health) { return std::max(0, health / 4); }

// A width of 150 gives 100 / 150, about 0.67; a width of 80 keeps the scale at 1.
float SaveSelectScene::nameScale(float width) { return width > kNameWidth ? kNameWidth / width : 1.0f; }

CCScene* SaveSelectScene::scene() {
    CCScene* scene = CCScene::node();
    SaveSelectScene* layer = node();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

SaveSelectScene* SaveSelectScene::node() {
    auto* layer = new SaveSelectScene();
    return ccAutoreleased(layer, layer->init());
}

bool SaveSelectScene::init() {
    if (!CCLayer::init()) return false;
    // The containers are added at z 3, above the menus, so captions draw over the slot buttons.
    infoContainer_ = CCLayer::node();
    deleteContainer_ = CCLayer::node();
    if (CCSprite* backdrop = MenuSceneBackground::titleBackdrop()) addChild(backdrop, -1);
    addChild(infoContainer_, 3);
    addChild(deleteContainer_, 3);
    deleteContainer_->setVisible(false);
    setupMenus();
    presentSaves();
    return true;
}

void SaveSelectScene::onEnter() {
    CCLayer::onEnter();
    // The back-key handler is keyed by this and popped in onExit, so it answers only while the
    // scene is entered.
    AppDelegate::get()->backKeys().push(this, [this] { onBack(nullptr); });
}

void SaveSelectScene::onExit() {
    AppDelegate::get()->backKeys().pop(this);
    CCLayer::onExit();
}

CCMenu* SaveSelectScene::slotMenu(const char* frame, void (SaveSelectScene::*action)(NSObject*)) {
    CCMenu* menu = CCMenu::menuWithItems({});
    // Tags 1 to kSlots are how onPlay and onDelete read the slot from the sender. A missing frame
    // skips that slot, leaving no child under its tag.
    for (int slot = 1; slot <= kSlots; ++slot) {
        CCSprite* picture = CCSprite::spriteWithSpriteFrameName(frame);
        CCMenuItemSprite* item = picture ? CCMenuItemSprite::itemFromNormalSprite(picture, nullptr, this, action) : nullptr;
        if (!item) continue;
        item->setTag(slot);
        menu->addChild(item);
    }
    menu->alignItemsVerticallyWithPadding(kSlotPadding);
    // Centres the aligned column at design point (240, 140), moved by onScreen for larger windows.
    menu->setPosition(onScreen(CGPoint{kDesignCentreX, kMenuY}));
    addChild(menu);
    return menu;
}

CCMenu* SaveSelectScene::cornerMenu(const char* frame, void (SaveSelectScene::*action)(NSObject*), bool right) {
    CCMenu* menu = cornerButton(frame, this, action, right);
    // An empty menu keeps the mode switch working without its picture.
    if (!menu) menu = CCMenu::menuWithItems({});
    addChild(menu);
    return menu;
}

void SaveSelectScene::setupMenus() {
    // Set before the sheet loads, so its texture is created in RGBA4444.
    CCTexture2D::setDefaultAlphaPixelFormat(kPixelFormatRGBA4444);
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("MenuSheet.plist");
    normalMenu_ = slotMenu("save_btn.png", &SaveSelectScene::onPlay);
    deleteMenu_ = slotMenu("save_btn_delete.png", &SaveSelectScene::onDelete);
    // Both toggles sit in the same right corner, and showMode shows only one of them, so the
    // button seems to change picture.
    toggleMenu1_ = cornerMenu("delete_btn.png", &SaveSelectScene::toggleDelete, true);
    toggleMenu2_ = cornerMenu("delete_btn_dwn.png", &SaveSelectScene::toggleDelete, true);
    cornerMenu("back_btn.png", &SaveSelectScene::onBack, false);
    for (int slot = 1; slot <= kSlots; ++slot) {
        CCNode* item = normalMenu_->getChildByTag(slot);
        // Read after alignment and positioning, so these are the buttons' final centres; a missing
        // button leaves (0, 0).
        savePos_[slot - 1] = item ? item->convertToWorldSpaceAR(CGPoint{0, 0}) : CGPoint{0, 0};
    }
    inDeleteMode_ = false;
    showMode();
}

void SaveSelectScene::presentSaves() {
    // Cleaning both containers first means each call after a delete rebuilds the slots instead of
    // piling captions on top of old ones.
    infoContainer_->removeAllChildrenWithCleanup(true);
    deleteContainer_->removeAllChildrenWithCleanup(true);
    for (int slot = 1; slot <= kSlots; ++slot) presentSlot(slot);
}

void SaveSelectScene::presentSlot(int slot) {
    const CGPoint at = savePos(slot);
    // Every slot, used or empty, gets a "Delete" caption.
    if (CCLabelBMFont* caption = CCLabelBMFont::labelWithString("Delete", kFont)) {
        caption->setPosition(CGPoint{at.x, at.y - kCaptionBelowCentre});
        deleteContainer_->addChild(caption);
    }
    const platform::PlistValue* info = GameManager::sharedState()->getSaveInfo(slot);
    // Anything other than a dictionary counts as an empty slot.
    if (!info || !info->isDict()) {
        if (CCLabelBMFont* fresh = CCLabelBMFont::labelWithString("New Game", kFont)) {
            fresh->setPosition(CGPoint{at.x, at.y - kCaptionBelowCentre});
            infoContainer_->addChild(fresh);
        }
        return;
    }
    CCSprite* hero = CCSprite::spriteWithSpriteFrameName("MainCharacter_Frost.png");
    if (hero) {
        hero->setPosition(CGPoint{at.x - kHeroLeftOfCentre, at.y});
        // Alias parameters give the hero's texture nearest-neighbour filtering.
        if (hero->texture()) hero->texture()->setAliasTexParameters();
        infoContainer_->addChild(hero);
        const CGSize heroSize = hero->contentSize();
        const int pieces = heartPieces(info->getInt("health"));
        for (int i = 0; i < pieces; ++i) {
            CCSprite* heart = CCSprite::spriteWithSpriteFrameName("heartPiece_interface.png");
            if (!heart) break;
            // Hearts run rightwards from the hero's centre plus its width. For a hero 30 wide and
            // hearts 10 wide, they fall at x + 30, x + 40 and so on, a third of the hero's height
            // above its centre.
            heart->setPosition(CGPoint{hero->position().x + heroSize.width + i * heart->contentSize().width,
                                       hero->position().y + heroSize.height / 3});
            infoContainer_->addChild(heart);
        }
    }
    if (CCLabelBMFont* name = CCLabelBMFont::labelWithString(info->getString("saveName"), kFont)) {
        name->setPosition(at);
        name->setScale(nameScale(name->contentSize().width));
        infoContainer_->addChild(name);
    }
}

void SaveSelectScene::leaveTo(CCScene* scene) {
    // leaving_ is never cleared, so only the first accepted leave starts a fade. A null scene
    // leaves the flag unset, so a later tap can try again.
    if (leaving_ || !scene) return;
    leaving_ = true;
    if (CCScene* fade = CCTransitionFade::transitionWithDuration(kLeaveFadeSeconds, scene))
        CCDirector::sharedDirector()->replaceScene(fade);
}

void SaveSelectScene::onPlay(NSObject* sender) {
    playShellEffect(kSelectSound);
    // The sender's tag is the slot number that slotMenu set.
    const int slot = static_cast<CCNode*>(sender)->tag();
    GameManager* game = GameManager::sharedState();
    if (game->doesSaveExist(slot)) {
        game->loadSaveNumber(slot);
        leaveTo(LevelScene::scene());
    } else {
        createNewSave(slot);
    }
}

void SaveSelectScene::createNewSave(int slot) { leaveTo(CreateSaveScene::sceneWithNewSaveNumber(slot)); }

void SaveSelectScene::onBack(NSObject* sender) { leaveTo(MenuScene::scene()); }

void SaveSelectScene::onDelete(NSObject* sender) {
    // The slot is stored because the alert answers later, through MVAlert.
    activeSave_ = static_cast<CCNode*>(sender)->tag();
    showDeleteConfirmation();
}

void SaveSelectScene::showDeleteConfirmation() {
    MVAlertLayer* alert = MVAlertLayer::createLayerWithParent(
        this, "Delete Save", "Are you sure you want to delete the saved game?", "Cancel", "Yes");
    if (alert) alert->show();
}

void SaveSelectScene::MVAlert(MVAlertLayer* alert, bool clicked) {
    // Only a true clicked deletes, and it deletes the slot that the last onDelete stored. Delete
    // mode stays on after the rebuild.
    if (!clicked) return;
    GameManager::sharedState()->deleteSave(activeSave_);
    presentSaves();
}

void SaveSelectScene::toggleDelete(NSObject* sender) {
    inDeleteMode_ = !inDeleteMode_;
    showMode();
}

void SaveSelectScene::showMode() {
    normalMenu_->setVisible(!inDeleteMode_);
    toggleMenu1_->setVisible(!inDeleteMode_);
    infoContainer_->setVisible(!inDeleteMode_);
    deleteMenu_->setVisible(inDeleteMode_);
    toggleMenu2_->setVisible(inDeleteMode_);
    deleteContainer_->setVisible(inDeleteMode_);
}

}  // namespace glimward
