// The control layer's displays: gold and lives, the cinematic black bars that fade the HUD, the
// skip label, the boss bar, the (never built) shield bars and the hearts.
#include <GLES/gl.h>

#include <algorithm>
#include <cstdio>

#include "actions/CCAction.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionTween.h"
#include "base/CCArray.h"
#include "director/CCDirector.h"
#include "labels/CCLabelBMFont.h"
#include "labels/CCLabelTTF.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteBatchNode.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "ControlLayer.h"
#include "GameManager.h"
#include "HeartContainer.h"
#include "HeartSprite.h"
#include "ItemManager.h"
#include "MVItemButton.h"
#include "PlayWorld.h"
#include "Player.h"
#include "platform/Log.h"

namespace glimward {

namespace {

// The bars are 50 points tall and slide in or out over 0.8 seconds, the same time as the HUD
// opacity tween, so the slide and the fade finish together.
constexpr float kBarHeight = 50, kBarSlide = 0.8f, kEaseRate = 2;
// Hearts rest at scale 0.8; the pulse grows them to 1.1 and back, 0.6 seconds each way.
constexpr float kHeartScale = 0.8f, kHeartPulseScale = 1.1f, kHeartPulseTime = 0.6f;
constexpr float kHeartOriginX = 60, kHeartOriginDrop = 14;
// Hearts 0 to 4 take the top row; every later index goes to the row below it, in column b % 5.
constexpr int kHeartsPerRow = 5;
// The boss bar's left end sits at this point, because the bar is anchored at its left middle.
constexpr CGPoint kBossBarPosition{170, 306};
constexpr float kBossBarWidth = 180;
const ccColor3B kBossGreen{0, 200, 0}, kBossFlash{150, 255, 150};

float screenWidth() { return CCDirector::sharedDirector()->winSize().width; }
float screenHeight() { return CCDirector::sharedDirector()->winSize().height; }

// The hearts the redraw visits at maximum health M: every b with 4b + 1 < M.
int heartsFor(int maxHealth) { return maxHealth < 2 ? 0 : (maxHealth - 1 + 3) / 4; }

// When the cache has no frame by this name, the sprite keeps the frame it already shows.
void setFrameNamed(CCSprite* sprite, const std::string& name) {
    if (CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name))
        sprite->setDisplayFrame(frame);
}

}  // namespace

// Requires button3_ and UISpritesheet_ to exist already, since the lives icon is placed from the
// pause icon and added to the sheet.
bool ControlLayer::buildDisplays() {
    const float W = screenWidth(), H = screenHeight();
    playerLivesSprite_ = CCSprite::spriteWithSpriteFrameName("menuIcon.png");
    CCSprite* gem = CCSprite::spriteWithSpriteFrameName("gem_green.png");
    goldCounter_ = CCLabelBMFont::labelWithString("", "goldFont.fnt");
    // Only these three are required; a missing skip label is allowed, and every later use of
    // skipLabel_ checks it for null.
    if (!playerLivesSprite_ || !gem || !goldCounter_) {
        platform::logLine("ControlLayer: the gem, lives frame or gold font is missing; no HUD");
        return false;
    }
    // The lives icon is anchored at its top-right corner, at the pause icon's position moved right
    // by the pause icon's width, and it starts hidden.
    const CGPoint pause = button3_->position();
    playerLivesSprite_->setPosition(CGPointMake(pause.x + button3_->textureRect().size.width, pause.y));
    playerLivesSprite_->setAnchorPoint(CGPointMake(1, 1));
    playerLivesSprite_->setVisible(false);
    UISpritesheet_->addChild(playerLivesSprite_, 2);
    // Sets the icon's frame; with no player yet this shows the frame for a count of 0.
    updatePlayerLives();

    topBar_ = CCLayerColor::layerWithColor(ccc4(0, 0, 0, 255), W, kBarHeight);
    bottomBar_ = CCLayerColor::layerWithColor(ccc4(0, 0, 0, 255), W, kBarHeight);
    // The bars sit at z 5, above the gold counter (z 1) and below the skip label (z 6) and the
    // boss bar (z 10).
    for (CCLayerColor* bar : {topBar_, bottomBar_}) {
        bar->setAnchorPoint(CGPointZero);
        bar->setVisible(false);
        addChild(bar, 5);
    }
    // Both bars park just off screen: the top bar's lower edge is at the screen top and the bottom
    // bar's upper edge is at y 0. showBlackBars slides them in from these positions.
    topBar_->setPosition(CGPointMake(0, H));
    bottomBar_->setPosition(CGPointMake(0, -kBarHeight));

    skipLabel_ = CCLabelTTF::labelWithString("Skip", "Georgia", 20);
    if (skipLabel_) {
        // y 25 is the middle of the 50-tall bottom bar once that bar is shown.
        skipLabel_->setPosition(CGPointMake(240, 25));
        skipLabel_->setVisible(false);
        addChild(skipLabel_, 6);
    }

    // Without rotation, the gem's top edge sits 3 points below the screen top. For example, with W
    // = 480 and a 20-wide gem, the gem's centre is at x 410.
    const CGSize gemSize = gem->textureRect().size;
    gem->setRotation(45);
    gem->setPosition(CGPointMake(W - 70, H - 3 - gemSize.height / 2));
    UISpritesheet_->addChild(gem);
    // Anchored at its right middle, so longer counts grow leftward from just left of the gem. With
    // the numbers above, the right edge is at 410 − 20 + 6 = 396.
    goldCounter_->setAnchorPoint(CGPointMake(1, 0.5f));
    goldCounter_->setScale(0.8f);
    goldCounter_->setPosition(CGPointMake(gem->position().x - gemSize.width + 6, gem->position().y - 3));
    addChild(goldCounter_, 1);
    // Shows the current total at once, with no count-up.
    fastUpdateGoldCounter();
    return true;
}

