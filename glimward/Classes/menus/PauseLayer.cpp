/*
 * Builds and runs the pause menu over a dark backdrop. A row of resume, restart and quit buttons
 * sits at the bottom centre, with a "UI" toggle and a sound button added to the same menu. Above
 * them are a panel with three tabs and the item select layer. Only the items tab has content of
 * its own; choosing any other tab just hides the item layer. Resume, the back key and a confirmed
 * quit or restart all leave through leaveWithSound, which pushes the quick slots out, resumes the
 * play layer and removes this layer before quit or restart acts on the play layer.
 */
#include "PauseLayer.h"

#include "AppDelegate.h"
#include "actions/CCActionInstant.h"
#include "director/CCDirector.h"
#include "labels/CCLabelBMFont.h"
#include "menus/CCMenu.h"
#include "menus/CCMenuItemLabel.h"
#include "menus/CCMenuItemSprite.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrameCache.h"
#include "ControlLayer.h"
#include "GameManager.h"
#include "BaseMenuItem.h"
#include "ItemSelectLayer.h"
#include "OptionsLayer.h"
#include "PlayLayer.h"
#include "Player.h"
#include "ShellMenus.h"
#include "ShellSounds.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

namespace {

// An alpha of 200 out of 255 darkens the game heavily.
constexpr uint8_t kBackdropOpacity = 200;
constexpr int kZPanel = 1, kZMenu = 2, kZTabs = 2;
constexpr float kButtonPadding = 50, kSoundScale = 0.6f, kPanelDrop = 30, kTabDrop = 9, kTabInset = 10;
// From the bottom right corner.
const CGPoint kUIButtonIn{30, 30};
constexpr float kDesignCentreX = 240, kDesignHeight = 320;
constexpr float kRestartFadeSeconds = 2.0f, kTrailWarp = 0.5f;

// The frames of each tab, deselected and selected.
const char* const kTabFrames[3][2] = {
    {"interface_tab_items_deselected.png", "interface_tab_items_selected.png"},
    {"interface_tab_character_deselected.png", "interface_tab_character_selected.png"},
    {"interface_tab_quests_deselected.png", "interface_tab_quests_selected.png"},
};

// A button needs a sprite per state, because a node has one parent. The result is null if the
// frame is missing.
CCMenuItemSprite* frameButton(const char* frame, NSObject* target, void (PauseLayer::*selector)()) {
    CCSprite* normal = CCSprite::spriteWithSpriteFrameName(frame);
    CCSprite* selected = CCSprite::spriteWithSpriteFrameName(frame);
    if (!normal || !selected) return nullptr;
    return CCMenuItemSprite::itemFromNormalSprite(normal, selected, target, selector);
}

}  // namespace

PauseLayer* PauseLayer::node() {
    auto* layer = new PauseLayer();
    return ccAutoreleased(layer, layer->init());
}

PlayLayer* PauseLayer::playLayer() { return GameManager::sharedState()->playLayer(); }

bool PauseLayer::init() {
    if (!initWithColor(ccc4(0, 0, 0, kBackdropOpacity))) return false;
    setIsTouchEnabled(true);
    // The sheet is loaded before any sprite below asks for one of its frames.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("UISheet.plist");
    const CGSize win = CCDirector::sharedDirector()->winSize();
    setupButtons(win);
    setupTabs(win);
    itemSelectLayer_ = ItemSelectLayer::node();
    if (itemSelectLayer_) addChild(itemSelectLayer_, kZItemSelect);
    touchHash_ = nullptr;
    // Starting from 0 makes activateTab(kTabItems) see a change and call showTab. If the two
    // matched, it would return false and draw no tab.
    activePauseTab_ = 0;
    activateTab(kTabItems);
    return true;
}

