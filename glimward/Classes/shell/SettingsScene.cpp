#include "SettingsScene.h"

#include "AppDelegate.h"
#include "CCDirector.h"
#include "CCMenu.h"
#include "CCMenuItemSprite.h"
#include "CCSprite.h"
#include "GameManager.h"
#include "GameSettings.h"
#include "MenuScene.h"
#include "ccCreate.h"
#include "platform/Log.h"

namespace glimward {

namespace {
// The field's frame in the portrait view's own coordinates (origin top left).
constexpr CGPoint kFieldOrigin{140, 140};
constexpr CGSize kFieldSize{200, 40};
constexpr float kFieldFontSize = 17;
constexpr float kScreenHeight = 320;
constexpr float kCornerMargin = 5;
}  // namespace

SettingsScene* SettingsScene::node() {
    if (!GameSettings::shared().getBool("developerFeatures", false)) {
        platform::logLine("SettingsScene: needs the developerFeatures setting");
        return nullptr;
    }
    auto* scene = new SettingsScene();
    return ccAutoreleased(scene, scene->init());
}

bool SettingsScene::init() {
    if (!CCScene::init()) return false;
    contentView_ = TextField::fieldWithSize(kFieldSize, "DejaVu Sans", kFieldFontSize);
    if (!contentView_) return false;
    contentView_->retain();
    contentView_->setTextColor(ccColor3B{255, 255, 255});
    contentView_->setClearsOnBeginEditing(true);
    contentView_->setDelegate(this);
    const CGPoint centreInView{kFieldOrigin.x + kFieldSize.width / 2, kFieldOrigin.y + kFieldSize.height / 2};
    contentView_->setPosition(CCDirector::sharedDirector()->convertToGL(centreInView));
    addChild(contentView_);
    CCSprite* back = CCSprite::spriteWithSpriteFrameName("back_btn.png");
    CCSprite* pressed = CCSprite::spriteWithSpriteFrameName("back_btn_dwn.png");
    if (back) {
        CCMenuItemSprite* item = CCMenuItemSprite::itemFromNormalSprite(back, pressed, this, &SettingsScene::onEnd);
        if (CCMenu* menu = item ? CCMenu::menuWithItems(item) : nullptr) {
            const CGSize size = back->contentSize();
            menu->setPosition(CGPoint{size.width / 2 + kCornerMargin, kScreenHeight - size.height / 2 - kCornerMargin});
            addChild(menu);
        }
    }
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
    if (ended_) return;
    ended_ = true;
    contentView_->resignFirstResponder();
    if (CCScene* menu = MenuScene::scene()) CCDirector::sharedDirector()->replaceScene(menu);
}

}  // namespace glimward
