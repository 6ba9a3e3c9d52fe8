/*
 * Hosts the developer text field. node refuses to build the scene without the setting, and init
 * retains the field and adds a back button. The field takes focus only after the enter transition
 * has finished. Pressing return stores the typed text as the game manager's target URL and goes to
 * the menu, as the back button and back key do, with ended_ letting that exit run once.
 */
#include "SettingsScene.h"

#include "AppDelegate.h"
#include "director/CCDirector.h"
#include "GameManager.h"
#include "GameSettings.h"
#include "MenuScene.h"
#include "ShellMenus.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

namespace {
// The field's frame in the portrait view's own coordinates (origin top left).
constexpr CGRect kFieldFrame{{140, 140}, {200, 40}};
constexpr float kFieldFontSize = 17;
}  // namespace

SettingsScene* SettingsScene::node() {
    // A missing setting counts as false.
    if (!GameSettings::shared().getBool("developerFeatures", false)) {
        platform::logLine("SettingsScene: needs the developerFeatures setting");
        return nullptr;
    }
    auto* scene = new SettingsScene();
    return ccAutoreleased(scene, scene->init());
}

bool SettingsScene::init() {
    if (!CCScene::init()) return false;
    contentView_ = TextField::fieldInViewFrame(kFieldFrame, kFieldFontSize, this);
    if (!contentView_) return false;
    // The field is retained on top of being a child. The destructor clears its delegate before
    // releasing it, so the field holds no pointer back to a scene being destroyed.
    contentView_->retain();
    addChild(contentView_);
    if (CCMenu* back = cornerButton("back_btn.png", this, &SettingsScene::onEnd, false, "back_btn_dwn.png"))
        addChild(back);
    return true;
}

SettingsScene::~SettingsScene() {
    if (!contentView_) return;
    contentView_->setDelegate(nullptr);
    contentView_->resignFirstResponder();
    contentView_->release();
}

void SettingsScene::onEnter() {
    CCScene::onEnter();
    AppDelegate::get()->backKeys().push(this, [this] { onEnd(nullptr); });
}

void SettingsScene::onExit() {
    AppDelegate::get()->backKeys().pop(this);
    CCScene::onExit();
}

void SettingsScene::onEnterTransitionDidFinish() {
    // Focus is taken here, not in onEnter, so the keyboard comes up once the scene is fully in
    // place.
    showTextInput();
    CCScene::onEnterTransitionDidFinish();
}

void SettingsScene::showTextInput() { contentView_->becomeFirstResponder(); }

bool SettingsScene::textFieldShouldReturn(TextField* field) {
    GameManager::sharedState()->setTargetURL(field->text());
    field->resignFirstResponder();
    onEnd(nullptr);
    return false;
}

void SettingsScene::onEnd(NSObject* sender) {
    // Return, back button and back key all end here; the flag stops a second replaceScene.
    if (ended_) return;
    ended_ = true;
    contentView_->resignFirstResponder();
    if (CCScene* menu = MenuScene::scene()) CCDirector::sharedDirector()->replaceScene(menu);
}

}  // namespace glimward