// ---- gold and lives ----

namespace {
// The HUD's narrow corner shows the bare count ("1000"); only the shop groups its digits.
void showCount(CCLabelBMFont* label, int count) {
    // "%i" prints without digit grouping. A 32-bit int needs at most 11 characters, so the 16-byte
    // buffer never truncates.
    char text[16];
    std::snprintf(text, sizeof text, "%i", count);
    label->setString(text);
}
}  // namespace

// Each call moves the shown number one step toward the coin total when counting up, but jumps
// straight down when the total fell. For example, shown 10 and coins 13 take three calls (11, 12,
// 13); shown 13 and coins 5 take one call.
void ControlLayer::updateGoldCounter() {
    const int coins = GameManager::sharedState()->playerCoins();
    if (currentCoinCounter_ == coins) return;
    currentCoinCounter_ = currentCoinCounter_ < coins ? currentCoinCounter_ + 1 : coins;
    if (goldCounter_) showCount(goldCounter_, currentCoinCounter_);
}

// Steps up by one but never past the coin total and never down; the label is refreshed either way.
void ControlLayer::incremenGoldByOne() {
    if (currentCoinCounter_ < GameManager::sharedState()->playerCoins()) ++currentCoinCounter_;
    if (goldCounter_) showCount(goldCounter_, currentCoinCounter_);
}

void ControlLayer::fastUpdateGoldCounter() {
    currentCoinCounter_ = GameManager::sharedState()->playerCoins();
    if (goldCounter_) showCount(goldCounter_, currentCoinCounter_);
}

void ControlLayer::updatePlayerLives() {
    if (!playerLivesSprite_) return;
    const int lives = player_ ? player_->totalLives() : 0;
    // Lives above 9 show the frame for 9.
    setFrameNamed(playerLivesSprite_, MVItemButton::spriteFrameForCount(std::min(lives, 9)));
}

// ---- HUD fade and black bars ----

void ControlLayer::setChildOpacity(uint8_t opacity) {
    // Each child of the sheet is treated as a sprite. Only visible children with a non-zero tag
    // change; tag-0 children and hidden ones keep their opacity.
    CCArray* sprites = UISpritesheet_ ? UISpritesheet_->children() : nullptr;
    for (uint32_t i = 0; sprites && i < sprites->count(); ++i) {
        auto* sprite = static_cast<CCSprite*>(sprites->objectAtIndex(i));
        if (sprite->tag() != 0 && sprite->visible()) sprite->setOpacity(opacity);
    }
    // The gold counter and the item button are not on the sheet, so they are set directly.
    if (goldCounter_) goldCounter_->setOpacity(opacity);
    if (itemButton_) itemButton_->setOpacity(opacity);
}

