/*
 * Puts a grey 2-point outline behind a system-font menu item's text. The outline is a
 * render-texture child at z -1 under a fixed tag. setString removes it by that tag before changing
 * the text and builds a new one afterwards, so only one outline is ever attached.
 */
#include "CCMenuItemFontWithStroke.h"

#include "labels/CCLabelTTF.h"
#include "nodes/CCRenderTexture.h"
#include "UtilityClass.h"
#include "platform/Log.h"

namespace glimward {

bool CCMenuItemFontWithStroke::initFromString(const std::string& value, const ccMenuInvocation& invocation) {
    if (!CCMenuItemFont::initFromString(value, invocation)) return false;
    addStroke();
    return true;
}

void CCMenuItemFontWithStroke::setString(const std::string& value) {
    removeChildByTag(kStrokeTag, true);
    CCMenuItemFont::setString(value);
    addStroke();
}

void CCMenuItemFontWithStroke::addStroke() {
    // The stroke is built only from a TTF label; any other label type logs a message and goes
    // without.
    auto* text = dynamic_cast<CCLabelTTF*>(label());
    if (!text) {
        platform::logLine("Error adding stroke in menu, label_ is not a CCLabelTTF.  This has only been tested on engine 99.5");
        return;
    }
    if (CCRenderTexture* stroke = UtilityClass::createStroke(text, 2, ccColor3B{100, 100, 100}))
        addChild(stroke, -1, kStrokeTag);
}

}  // namespace glimward
