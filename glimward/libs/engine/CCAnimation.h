#pragma once
// A list of sprite frames with a delay per frame. The least the frame animation action needs;
// the rendering side replaces it with the full animation and its cache.
#include "CCArray.h"
#include "NSObject.h"

namespace glimward {

class CCAnimation : public NSObject {
public:
    // Autoreleased; the frame list is a new array holding the given frames.
    static CCAnimation* animationWithFrames(const CCArray* frames, float delay);
    ~CCAnimation() override;
    bool initWithFrames(const CCArray* frames, float delay);

    CCArray* frames() const { return frames_; }
    float delay() const { return delay_; }

private:
    CCArray* frames_ = nullptr;
    float delay_ = 0;
};

}  // namespace glimward