void PauseLayer::setupButtons(CGSize win) {
    CCMenuItemSprite* resume = nullptr;
    if (CCSprite* play = CCSprite::spriteWithSpriteFrameName("Play_Btn.png")) {
        resume = CCMenuItemSprite::itemFromNormalSprite(play, CCSprite::spriteWithSpriteFrameName("Play_Btn.png"), this,
                                                        &PauseLayer::onResume);
    }
    CCMenuItemSprite* restart = frameButton("Replay_Btn.png", this, &PauseLayer::showRestartConfirmation);
    CCMenuItemSprite* quit = frameButton("Menu_Btn.png", this, &PauseLayer::showQuitConfirmation);
    // If any one of the three frames is missing, there is no menu_, and so no UI or sound button
    // either.
    if (!resume || !restart || !quit) {
        platform::logLine("PauseLayer: the pause buttons' frames are missing; only the back key resumes");
        return;
    }
    menu_ = CCMenu::menuWithItems(resume, restart, quit);
    menu_->alignItemsHorizontallyWithPadding(kButtonPadding);
    const float playHeight = resume->contentSize().height;
    // The row is centred across the window and raised half the play button's height, so it rests
    // on the bottom edge.
    menu_->setPosition(CGPointMake(win.width / 2, playHeight / 2));
    addChild(menu_, kZMenu);
    // The extra buttons go into the menu, so window positions are turned into menu-relative ones
    // by subtracting menuAt.
    const CGPoint menuAt = menu_->position();

    // In the game's gold bitmap font, as every other caption of the pause menu.
    CCLabelBMFont* uiLabel = CCLabelBMFont::labelWithString("UI", "goldFont.fnt");
    if (CCMenuItemLabel* ui = uiLabel ? CCMenuItemLabel::itemWithLabel(uiLabel, this, &PauseLayer::hideUI) : nullptr) {
        // The label ends up 30 points in from the right and bottom edges. On a 480-wide window
        // with the menu at (240, h/2), that is (210, 30 - h/2) inside the menu.
        ui->setPosition(CGPointMake(win.width - kUIButtonIn.x - menuAt.x, kUIButtonIn.y - menuAt.y));
        menu_->addChild(ui, 3);
    }
    if (CCMenuItemSprite* sound = frameButton("Sound_Btn.png", this, &PauseLayer::onSound)) {
        const float h = sound->contentSize().height;
        sound->setScale(kSoundScale);
        // In window terms the sound button's centre is at x = 0.6h and y = menuAt.y - 0.15h. For h
        // = 100 and the menu at y = 50, that gives (60, 35).
        sound->setPosition(CGPointMake(kSoundScale * h - menuAt.x, menuAt.y - 0.15f * h - menuAt.y));
        menu_->addChild(sound, 4);
    }
}

void PauseLayer::setupTabs(CGSize win) {
    CCSprite* panel = CCSprite::spriteWithSpriteFrameName("interface_bg.png");
    if (!panel) return;
    // Anchoring at the top centre makes p.y the panel's top edge, which the tabs hang from.
    panel->setAnchorPoint(CGPointMake(0.5f, 1));
    // The items it frames stand about the window's middle, so the panel keeps the phone's place about it too.
    panel->setPosition(onScreen(CGPointMake(kDesignCentreX, kDesignHeight - kPanelDrop)));
    addChild(panel, kZPanel);
    bgWidth_ = panel->textureRect().size.width;
    bgHeight_ = panel->textureRect().size.height;
    const CGPoint p = panel->position();
    struct Place { CCSprite** tab; float anchorX, x; };
    // The first tab's left edge sits 10 in from the panel's left, the second is centred on the
    // window, and the third's right edge sits 10 in from the panel's right.
    const Place places[3] = {{&tab1Img_, 0, p.x - bgWidth_ / 2 + kTabInset},
                             {&tab2Img_, 0.5f, win.width / 2},
                             {&tab3Img_, 1, p.x + bgWidth_ / 2 - kTabInset}};
    for (int i = 0; i < 3; ++i) {
        CCSprite* tab = CCSprite::spriteWithSpriteFrameName(kTabFrames[i][0]);
        // A tab whose frame is missing keeps a null pointer, and the touch test below skips it.
        if (!tab) continue;
        tab->setAnchorPoint(CGPointMake(places[i].anchorX, 0));
        // Each tab's bottom edge sits 9 points below the panel's top, so the tabs overlap it.
        tab->setPosition(CGPointMake(places[i].x, p.y - kTabDrop));
        addChild(tab, kZTabs);
        *places[i].tab = tab;
    }
}

void PauseLayer::onEnter() {
    CCLayerColor::onEnter();
    // The back key acts as the resume button.
    AppDelegate::get()->backKeys().push(this, [this] { onResume(nullptr); });
}

void PauseLayer::onExit() {
    AppDelegate::get()->backKeys().pop(this);
    CCLayerColor::onExit();
}

CCSprite* PauseLayer::tab(int number) const {
    // Any number outside the three tab numbers gives null.
    return number == kTabItems ? tab1Img_ : number == kTabCharacter ? tab2Img_ : number == kTabQuests ? tab3Img_ : nullptr;
}

// ---- tabs ----

bool PauseLayer::activateTab(int number) {
    // Choosing the active tab again changes nothing: no redraw and no tab sound.
    if (number == activePauseTab_) return false;
    activePauseTab_ = number;
    showTab(number);
    return true;
}

void PauseLayer::showTab(int number) {
    if (number < kTabItems || number > kTabQuests) return;
    // The chosen tab gets its selected frame (column 1) and every other tab its deselected one
    // (column 0).
    for (int i = kTabItems; i <= kTabQuests; ++i) showSpriteFrame(tab(i), kTabFrames[i - 1][i == number ? 1 : 0]);
    // The item layer shows only on the items tab.
    if (itemSelectLayer_) itemSelectLayer_->setVisible(number == kTabItems);
}

