#pragma once
// A beam target (block type 26, bodies pass through): while a beam of an element it accepts hits
// it, it resumes that element's group and pauses the other's; when no beam hits it, both pause.
#include <string>

#include "BlockButton.h"

namespace glimward {

class CCSprite;
class CCSpriteFrame;
class LaserBeam;

// recieverMode: 0 fire beams, 1 frost beams, 2 or more either.
class BlockLaserReciever : public BlockButton {
public:
    // Autoreleased; null (one log line) when the frame is unknown.
    static BlockLaserReciever* recieverWithFrame(const std::string& frameName, int mode, const std::string& frostGroup,
                                                 const std::string& fireGroup);
    bool initRecieverWithFrame(const std::string& frameName, int mode, const std::string& frostGroup,
                               const std::string& fireGroup);
    ~BlockLaserReciever() override;

    void hitByLaser(LaserBeam* beam);
    void showLight(CCSprite* light);
    void hideLight(CCSprite* light);
    void switchOn() override;
    void switchOff() override;

    int recieverMode() const { return recieverMode_; }
    int activatedBy() const { return activatedBy_; }
    const std::string& frostGroup() const { return frostGroup_; }
    const std::string& fireGroup() const { return fireGroup_; }
    CCSprite* elementEmblem() const { return elementEmblem_; }
    CCSprite* fireLight() const { return fireLight_; }
    CCSprite* frostLight() const { return frostLight_; }

private:
    int recieverMode_ = 0;
    int activatedBy_ = 0;
    std::string frostGroup_, fireGroup_;
    CCSpriteFrame* offFrame_ = nullptr;    // retained
    CCSpriteFrame* fireFrame_ = nullptr;   // retained
    CCSpriteFrame* frostFrame_ = nullptr;  // retained
    CCSpriteFrame* onFrame_ = nullptr;     // one of the two above
    CCSprite* elementEmblem_ = nullptr;    // a child
    CCSprite* fireLight_ = nullptr;        // children of the emblem
    CCSprite* frostLight_ = nullptr;
};

}  // namespace glimward
