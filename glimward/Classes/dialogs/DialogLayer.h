#pragma once
// A conversation at the bottom of the screen while the level runs: the text blocks of one group,
// shown one page at a time in ascending order. A touch finishes the page being written, the next
// goes on; after the last page the dialog calls its end group, then its trigger's call group (none
// for a fail dialog), resumes the level and removes itself. It claims every touch ahead of the HUD,
// and the back key does nothing while it is open: a dialog has no back.
#include <string>
#include <vector>

#include "nodes/CCLayer.h"

namespace glimward {

class BlockTextArea;
class CCSprite;
class PlayWorld;

class DialogLayer : public CCLayer {
public:
    // Ahead of the HUD's controls (0).
    static constexpr int kTouchPriority = -1;
    static constexpr float kPageFade = 0.5f;

    // Autoreleased; calls the start group. A group without a text block closes at once: its end
    // and call groups are called, the level resumes, and the result is null (logged).
    static DialogLayer* dialogWithGroup(const std::string& textGroup, const std::string& startCall,
                                        const std::string& endCall, const std::string* callGroup);
    bool initWithGroup(const std::string& textGroup, const std::string& startCall, const std::string& endCall,
                       const std::string* callGroup);
    ~DialogLayer() override;

    bool ccTouchBegan(UITouch* touch, UIEvent* event) override;
    void showNextText();
    void animateBlueArrow(float delay);
    void animateBlueSquare(float delay);
    void runRepeat();
    void registerWithTouchDispatcher() override;
    void onEnter() override;
    void onExit() override;
    // The level resumes, then removeMe.
    void resume();
    // End group, then call group; the pages let go; the layer leaves its parent.
    void removeMe();

    int counter() const { return counter_; }
    const std::vector<BlockTextArea*>& pages() const { return textArray_; }
    CCSprite* blueArrow() const { return blueArrow_; }
    CCSprite* blueSquare() const { return blueSquare_; }

private:
    void callGroupID(const std::string& group) const;
    void showPage(BlockTextArea* page);
    bool morePagesFollow() const { return counter_ + 1 < static_cast<int>(textArray_.size()); }
    void releasePages();

    // Copies: the trigger that named them may be reset or gone while the dialog is open.
    std::string startCall_, endCall_, callGroup_;
    bool hasCallGroup_ = false;
    PlayWorld* playWorld_ = nullptr;
    std::vector<BlockTextArea*> textArray_;  // retained
    int counter_ = 0;
    CCSprite* blueArrow_ = nullptr;   // children
    CCSprite* blueSquare_ = nullptr;
    CCSprite* backdrop_ = nullptr;
};

}  // namespace glimward
