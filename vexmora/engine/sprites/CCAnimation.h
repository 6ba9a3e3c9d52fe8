#pragma once
// A named list of sprite frames, as the sprite's animation-frame lookup reads it.
#include "CCArray.h"
#include "CCObject.h"

namespace engine {

class CCSpriteFrame;

class CCAnimationFrame : public CCObject {
public:
    explicit CCAnimationFrame(CCSpriteFrame* frame);
    ~CCAnimationFrame() override;
    CCSpriteFrame* getSpriteFrame() { return m_pSpriteFrame; }

private:
    CCSpriteFrame* m_pSpriteFrame;
};

class CCAnimation : public CCObject {
public:
    CCAnimation();
    ~CCAnimation() override;
    static CCAnimation* create();

    void addSpriteFrame(CCSpriteFrame* frame);
    // CCAnimationFrame entries.
    CCArray* getFrames() { return m_pFrames; }

private:
    CCArray* m_pFrames;
};

}  // namespace engine