// "childOpacity" is the key the CCActionTween fades in showBlackBars and hideBlackBars drive. The
// value is clamped to 0–255 before narrowing, so eased values outside that range cannot wrap
// around in uint8_t.
bool ControlLayer::setValueForKey(const std::string& key, float value) {
    if (key != "childOpacity") return CCLayerColor::setValueForKey(key, value);
    setChildOpacity(static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f)));
    return true;
}

void ControlLayer::showBlackBars(bool instant) {
    // A null topBar_ means buildDisplays never made the bars.
    if (blackBarsVisible_ || !topBar_) return;
    blackBarsVisible_ = true;
    const float H = screenHeight();
    topBar_->setVisible(true);
    bottomBar_->setVisible(true);
    // Instant: the bars go straight to their shown positions and the HUD goes fully transparent.
    if (instant) {
        topBar_->setPosition(CGPointMake(0, H - kBarHeight));
        bottomBar_->setPosition(CGPointZero);
        setChildOpacity(0);
        return;
    }
    // The slide restarts from the off-screen positions, whatever position the bars were left at.
    topBar_->setPosition(CGPointMake(0, H));
    bottomBar_->setPosition(CGPointMake(0, -kBarHeight));
    topBar_->runAction(
        CCEaseInOut::actionWithAction(CCMoveTo::actionWithDuration(kBarSlide, CGPointMake(0, H - kBarHeight)), kEaseRate));
    bottomBar_->runAction(CCEaseInOut::actionWithAction(CCMoveTo::actionWithDuration(kBarSlide, CGPointZero), kEaseRate));
    CCAction* fade = CCActionTween::actionWithDuration(kBarSlide, "childOpacity", 255, 0);
    // Tagged so that resetBlackBars can stop the fade before it overwrites opacity.
    fade->setTag(kTagShowBars);
    runAction(fade);
}

void ControlLayer::hideBlackBars(bool instant) {
    if (!blackBarsVisible_) return;
    blackBarsVisible_ = false;
    // Instant hide goes through resetBlackBars, which stops the fades and slides, hides both bars
    // and restores full opacity.
    if (instant) {
        resetBlackBars();
        return;
    }
    CCAction* fade = CCActionTween::actionWithDuration(kBarSlide, "childOpacity", 0, 255);
    fade->setTag(kTagHideBars);
    runAction(fade);
    // Only the top bar gets the callback: both slides last 0.8 seconds, so when the top bar
    // arrives, makeInvisibleBars hides both bars off screen.
    topBar_->runAction(CCSequence::actionOne(
        CCEaseInOut::actionWithAction(CCMoveTo::actionWithDuration(kBarSlide, CGPointMake(0, screenHeight())),
                                      kEaseRate),
        CCCallFunc::actionWithTarget(this, &ControlLayer::makeInvisibleBars)));
    bottomBar_->runAction(CCEaseInOut::actionWithAction(
        CCMoveTo::actionWithDuration(kBarSlide, CGPointMake(0, -kBarHeight)), kEaseRate));
}

void ControlLayer::resetBlackBars() {
    blackBarsVisible_ = false;
    // Both fade tweens are stopped first, so a running one cannot lower the opacity again after
    // the setChildOpacity(255) below.
    stopActionByTag(kTagShowBars);
    stopActionByTag(kTagHideBars);
    // Stopping everything on the bars also drops a pending makeInvisibleBars callback; that
    // callback is then run directly. The bars stay where they are, because showBlackBars positions
    // them again anyway.
    if (topBar_) topBar_->stopAllActions();
    if (bottomBar_) bottomBar_->stopAllActions();
    makeInvisibleBars();
    setChildOpacity(255);
}

void ControlLayer::makeInvisibleBars() {
    if (topBar_) topBar_->setVisible(false);
    if (bottomBar_) bottomBar_->setVisible(false);
}

// ---- skip label ----

void ControlLayer::showSkipButton() {
    if (skipButtonActive_) return;
    // The flags are set even when there is no label, so skip state works without it. The label
    // becomes visible at opacity 0 and shows nothing until armSkipButton fades it in over 0.5
    // seconds.
    skipButtonActive_ = true;
    skipButtonArmed_ = false;
    if (!skipLabel_) return;
    skipLabel_->stopAllActions();
    skipLabel_->setOpacity(0);
    skipLabel_->setVisible(true);
}

void ControlLayer::armSkipButton() {
    skipButtonArmed_ = true;
    if (skipLabel_) skipLabel_->runAction(CCFadeIn::actionWithDuration(0.5f));
}

