#pragma once
// A system-font menu item with a grey outline 2 points wide behind its text, made again whenever
// the text changes. Over any other kind of label it logs and goes without.
#include <string>

#include "menus/CCMenuItemLabel.h"

namespace glimward {

class CCMenuItemFontWithStroke : public CCMenuItemFont {
public:
    static constexpr int kStrokeTag = 1029384756;

    // Autoreleased.
    template <class Selector, ccIfSelector<Selector> = 0>
    static CCMenuItemFontWithStroke* itemFromString(const std::string& value, NSObject* target, Selector selector) {
        auto* item = new CCMenuItemFontWithStroke();
        return ccAutoreleased(item, item->initFromString(value, ccMenuInvocation(target, selector)));
    }
    bool initFromString(const std::string& value, const ccMenuInvocation& invocation);

    void setString(const std::string& value);

private:
    void addStroke();
};

}  // namespace glimward
