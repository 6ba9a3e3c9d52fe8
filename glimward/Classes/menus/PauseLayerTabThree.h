#pragma once
// The quests page of the tabbed pause menu: a grid of boxes and a description box. One touch at a
// time picks a box; the grid is never filled (setupTab and selectItemBox are empty).
#include <string>
#include <vector>

#include "PauseLayerTab.h"

namespace glimward {

class ItemBoxSprite;
class TextArea;

class PauseLayerTabThree : public PauseLayerTab {
public:
    static constexpr const char* kSelectSound = "PauseMenu_Sound2.caf";

    bool initTabWithParent(CCNode* parent) override;

    // Replaces the description with a faded-in text at textPosition; null only clears it.
    void showDescription(const std::string* text);
    void selectItemBox(ItemBoxSprite*) {}
    void deselectActiveItemBox();
    // Untracked: a box other than the active one under the touch plays the select sound and is picked.
    void ccTouchesBegan(const NSSet& touches, UIEvent* event) override;
    void ccTouchesMoved(const NSSet&, UIEvent*) override {}
    void ccTouchesEnded(const NSSet& touches, UIEvent* event) override;
    // Frees the tracking as an end does, so the page is not locked until it closes.
    void ccTouchesCancelled(const NSSet& touches, UIEvent* event) override;

    std::vector<ItemBoxSprite*>& itemBoxContainer() { return itemBoxContainer_; }
    ItemBoxSprite* activeItemBox() const { return activeItemBox_; }
    TextArea* activeTextArea() const { return activeTextArea_; }

private:
    // Frames setupTab would load; null until then.
    CCSpriteFrame* itemBoxBtn = nullptr;
    std::vector<ItemBoxSprite*> itemBoxContainer_;
    // Plain references to children of the page.
    ItemBoxSprite* activeItemBox_ = nullptr;
    TextArea* activeTextArea_ = nullptr;
    float textBGWidth_ = 0;
    CGPoint textPosition_;
};

}  // namespace glimward