void ControlLayer::hideSkipButton() {
    if (!skipButtonActive_) return;
    skipButtonActive_ = false;
    if (!skipLabel_) return;
    // The fade starts from the label's current opacity, so a label still fading in fades out from
    // wherever it got to; it is hidden after 1 second.
    skipLabel_->runAction(
        CCSequence::actionOne(CCActionTween::actionWithDuration(1.0f, "opacity", skipLabel_->opacity(), 0),
                              CCCallFunc::actionWithTarget(static_cast<CCNode*>(skipLabel_), &CCNode::hideMe)));
}

// ---- boss bar ----

void ControlLayer::showBossHealthBar() {
    // The bar is built on the first show only; later shows reuse the sprite and the tint action.
    if (!bossHealthBar_) {
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage("bossHealthBar.png");
        if (!texture) {
            platform::logLine("ControlLayer: bossHealthBar.png cannot be loaded; no boss bar");
            return;
        }
        const float h = texture->contentSize().height;
        // The sprite is 180 wide whatever the image's width, at the image's full height.
        bossHealthBar_ = CCSprite::spriteWithTexture(texture, CGRectMake(0, 0, kBossBarWidth, h));
        bossHealthBar_->setAnchorPoint(CGPointMake(0, 0.5f));
        bossHealthBar_->setPosition(kBossBarPosition);
        // Repeat wrap draws the image again and again across the bar's width.
        texture->setTexParameters(ccTexParams{GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT});
        addChild(bossHealthBar_, 10);
        // The hit flash tints to light green for 0.05 seconds and back to green for 0.05 seconds.
        bossHealthBar_->setColor(kBossGreen);
        bossTint_ = CCSequence::actionOne(CCTintTo::actionWithDuration(0.05f, kBossFlash.r, kBossFlash.g, kBossFlash.b),
                                          CCTintTo::actionWithDuration(0.05f, kBossGreen.r, kBossGreen.g, kBossGreen.b));
        bossTint_->setTag(kTagBossTint);
        // Retained because the same action object is run again on every updateBossHealthBar.
        bossTint_->retain();
        if (PlayWorld* layer = GameManager::sharedState()->playWorld())
            if (CCArray* keep = layer->bigActionContainer()) keep->addObject(bossTint_);
    }
    // A full bar has x scale 1/c. With a factor of 2, full is 0.5; the show grows the bar from
    // scale 0 to that over 1 second while it fades in over 0.5 seconds.
    const float c = __ccContentScaleFactor;
    bossHealthBar_->setVisible(true);
    bossHealthBar_->setScaleX(0);
    bossHealthBar_->setScaleY(1);
    bossHealthBar_->runAction(
        CCSpawn::actionOne(CCScaleTo::actionWithDuration(1.0f, 1 / c, 1), CCFadeIn::actionWithDuration(0.5f)));
}

void ControlLayer::updateBossHealthBar(float fraction) {
    if (!bossHealthBar_) return;
    // Uses the same 1/c base as the show, so fraction 1 matches the full bar. Negative fractions
    // clamp to 0. With c = 1 and fraction 0.25, 45 of the 180 points show, shrinking toward the
    // left anchor.
    bossHealthBar_->setScaleX(std::max(fraction, 0.0f) / __ccContentScaleFactor);
    // Stopping by tag lets a hit during a flash restart the flash from the start.
    bossHealthBar_->stopActionByTag(kTagBossTint);
    bossHealthBar_->runAction(bossTint_);
}

void ControlLayer::hideBossHealthBar() {
    if (!bossHealthBar_) return;
    bossHealthBar_->setVisible(false);
    // The show sets x scale 0 again before growing the bar.
    bossHealthBar_->setScaleX(1);
}

// ---- shield bars: never built, so every operation checks ----

