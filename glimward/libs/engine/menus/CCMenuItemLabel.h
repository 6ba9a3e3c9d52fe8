#pragma once
// Menu items that show a label: any label node (text and colour), a char-map label, or a
// system-font label. Selecting one zooms it to 1.2 times its scale in 0.1 s and unselecting
// zooms it back; activating snaps it back at once before calling back. A disabled label item
// shows its label grey and neither zooms nor selects.
#include <string>
#include <utility>

#include "menus/CCMenuItem.h"
#include "nodes/CCProtocols.h"
#include "base/ccCreate.h"

namespace glimward {

class CCMenuItemLabel : public CCMenuItem, public CCRGBAProtocol {
public:
    // Autoreleased. The label must implement CCLabelProtocol and CCRGBAProtocol.
    static CCMenuItemLabel* itemWithLabel(CCNode* label);
    template <class Selector, ccIfSelector<Selector> = 0>
    static CCMenuItemLabel* itemWithLabel(CCNode* label, NSObject* target, Selector selector) {
        auto* item = new CCMenuItemLabel();
        return ccAutoreleased(item, item->initWithLabel(label, ccMenuInvocation(target, selector)));
    }
    static CCMenuItemLabel* itemWithLabel(CCNode* label, ccMenuItemBlock block);

    // False for a null label.
    bool initWithLabel(CCNode* label, const ccMenuInvocation& invocation);
    bool initWithLabel(CCNode* label, ccMenuItemBlock block);

    CCNode* label() const { return label_; }
    // The label becomes the only label child, anchored at its bottom left; the item takes its size.
    void setLabel(CCNode* label);
    void setString(const std::string& string);

    void activate() override;
    void selected() override;
    void unselected() override;
    void setIsEnabled(bool enabled) override;

    // Colour and opacity are the label's.
    ccColor3B color() const override;
    void setColor(ccColor3B color) override;
    uint8_t opacity() const override;
    void setOpacity(uint8_t opacity) override;
    ccColor3B disabledColor() const { return disabledColor_; }
    // Takes effect at the next disabling.
    void setDisabledColor(ccColor3B color) { disabledColor_ = color; }

protected:
    // The label as text: valid while a label is set.
    CCLabelProtocol* text() const { return text_; }

private:
    // The shared tail of the two inits.
    bool takeLabel(CCNode* label);

    CCNode* label_ = nullptr;  // a child
    CCLabelProtocol* text_ = nullptr;
    CCRGBAProtocol* rgba_ = nullptr;
    ccColor3B colorBackup_{255, 255, 255};
    ccColor3B disabledColor_{126, 126, 126};
    float originalScale_ = 1.0f;
};

// A label item over a char-map label (cells of itemWidth x itemHeight points from startChar).
class CCMenuItemAtlasFont : public CCMenuItemLabel {
public:
    // Autoreleased; null when the char map cannot be read.
    static CCMenuItemAtlasFont* itemFromString(const std::string& value, const std::string& charMapFile,
                                               unsigned itemWidth, unsigned itemHeight, char startChar);
    template <class Selector, ccIfSelector<Selector> = 0>
    static CCMenuItemAtlasFont* itemFromString(const std::string& value, const std::string& charMapFile,
                                               unsigned itemWidth, unsigned itemHeight, char startChar,
                                               NSObject* target, Selector selector) {
        auto* item = new CCMenuItemAtlasFont();
        return ccAutoreleased(item, item->initFromString(value, charMapFile, itemWidth, itemHeight, startChar,
                                                         ccMenuInvocation(target, selector)));
    }
    static CCMenuItemAtlasFont* itemFromString(const std::string& value, const std::string& charMapFile,
                                               unsigned itemWidth, unsigned itemHeight, char startChar,
                                               ccMenuItemBlock block);

    // Stops on an empty text.
    bool initFromString(const std::string& value, const std::string& charMapFile, unsigned itemWidth,
                        unsigned itemHeight, char startChar, const ccMenuInvocation& invocation);
    bool initFromString(const std::string& value, const std::string& charMapFile, unsigned itemWidth,
                        unsigned itemHeight, char startChar, ccMenuItemBlock block);
};

// A label item over a system-font label. New items take the class-wide font name and size
// ("Marker Felt", 32 points: a fontconfig name, drawn in DejaVu Sans where no such font exists).
class CCMenuItemFont : public CCMenuItemLabel {
public:
    static void setFontName(const std::string& name);
    static const std::string& fontName();
    static void setFontSize(unsigned size);
    static unsigned fontSize();

    // Autoreleased.
    static CCMenuItemFont* itemFromString(const std::string& value);
    template <class Selector, ccIfSelector<Selector> = 0>
    static CCMenuItemFont* itemFromString(const std::string& value, NSObject* target, Selector selector) {
        auto* item = new CCMenuItemFont();
        return ccAutoreleased(item, item->initFromString(value, ccMenuInvocation(target, selector)));
    }
    static CCMenuItemFont* itemFromString(const std::string& value, ccMenuItemBlock block);

    // Stops on an empty text.
    bool initFromString(const std::string& value, const ccMenuInvocation& invocation);
    bool initFromString(const std::string& value, ccMenuItemBlock block);

    // This item's own font (the class-wide setters above only reach new items); each change
    // draws the label again.
    unsigned fontSizeObj() const { return fontSize_; }
    void setFontSizeObj(unsigned size);
    const std::string& fontNameObj() const { return fontName_; }
    void setFontNameObj(const std::string& name);

private:
    CCNode* makeLabel(const std::string& value);
    void recreateLabel();

    unsigned fontSize_ = 0;
    std::string fontName_;
};

}  // namespace glimward
