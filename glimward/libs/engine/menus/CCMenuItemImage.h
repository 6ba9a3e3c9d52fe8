/*
 * Declares the factories and inits of image items. The target forms and the callable forms share
 * the same file-name handling and differ only in how the callback reaches the sprite item.
 */
#pragma once
// A sprite menu item whose images are sprites made from image files. An empty name leaves that
// image out; a file that cannot be read (logged by the texture cache) leaves its image out too.
#include <string>
#include <utility>

#include "menus/CCMenuItemSprite.h"

namespace glimward {

class CCMenuItemImage : public CCMenuItemSprite {
public:
    // Autoreleased.
    static CCMenuItemImage* itemFromNormalImage(const std::string& normal, const std::string& selected);
    static CCMenuItemImage* itemFromNormalImage(const std::string& normal, const std::string& selected,
                                                const std::string& disabled);
    // ccIfSelector drops this overload unless Selector is a member-function pointer. A lambda
    // passed after the names therefore picks the ccMenuItemBlock form.
    template <class Selector, ccIfSelector<Selector> = 0>
    static CCMenuItemImage* itemFromNormalImage(const std::string& normal, const std::string& selected,
                                                NSObject* target, Selector selector) {
        // Forwards with an empty disabled name to the five-argument target form below.
        return itemFromNormalImage(normal, selected, std::string(), target, selector);
    }
    template <class Selector, ccIfSelector<Selector> = 0>
    static CCMenuItemImage* itemFromNormalImage(const std::string& normal, const std::string& selected,
                                                const std::string& disabled, NSObject* target, Selector selector) {
        // Defined in the header because ccMenuInvocation's constructor needs the selector's class,
        // known only when the template is instantiated. A class not derived from NSObject fails
        // its static_assert here.
        auto* item = new CCMenuItemImage();
        return ccAutoreleased(
            item, item->initFromNormalImage(normal, selected, disabled, ccMenuInvocation(target, selector)));
    }
    static CCMenuItemImage* itemFromNormalImage(const std::string& normal, const std::string& selected,
                                                ccMenuItemBlock block);
    static CCMenuItemImage* itemFromNormalImage(const std::string& normal, const std::string& selected,
                                                const std::string& disabled, ccMenuItemBlock block);

    // The same file handling as the callable form below; only the callback differs.
    bool initFromNormalImage(const std::string& normal, const std::string& selected, const std::string& disabled,
                             const ccMenuInvocation& invocation);
    bool initFromNormalImage(const std::string& normal, const std::string& selected, const std::string& disabled,
                             ccMenuItemBlock block);
};

}  // namespace glimward
