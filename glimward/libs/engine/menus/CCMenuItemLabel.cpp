/*
 * Implements label menu items. CCMenuItemLabel keeps one label child, reached through three
 * pointers to the same object (node, text and colour) that setLabel replaces together. Selection
 * and activation act on the item's scale, and enabling acts on the label's colour. The atlas and
 * font items only build a label and pass it to initWithLabel. The font item also copies the
 * class-wide font into its own fields and rebuilds its label from the current text when either
 * changes.
 */
#include "menus/CCMenuItemLabel.h"

#include "actions/CCActionInterval.h"
#include "labels/CCLabelAtlas.h"
#include "labels/CCLabelTTF.h"
#include "base/ccMacros.h"

namespace glimward {

namespace {

constexpr float kZoomDuration = 0.1f;
constexpr float kZoomFactor = 1.2f;

// The class-wide font of new font items.
std::string& defaultFontName() {
    // A function-local static is built on first use and shared by every font item; setFontName
    // rewrites it in place.
    static std::string name = "Marker Felt";
    return name;
}
unsigned defaultFontSize_ = 32;

CCLabelAtlas* charMapLabel(const std::string& value, const std::string& charMapFile, unsigned itemWidth,
                           unsigned itemHeight, char startChar) {
    NSAssert(!value.empty(), "value length must be greater than 0");
    // The start char goes through uint8_t, so characters above 127 stay positive: a char holding
    // -56 becomes 200.
    return CCLabelAtlas::labelWithString(value, charMapFile, itemWidth, itemHeight, static_cast<uint8_t>(startChar));
}

}  // namespace

// ---- CCMenuItemLabel ----

CCMenuItemLabel* CCMenuItemLabel::itemWithLabel(CCNode* label) { return itemWithLabel(label, ccMenuItemBlock()); }

CCMenuItemLabel* CCMenuItemLabel::itemWithLabel(CCNode* label, ccMenuItemBlock block) {
    auto* item = new CCMenuItemLabel();
    return ccAutoreleased(item, item->initWithLabel(label, std::move(block)));
}

bool CCMenuItemLabel::initWithLabel(CCNode* label, const ccMenuInvocation& invocation) {
    // The item part is initialised first; a null label then fails the whole init.
    return CCMenuItem::initWithInvocation(invocation) && takeLabel(label);
}

bool CCMenuItemLabel::initWithLabel(CCNode* label, ccMenuItemBlock block) {
    return CCMenuItem::initWithBlock(std::move(block)) && takeLabel(label);
}

bool CCMenuItemLabel::takeLabel(CCNode* label) {
    if (!label) return false;
    // Resets the zoom base, the colour to restore and the grey before the label is taken.
    originalScale_ = 1.0f;
    colorBackup_ = ccColor3B{255, 255, 255};
    disabledColor_ = ccColor3B{126, 126, 126};
    setLabel(label);
    return true;
}

void CCMenuItemLabel::setLabel(CCNode* label) {
    // Replacing a label with itself would otherwise remove the very child it is about to keep.
    if (label == label_) return;
    auto* text = dynamic_cast<CCLabelProtocol*>(label);
    auto* rgba = dynamic_cast<CCRGBAProtocol*>(label);
    NSAssert(text && rgba, "CCMenuItemLabel: the label must show text and take a colour");
    // The old label is removed before the new one is added, so only one label child ever exists.
    if (label_) removeChild(label_, true);
    addChild(label);
    label_ = label;
    text_ = text;
    rgba_ = rgba;
    // With the label's corner at the item's origin and the item's size copied from it, the label
    // fills the item exactly.
    label->setAnchorPoint(CGPointZero);
    setContentSize(label->contentSize());
}

void CCMenuItemLabel::setString(const std::string& string) {
    text_->setString(string);
    // New text changes the label's size, so the item's size follows and its touch rectangle and
    // alignment match.
    setContentSize(label_->contentSize());
}

void CCMenuItemLabel::activate() {
    if (!isEnabled_) return;
    // The zoom is stopped and the scale snapped back before the callback, so the callback sees the
    // resting scale; every other action on the item stops too.
    stopAllActions();
    setScale(originalScale_);
    CCMenuItem::activate();
}

void CCMenuItemLabel::selected() {
    // A disabled item neither zooms nor sets isSelected_.
    if (!isEnabled_) return;
    CCMenuItem::selected();
    // Selected again mid-zoom: the zoom restarts from where it is, toward the same scale.
    if (CCAction* zoom = getActionByTag(kCCZoomActionTag))
        stopAction(zoom);
    else
        originalScale_ = scale();
    // Scale 1 zooms to 1.2. Reselected while shrinking back at 1.1, the base stays 1, so the
    // target is again 1.2, not 1.32.
    CCAction* zoomIn = CCScaleTo::actionWithDuration(kZoomDuration, originalScale_ * kZoomFactor);
    zoomIn->setTag(kCCZoomActionTag);
    runAction(zoomIn);
}

void CCMenuItemLabel::unselected() {
    if (!isEnabled_) return;
    CCMenuItem::unselected();
    // The zoom-out replaces any running zoom-in, so the two never run together.
    stopActionByTag(kCCZoomActionTag);
    CCAction* zoomOut = CCScaleTo::actionWithDuration(kZoomDuration, originalScale_);
    zoomOut->setTag(kCCZoomActionTag);
    runAction(zoomOut);
}

void CCMenuItemLabel::setIsEnabled(bool enabled) {
    // Only a real change touches the colour; disabling twice would otherwise save grey as the
    // colour to restore.
    if (enabled != isEnabled_) {
        if (enabled) {
            rgba_->setColor(colorBackup_);
        } else {
            // The colour at the moment of disabling is kept, so colour set while enabled comes
            // back on enabling.
            colorBackup_ = rgba_->color();
            rgba_->setColor(disabledColor_);
        }
    }
    CCMenuItem::setIsEnabled(enabled);
}

ccColor3B CCMenuItemLabel::color() const { return rgba_->color(); }
void CCMenuItemLabel::setColor(ccColor3B color) { rgba_->setColor(color); }
uint8_t CCMenuItemLabel::opacity() const { return rgba_->opacity(); }
void CCMenuItemLabel::setOpacity(uint8_t opacity) { rgba_->setOpacity(opacity); }

// ---- CCMenuItemAtlasFont ----

CCMenuItemAtlasFont* CCMenuItemAtlasFont::itemFromString(const std::string& value, const std::string& charMapFile,
                                                         unsigned itemWidth, unsigned itemHeight, char startChar) {
    return itemFromString(value, charMapFile, itemWidth, itemHeight, startChar, ccMenuItemBlock());
}

CCMenuItemAtlasFont* CCMenuItemAtlasFont::itemFromString(const std::string& value, const std::string& charMapFile,
                                                         unsigned itemWidth, unsigned itemHeight, char startChar,
                                                         ccMenuItemBlock block) {
    auto* item = new CCMenuItemAtlasFont();
    return ccAutoreleased(
        item, item->initFromString(value, charMapFile, itemWidth, itemHeight, startChar, std::move(block)));
}

bool CCMenuItemAtlasFont::initFromString(const std::string& value, const std::string& charMapFile, unsigned itemWidth,
                                         unsigned itemHeight, char startChar, const ccMenuInvocation& invocation) {
    // charMapLabel can yield null when the char map cannot be read, and takeLabel then fails the
    // init.
    return initWithLabel(charMapLabel(value, charMapFile, itemWidth, itemHeight, startChar), invocation);
}

bool CCMenuItemAtlasFont::initFromString(const std::string& value, const std::string& charMapFile, unsigned itemWidth,
                                         unsigned itemHeight, char startChar, ccMenuItemBlock block) {
    return initWithLabel(charMapLabel(value, charMapFile, itemWidth, itemHeight, startChar), std::move(block));
}

// ---- CCMenuItemFont ----

void CCMenuItemFont::setFontName(const std::string& name) { defaultFontName() = name; }
const std::string& CCMenuItemFont::fontName() { return defaultFontName(); }
void CCMenuItemFont::setFontSize(unsigned size) { defaultFontSize_ = size; }
unsigned CCMenuItemFont::fontSize() { return defaultFontSize_; }

CCMenuItemFont* CCMenuItemFont::itemFromString(const std::string& value) {
    return itemFromString(value, ccMenuItemBlock());
}

CCMenuItemFont* CCMenuItemFont::itemFromString(const std::string& value, ccMenuItemBlock block) {
    auto* item = new CCMenuItemFont();
    return ccAutoreleased(item, item->initFromString(value, std::move(block)));
}

CCNode* CCMenuItemFont::makeLabel(const std::string& value) {
    NSAssert(!value.empty(), "Value length must be greater than 0");
    // Copying the class-wide font into the item here is why later class-wide changes do not reach
    // it.
    fontName_ = defaultFontName();
    fontSize_ = defaultFontSize_;
    return CCLabelTTF::labelWithString(value, fontName_, static_cast<float>(fontSize_));
}

bool CCMenuItemFont::initFromString(const std::string& value, const ccMenuInvocation& invocation) {
    return initWithLabel(makeLabel(value), invocation);
}

bool CCMenuItemFont::initFromString(const std::string& value, ccMenuItemBlock block) {
    return initWithLabel(makeLabel(value), std::move(block));
}

void CCMenuItemFont::setFontSizeObj(unsigned size) {
    fontSize_ = size;
    recreateLabel();
}

void CCMenuItemFont::setFontNameObj(const std::string& name) {
    fontName_ = name;
    recreateLabel();
}

void CCMenuItemFont::recreateLabel() {
    // The label is rebuilt from the current text in the item's own font. If no label can be made,
    // the old one stays; otherwise setLabel resizes the item to it.
    CCLabelTTF* label = CCLabelTTF::labelWithString(text()->string(), fontName_, static_cast<float>(fontSize_));
    if (label) setLabel(label);
}

}  // namespace glimward
