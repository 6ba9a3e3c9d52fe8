/*
 * Builds the layer where a player names a new save slot, over the title backdrop under a
 * translucent blue layer. Initialisation creates and retains a text field whose delegate is this
 * layer; the field is raised only after the enter transition ends, and every edit passes through
 * acceptsChange. Return stores the name in the slot through GameManager and fades to the level
 * map, while the back button or back key fades to save selection. The leaving_ flag lets only the
 * first of these change scene, and rotation stays locked from init until the destructor.
 */
#include "CreateSaveScene.h"

#include "AppDelegate.h"
#include "director/CCDirector.h"
#include "labels/CCLabelBMFont.h"
#include "labels/CCLabelTTF.h"
#include "nodes/CCScene.h"
#include "sprites/CCSprite.h"
#include "transitions/CCTransition.h"
#include "GameManager.h"
#include "CCSpriteScale9.h"
#include "LevelScene.h"
#include "MenuSceneBackground.h"
#include "SaveSelectScene.h"
#include "ShellMenus.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {
// The field's frame in the portrait view's own coordinates (origin top left), turned a quarter
// so that it reads across the landscape screen.
constexpr CGRect kFieldFrame{{140, 230}, {200, 40}};
constexpr float kFieldFontSize = 24;
// The blue is laid over the title's cave, which shows through it.
constexpr ccColor4B kBackground{13, 70, 120, 190};
// The box the name is typed in, a little larger than the field.
constexpr float kFieldBoxMargin = 12, kFieldBoxCap = 10;
constexpr const char* kFieldBox = "nameField.png";
constexpr CGPoint kCaptionAt{240, 295};
}  // namespace

bool CreateSaveScene::isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool CreateSaveScene::acceptsChange(std::size_t length, TextRange range, const std::string& replacement) {
    for (char c : replacement)
        if (!isNameCharacter(c)) return false;
    // The range must lie inside the current text; comparing range.length with length -
    // range.location instead of adding the two avoids unsigned wrap-around. Example: length 4,
    // location 3, length 2 fails because 2 > 1.
    if (range.location > length || range.length > length - range.location) return false;
    // Cannot underflow, since the line above ensures range.length <= length. Example: a
    // 9-character name with an empty range and replacement "ab" gives 9 + 2 - 0 = 11 > 10, so the
    // edit is refused.
    return length + replacement.size() - range.length <= kMaxNameLength;
}

CCScene* CreateSaveScene::sceneWithNewSaveNumber(int slot) {
    CCScene* scene = CCScene::node();
    CreateSaveScene* layer = createNewSaveNumber(slot);
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

CreateSaveScene* CreateSaveScene::createNewSaveNumber(int slot) {
    auto* layer = new CreateSaveScene();
    return ccAutoreleased(layer, layer->initNewSaveNumber(slot));
}

bool CreateSaveScene::initNewSaveNumber(int slot) {
    if (!CCLayer::init()) return false;
    saveNumber_ = slot;
    contentView_ = TextField::fieldInViewFrame(kFieldFrame, kFieldFontSize, this);
    if (!contentView_) return false;
    // The view frame gives the phone screen's place, the same point at every window size.
    contentView_->setPosition(onScreen(contentView_->position()));
    // Balanced by the release in the destructor, so the field lives as long as this layer does.
    contentView_->retain();
    // Draw order is backdrop 0, blue 1, box 2, caption 3, field 4 and back button 10, so the field
    // sits on top of its box.
    addChild(contentView_, 4);
    if (CCMenu* back = cornerButton("back_btn.png", this, &CreateSaveScene::onBack, false)) addChild(back, 10);
    if (CCSprite* backdrop = MenuSceneBackground::titleBackdrop()) addChild(backdrop, 0);
    if (CCLayerColor* background = CCLayerColor::layerWithColor(kBackground)) addChild(background, 1);
    if (CCSpriteScale9* box = CCSpriteScale9::spriteWithFile(kFieldBox, kFieldBoxCap, kFieldBoxCap)) {
        const CGSize field = contentView_->contentSize();
        // Margins go on both sides horizontally but only once vertically: the box is 24 points
        // wider and 12 taller than the field.
        box->scale9(CGSize{field.width + 2 * kFieldBoxMargin, field.height + kFieldBoxMargin});
        // Reuses the field's position after the onScreen conversion, so the box follows the field
        // at every window size.
        box->setPosition(contentView_->position());
        addChild(box, 2);
    }
    if (CCLabelBMFont* caption = CCLabelBMFont::labelWithString("Enter a username", "goldFont.fnt")) {
        caption->setPosition(onScreen(kCaptionAt));
        addChild(caption, 3);
    }
    // Undone only in the destructor.
    AppDelegate::get()->setAllowRotation(false);
    return true;
}

CreateSaveScene::~CreateSaveScene() {
    AppDelegate::get()->setAllowRotation(true);
    if (contentView_) {
        // The delegate is cleared first so the field cannot call back into this layer while it
        // resigns or afterwards.
        contentView_->setDelegate(nullptr);
        contentView_->resignFirstResponder();
        contentView_->release();
    }
}

void CreateSaveScene::onEnter() {
    CCLayer::onEnter();
    // The back key takes the same path as the back button; it is popped in onExit, so it acts only
    // while this layer is on screen.
    AppDelegate::get()->backKeys().push(this, [this] { onBack(nullptr); });
}

void CreateSaveScene::onExit() {
    AppDelegate::get()->backKeys().pop(this);
    CCLayer::onExit();
}

void CreateSaveScene::onEnterTransitionDidFinish() {
    // Skipped when leaving_ is already set, for example when back was pressed during the incoming
    // fade.
    showTextInput();
    CCLayer::onEnterTransitionDidFinish();
}

void CreateSaveScene::showTextInput() {
    if (!leaving_) contentView_->becomeFirstResponder();
}

bool CreateSaveScene::textField(TextField* field, TextRange range, const std::string& replacement) {
    // Measured against the field's text before the change is applied; false refuses the edit.
    return acceptsChange(field->text().size(), range, replacement);
}

bool CreateSaveScene::textFieldShouldReturn(TextField* field) {
    if (leaving_) return false;
    // Copied before the next lines clear the field.
    const std::string name = field->text();
    GameManager::sharedState()->createNewSaveInSlot(saveNumber_, name);
    field->setText("");
    field->resignFirstResponder();
    leaveTo(LevelScene::scene());
    return false;
}

void CreateSaveScene::onBack(NSObject* sender) {
    contentView_->resignFirstResponder();
    contentView_->setText("");
    leaveTo(SaveSelectScene::scene());
}

void CreateSaveScene::leaveTo(CCScene* scene) {
    // A null scene returns without setting leaving_, so a later press can still try to leave.
    if (leaving_ || !scene) return;
    leaving_ = true;
    if (CCScene* fade = CCTransitionFade::transitionWithDuration(kLeaveFadeSeconds, scene))
        CCDirector::sharedDirector()->replaceScene(fade);
}

}  // namespace glimward