void PauseLayer::ccTouchesBegan(const NSSet& touches, UIEvent*) {
    for (UITouch* touch : touches) {
        // Only one tab touch is tracked at a time, so while one is held every new touch is
        // ignored.
        if (touchHash_) continue;
        const CGPoint at = CCDirector::sharedDirector()->convertToGL(touch->locationInView());
        for (int i = kTabItems; i <= kTabQuests; ++i) {
            CCSprite* t = tab(i);
            if (!t || !CGRectContainsPoint(t->boundingBox(), at)) continue;
            // A touch on the already active tab stops the search without being claimed. The first
            // touch that switches tabs is claimed, and the rest of the set is dropped.
            if (activateTab(i)) {
                touchHash_ = touch;
                playShellEffect("PauseMenu_Tab.caf");
                return;
            }
            break;
        }
    }
}

void PauseLayer::ccTouchesEnded(const NSSet& touches, UIEvent*) {
    // Ending the tracked touch frees the tabs for the next one.
    for (UITouch* touch : touches)
        if (touch == touchHash_) touchHash_ = nullptr;
}

// A cancelled touch frees the tabs just as an ended one does.
void PauseLayer::ccTouchesCancelled(const NSSet& touches, UIEvent* event) { ccTouchesEnded(touches, event); }

// ---- leaving ----

void PauseLayer::preClose() {
    // The quick slots reach the item manager only here, on the way out.
    if (itemSelectLayer_) itemSelectLayer_->updateQuickSlots();
}

void PauseLayer::removeMe() { removeFromParentAndCleanup(true); }

void PauseLayer::leaveWithSound(const char* sound) {
    retain()->autorelease();  // removeMe drops the scene's hold
    preClose();
    playShellEffect(sound);
    // The play layer resumes before this layer takes itself off the scene.
    if (PlayLayer* play = playLayer()) play->resume();
    removeMe();
}

void PauseLayer::onResume(NSObject*) { leaveWithSound("PauseMenu_Close.caf"); }

void PauseLayer::onQuit() {
    leaveWithSound("PauseMenu_Quit.caf");
    // The play layer is looked up again after leaveWithSound, through the game manager, since this
    // layer is already removed.
    if (PlayLayer* play = playLayer()) play->onEnd(nullptr);
}

void PauseLayer::onRestart() {
    leaveWithSound("PauseMenu_Quit.caf");
    if (PlayLayer* play = playLayer())
        play->fadeInOutWithDuration(kRestartFadeSeconds, CCCallFunc::actionWithTarget(play, &PlayLayer::resetToStart),
                                    nullptr);
}

void PauseLayer::showQuitConfirmation() {
    MVAlertLayer* alert =
        MVAlertLayer::createLayerWithParent(this, "Quit Game", "Quit and return to the menu?", "Cancel", "Yes");
    if (!alert) return;
    alert->setTag(kQuitAlertTag);
    alert->setTargetScene(parent());
    alert->show();
}

void PauseLayer::showRestartConfirmation() {
    MVAlertLayer* alert = MVAlertLayer::createLayerWithParent(this, "Restart Level", "Restart the level?", "Cancel", "Yes");
    if (!alert) return;
    alert->setTag(kRestartAlertTag);
    alert->setTargetScene(parent());
    alert->show();
}

void PauseLayer::MVAlert(MVAlertLayer* alert, bool clicked) {
    // Only a clicked answer acts, and the alert's tag chooses between quit and restart.
    if (!clicked) return;
    if (alert->tag() == kQuitAlertTag) onQuit();
    if (alert->tag() == kRestartAlertTag) onRestart();
}

// ---- the other buttons ----

void PauseLayer::onSound() {
    OptionsLayer* options = OptionsLayer::node();
    if (!options) return;
    // The item screen would show through the panel's sliders: it waits hidden until the panel closes.
    if (itemSelectLayer_) itemSelectLayer_->setVisible(false);
    // When the panel closes, showTab redraws the active tab, which makes the item layer visible
    // again only if the items tab is active.
    options->setOnClose([this] { showTab(activePauseTab_); });
    addChild(options, kZOptions);
}

void PauseLayer::hideUI() {
    PlayLayer* play = playLayer();
    // Each press flips the HUD's visibility. Nothing happens without a play layer or HUD.
    if (ControlLayer* hud = play ? play->controlLayer() : nullptr) hud->setVisible(!hud->visible());
}

void PauseLayer::onSwitch(NSObject*) {
    PlayLayer* play = playLayer();
    if (!play) return;
    // Each call flips the play layer's particles between shown and hidden.
    if (play->particlesON()) {
        play->hideParticles();
    } else {
        play->showParticles();
    }
}

void PauseLayer::activateTrail() {
    PlayLayer* play = playLayer();
    Player* player = play ? play->player() : nullptr;
    if (!player) return;
    player->activateGhostTrail();
    // The global time warp goes to 0.5, while the player is made immune to it and its own warp is
    // set to 1.0.
    GameManager::sharedState()->updateGlobalTimeWarp(kTrailWarp);
    player->setGlobalTimeWarpImmune(true);
    player->updateTimeWarp(1.0f);
}

}  // namespace glimward