void ControlLayer::updateShieldBar(float frost, float fire) {
    // The reference members write through to the layer's own fields, even though each Shield in
    // the loop is a copy.
    struct Shield {
        CCSprite* bar;
        CCSprite* flash;
        bool& regenerating;
        float& last;
        float value;
    };
    for (Shield s : {Shield{frostShieldBar_, frostFlash_, frostRegenerating_, lastFrostVal_, frost},
                     Shield{fireShieldBar_, fireFlash_, fireRegenerating_, lastFireVal_, fire}}) {
        // Rising while idle starts the pulse. Reaching exactly 100 while pulsing fades the flash
        // out, and falling while pulsing hides the flash at once.
        if (!s.regenerating && s.value > s.last) {
            s.regenerating = true;
            startRegenerateFlash(s.flash);
        } else if (s.regenerating && s.value == 100) {
            s.regenerating = false;
            fadeOutAndHideFlash(s.flash);
        } else if (s.regenerating && s.value < s.last) {
            s.regenerating = false;
            if (s.flash) {
                s.flash->stopAllActions();
                s.flash->setVisible(false);
            }
        }
        // A drop of more than 20 since the last call flashes the sprite (for example 80 to 55).
        // Values run 0 to 100, and value / 100 becomes the x scale.
        if (s.last - s.value > 20) flashSprite(s.flash);
        if (s.flash) s.flash->setScaleX(s.value / 100);
        if (s.bar) s.bar->setScaleX(s.value / 100);
        s.last = s.value;
    }
}

void ControlLayer::flashSprite(CCSprite* sprite) {
    if (!sprite) return;
    // Stopping all actions first also ends a regenerate pulse. The flash then holds full opacity
    // for 0.2 seconds and fades out over 0.2 seconds before hiding.
    sprite->stopAllActions();
    sprite->setOpacity(255);
    sprite->setVisible(true);
    sprite->runAction(CCSequence::actions(CCDelayTime::actionWithDuration(0.2f), CCFadeOut::actionWithDuration(0.2f),
                                          CCCallFunc::actionWithTarget(static_cast<CCNode*>(sprite), &CCNode::hideMe)));
}

void ControlLayer::startRegenerateFlash(CCSprite* sprite) {
    if (!sprite) return;
    sprite->stopAllActions();
    sprite->setOpacity(0);
    sprite->setVisible(true);
    // One cycle lasts 1.4 seconds: 0.6 seconds up to opacity 200, 0.6 seconds back to 0, and a
    // 0.2-second pause. The cast is there because CCRepeatForever takes an interval action.
    auto* pulse = CCSequence::actions(
        CCEaseInOut::actionWithAction(CCActionTween::actionWithDuration(0.6f, "opacity", 0, 200), kEaseRate),
        CCEaseInOut::actionWithAction(CCActionTween::actionWithDuration(0.6f, "opacity", 200, 0), kEaseRate),
        CCDelayTime::actionWithDuration(0.2f));
    sprite->runAction(CCRepeatForever::actionWithAction(static_cast<CCActionInterval*>(pulse)));
}

void ControlLayer::fadeOutAndHideFlash(CCSprite* sprite) {
    if (!sprite) return;
    sprite->stopAllActions();
    // Fades out from the current opacity over 0.4 seconds, then hides the sprite.
    sprite->runAction(CCSequence::actionOne(
        CCEaseInOut::actionWithAction(CCActionTween::actionWithDuration(0.4f, "opacity", sprite->opacity(), 0),
                                      kEaseRate),
        CCCallFunc::actionWithTarget(static_cast<CCNode*>(sprite), &CCNode::hideMe)));
}

void ControlLayer::showFireShield() {
    if (!fireShieldBar_) return;
    fireShieldBar_->setScaleX(1);
    fireShieldBar_->setVisible(true);
}

// ---- hearts ----

CGPoint ControlLayer::heartSlot(int b, CGSize heart) const {
    // Slots are spaced by the scaled heart size plus a 2-point gap. For a heart 40 wide (scaled to
    // 32), b = 3 sits at x 60 + 34 × 3 = 162, and b = 7 sits at x 128 on the second row, the
    // scaled height plus 3 points lower.
    const float w = heart.width * kHeartScale, h = heart.height * kHeartScale;
    const float top = screenHeight() - kHeartOriginDrop;
    return CGPointMake(kHeartOriginX + (w + 2) * (b % kHeartsPerRow), b >= kHeartsPerRow ? top - (h + 3) : top);
}

void ControlLayer::buildHearts() {
    heartContainer_ = CCArray::array();
    heartContainer_->retain();
    // Retained and shared: the same pulse action is run on whichever heart is partial.
    heartScaleAction_ = CCRepeatForever::actionWithAction(static_cast<CCActionInterval*>(
        CCSequence::actionOne(CCScaleTo::actionWithDuration(kHeartPulseTime, kHeartPulseScale),
                              CCScaleTo::actionWithDuration(kHeartPulseTime, kHeartScale))));
    heartScaleAction_->retain();
    // playerHealth is used as the maximum here, as updateHeartView does. For example, 10 gives (10
    // + 2) / 4 = 3 hearts.
    growHearts(GameManager::sharedState()->playerHealth());
    // Until the first updateHeartView, the last heart pulses.
    if (heartContainer_->count() > 0) heart(heartCount() - 1)->runAction(heartScaleAction_);
}

