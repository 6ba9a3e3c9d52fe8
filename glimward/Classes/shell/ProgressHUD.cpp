/*
 * Builds and runs the progress overlay as a node holding a dark square panel, a white bar turned
 * by an endless rotation, and a label made on first use. showHUDAddedTo installs it as the
 * director's notification node, enters it by hand and shows it. show and hide set shown_ and fade
 * the parts. An animated hide ends in a tagged, delayed CCHide, which a later show or hide
 * cancels. layoutSubviews places the node on the window again whenever the label or the offsets
 * change.
 */
#include "ProgressHUD.h"

#include <utility>

#include "actions/CCActionInterval.h"
#include "actions/CCAction.h"
#include "actions/CCActionInstant.h"
#include "director/CCDirector.h"
#include "labels/CCLabelTTF.h"
#include "nodes/CCLayer.h"
#include "nodes/CCProtocols.h"
#include "base/ccCreate.h"
#include "platform/TextRenderer.h"

namespace glimward {

namespace {
constexpr float kSpinnerTurnSeconds = 1.0f;
const char* const kLabelFont = "Helvetica";
constexpr float kLabelFontSize = 14;
}  // namespace

ProgressHUD* ProgressHUD::showHUDAddedTo(bool animated) {
    auto* hud = new ProgressHUD();
    hud = ccAutoreleased(hud, hud->init());
    // A null hud from ccAutoreleased returns here, before the director is given anything.
    if (!hud) return nullptr;
    CCDirector::sharedDirector()->setNotificationNode(hud);
    // Not in a scene: entered here so that the spinner's action runs.
    hud->onEnter();
    hud->show(animated);
    return hud;
}

bool ProgressHUD::init() {
    if (!CCNode::init()) return false;
    // An alpha of 204 is what panelOpacity() yields for the default opacity_ of 0.8: 0.8 × 255 +
    // 0.5 = 204.5, truncated to 204.
    panel_ = CCLayerColor::layerWithColor(ccColor4B{0, 0, 0, 204}, kPanelSide, kPanelSide);
    spinner_ = CCLayerColor::layerWithColor(ccColor4B{255, 255, 255, kSpinnerOpacity}, 6, 28);
    if (!panel_ || !spinner_) return false;
    // A relative, centred anchor puts each layer's middle on the node's origin, so layoutSubviews
    // can place the panel at (0, 0).
    panel_->setIsRelativeAnchorPoint(true);
    panel_->setAnchorPoint(CGPoint{0.5f, 0.5f});
    spinner_->setIsRelativeAnchorPoint(true);
    spinner_->setAnchorPoint(CGPoint{0.5f, 0.5f});
    addChild(panel_, 0);
    addChild(spinner_, 1);
    spinner_->runAction(
        CCRepeatForever::actionWithAction(CCRotateBy::actionWithDuration(kSpinnerTurnSeconds, 360)));
    // The overlay starts hidden, and show is what makes it visible.
    setVisible(false);
    layoutSubviews();
    return true;
}

void ProgressHUD::show(bool animated) {
    shown_ = true;
    // Without this, a delayed hide left pending by an earlier animated hide would still fire and
    // hide the overlay that was just shown.
    stopActionByTag(kTagHide);
    setVisible(true);
    fadeParts(true, animated);
}

void ProgressHUD::hide(bool animated) {
    shown_ = false;
    stopActionByTag(kTagHide);
    if (!animated) {
        fadeParts(false, false);
        setVisible(false);
        return;
    }
    fadeParts(false, true);
    // The CCHide waits kFadeSeconds, the fades' own duration, so the node is hidden only once the
    // parts reach zero.
    CCAction* away = CCSequence::actionOne(CCDelayTime::actionWithDuration(kFadeSeconds), CCHide::action());
    away->setTag(kTagHide);
    runAction(away);
}

void ProgressHUD::fadeParts(bool in, bool animated) {
    const std::pair<CCNode*, uint8_t> parts[] = {
        {panel_, in ? panelOpacity() : uint8_t(0)},
        {spinner_, in ? kSpinnerOpacity : uint8_t(0)},
        {label_, in ? uint8_t(255) : uint8_t(0)}};
    for (const auto& [node, opacity] : parts) {
        // label_ is null until a label is set; dynamic_cast of a null pointer yields null, so that
        // part is skipped.
        auto* rgba = dynamic_cast<CCRGBAProtocol*>(node);
        if (!rgba) continue;
        // A fade still running from an earlier show or hide is stopped, so two fades never pull
        // one part in opposite directions.
        node->stopActionByTag(kTagFade);
        if (!animated) {
            rgba->setOpacity(opacity);
            continue;
        }
        // A show starts from nothing, a hide from wherever the parts are.
        if (in) rgba->setOpacity(0);
        CCAction* fade = CCFadeTo::actionWithDuration(kFadeSeconds, opacity);
        fade->setTag(kTagFade);
        node->runAction(fade);
    }
}

// Maps opacity_ from 0 to 1 onto 0 to 255, rounded to the nearest value; for example, 0.5 gives
// 128.
uint8_t ProgressHUD::panelOpacity() const { return static_cast<uint8_t>(opacity_ * 255.0f + 0.5f); }

void ProgressHUD::setLabelText(const std::string& text) {
    labelText_ = text;
    // Empty text keeps the label for reuse and only hides it. The now-empty labelText_ makes
    // layoutSubviews lay the overlay out as unlabelled.
    if (text.empty()) {
        if (label_) label_->setVisible(false);
    } else if (!label_) {
        label_ = CCLabelTTF::labelWithString(text, kLabelFont, kLabelFontSize);
        if (label_) addChild(label_, 2);
    } else {
        label_->setString(text);
        label_->setVisible(true);
    }
    layoutSubviews();
}

void ProgressHUD::loadLabelFont() { platform::TextRenderer::shared().findFont(kLabelFont, kLabelFontSize); }

void ProgressHUD::setOpacity(float opacity) {
    // Clamped to 0 to 1; for example, 1.4 becomes 1. Only the panel takes the new value here, and
    // the fades read it through panelOpacity() on the next show.
    opacity_ = opacity < 0 ? 0 : (opacity > 1 ? 1 : opacity);
    if (panel_) panel_->setOpacity(panelOpacity());
}

void ProgressHUD::layoutSubviews() {
    const CGSize size = CCDirector::sharedDirector()->winSize();
    // The platform's y runs down the screen; the engine's runs up.
    setPosition(CGPoint{size.width / 2 + xOffset_, size.height / 2 - yOffset_});
    const bool labelled = label_ && !labelText_.empty();
    if (panel_) panel_->setPosition(CGPoint{0, 0});
    // With a label, the spinner rises 12 points and the label sits 28 points below the centre.
    if (spinner_) spinner_->setPosition(CGPoint{0, labelled ? 12.0f : 0.0f});
    if (label_) label_->setPosition(CGPoint{0, -28});
}

}  // namespace glimward
