#pragma once
// A sprite menu item whose images are loaded from files by name.
#include "CCMenuItemSprite.h"

namespace engine {

class CCMenuItemImage : public CCMenuItemSprite {
public:
    static CCMenuItemImage* create(const char* normalFile, const char* selectedFile, CCObject* target,
                                   SEL_MenuHandler selector);
    static CCMenuItemImage* create(const char* normalFile, const char* selectedFile, const char* disabledFile,
                                   CCObject* target, SEL_MenuHandler selector);
    // Fails when the normal image cannot be loaded; a missing selected or disabled image is left out.
    bool initFromNormalImage(const char* normalFile, const char* selectedFile, const char* disabledFile,
                             CCObject* target, SEL_MenuHandler selector);
};

}  // namespace engine