void ControlLayer::growHearts(int maxHealth) {
    if (!UISpritesheet_ || !heartContainer_) return;
    // Hearts are only appended, never removed. A failed creation stops the loop early, and the
    // next call resumes from heartCount().
    for (int b = heartCount(); b < heartsFor(maxHealth); ++b) {
        HeartSprite* heart = HeartSprite::createHeartSprite();
        if (!heart) return;
        heart->setScale(kHeartScale);
        heart->setPosition(heartSlot(b, heart->textureRect().size));
        UISpritesheet_->addChild(heart, 2);
        heartContainer_->addObject(heart);
    }
}

CCSprite* ControlLayer::heart(int b) const {
    // Out-of-range or missing-row lookups give null.
    if (!heartContainer_ || b < 0 || b >= heartCount()) return nullptr;
    return static_cast<CCSprite*>(heartContainer_->objectAtIndex(b));
}

int ControlLayer::heartCount() const { return heartContainer_ ? static_cast<int>(heartContainer_->count()) : 0; }

void ControlLayer::updateHeartView(int health) {
    const int most = GameManager::sharedState()->playerHealth();
    growHearts(most);
    // Heart b stands for health 4b+1 to 4b+4. The loop bound is the heartsFor rule, plus
    // heartCount() in case growHearts fell short.
    for (int b = 0; 4 * b + 1 < most && b < heartCount(); ++b) {
        auto* h = static_cast<HeartSprite*>(heart(b));
        if (4 * b < health) {
            // A full heart drops any pulse left on it. The case of exactly one quarter is handled
            // below, where any partial heart restarts the pulse.
            if (4 * b + 1 < health) {
                h->stopAllActions();
                h->setScale(kHeartScale);
            }
            h->setVisible(true);
            h->setOpacity(255);
            const int value = std::min(health - 4 * b, 4);
            h->updateHeartValue(value);
            // At most one heart can be partial, so the shared pulse action runs on only one heart.
            // For example, health 6 with maximum 12 gives heart 0 full and still, heart 1 at 2 and
            // pulsing, and heart 2 empty.
            if (value >= 1 && value <= 3) {
                h->stopAllActions();
                h->setScale(kHeartScale);
                h->runAction(heartScaleAction_);
            }
        } else {
            h->stopAllActions();
            h->updateHeartValue(0);
            h->setScale(kHeartScale);
        }
    }
}

void ControlLayer::pickupHeartpiece(int count) {
    if (!UISpritesheet_) return;
    HeartContainer* pieces = HeartContainer::createHeartContainerWithTexture(UISpritesheet_->texture());
    if (pieces) {
        addChild(pieces);
        // Centred on whole points: a 481-wide screen gives x 240.
        pieces->setPosition(CGPointMake(static_cast<int>(screenWidth()) / 2, static_cast<int>(screenHeight()) / 2));
        pieces->updateHeartContainer(count);
        pieces->setOpacity(0);
        // The popup lasts 2.4 seconds: 0.6 seconds fading in, 1 second held, 0.8 seconds fading
        // out, and then it removes itself.
        pieces->runAction(CCSequence::actions(
            CCFadeIn::actionWithDuration(0.6f), CCDelayTime::actionWithDuration(1.0f), CCFadeOut::actionWithDuration(0.8f),
            CCCallFunc::actionWithTarget(static_cast<CCNode*>(pieces), &CCNode::removeMeAndCleanup)));
    }
    // With 4 or more pieces the heart is added only when consumeHeartpieces succeeds, and the
    // heart is added even when the popup could not be built.
    if (count < 4) return;
    ItemManager* items = GameManager::sharedState()->itemManager();
    if (items && items->consumeHeartpieces()) addHeart();
}

// Redraws with health equal to the maximum, so every heart in the row shows full.
void ControlLayer::addHeart() {
    const int most = GameManager::sharedState()->playerHealth();
    growHearts(most);
    updateHeartView(most);
}

}  // namespace glimward
