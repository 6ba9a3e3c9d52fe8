/*
 * Shows one picture inside the alert's inner layer, centred on the window and raised 6 points,
 * with a close button near its top-left corner. Init records whether the picture was already
 * cached before it loads the picture in RGBA8888, and it retains the texture. The destructor takes
 * the texture out of the cache only when this popup put it there, then releases it. Closing runs
 * the registered callback, if there is one, and then removes the popup from its parent.
 */
#include "TutorialPopup.h"

#include "director/CCDirector.h"
#include "menus/CCMenu.h"
#include "CCMenuItemSpriteExtra.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

TutorialPopup* TutorialPopup::layerWithFile(const std::string& file) {
    auto* popup = new TutorialPopup();
    return ccAutoreleased(popup, popup->initWithFile(file));
}

CCTexture2D* TutorialPopup::loadPicture(const std::string& file) {
    // Full colour for this one picture; everything else keeps the cheaper default.
    const CCTexture2DPixelFormat previous = CCTexture2D::defaultAlphaPixelFormat();
    CCTexture2D::setDefaultAlphaPixelFormat(kPixelFormatRGBA8888);
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(file);
    // This restore runs whether or not addImage returned a texture, because nothing returns early
    // in between.
    CCTexture2D::setDefaultAlphaPixelFormat(previous);
    return texture;
}

bool TutorialPopup::initWithFile(const std::string& file) {
    if (!initBase(nullptr)) return false;
    file_ = file;
    const CGSize win = CCDirector::sharedDirector()->winSize();
    // The check must come before loadPicture, because the load itself caches the texture;
    // afterwards the texture would always be found.
    ownsTexture_ = !CCTextureCache::sharedTextureCache()->textureForKey(file);
    CCTexture2D* texture = loadPicture(file);
    picture_ = texture ? CCSprite::spriteWithTexture(texture) : nullptr;
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("UISheet.plist");
    CCSprite* close = CCSprite::spriteWithSpriteFrameName("Button_Exit.png");
    if (!picture_ || !close) {
        platform::logLine("TutorialPopup: no picture \"" + file + "\" or no \"Button_Exit.png\"");
        return false;
    }
    // The texture is held apart from the sprite so that the destructor can still reach it after
    // the children are gone.
    texture_ = picture_->texture();
    texture_->retain();
    picture_->setPosition(CGPointMake(win.width / 2, win.height / 2 + 6));
    internalLayer_->addChild(picture_, 1);

    menu_->addChild(CCMenuItemSpriteExtra::itemFromNormalSprite(close, nullptr, this, &TutorialPopup::closeTutorial));
    // For a 400x300 picture in a 480x320 window, the picture sits at (240, 166) and the menu at
    // (50, 281).
    internalLayer_->addChild(menu_, 2);
    // Near the picture's top-left corner.
    menu_->setPosition(CGPointMake(picture_->position().x - 190,
                                   picture_->position().y + picture_->contentSize().height / 2 - 35));
    return true;
}

TutorialPopup::~TutorialPopup() {
    // Children go first, so the picture sprite lets go of the texture before the cache removal and
    // the final release.
    removeAllChildrenWithCleanup(true);
    if (texture_) {
        if (ownsTexture_) CCTextureCache::sharedTextureCache()->removeTexture(texture_);
        texture_->release();
    }
}

void TutorialPopup::registerForCallback(std::function<void()> callback) {
    callback_ = std::move(callback);
    // An empty function leaves doCall_ false, so closeTutorial skips the call.
    doCall_ = static_cast<bool>(callback_);
}

void TutorialPopup::closeTutorial() {
    retain()->autorelease();  // the callback or the removal may drop the last hold
    // The callback runs while the popup is still in its parent.
    if (doCall_) callback_();
    removeFromParentAndCleanup(true);
}

}  // namespace glimward
