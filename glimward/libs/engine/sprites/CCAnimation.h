#pragma once
// A named, ordered list of sprite frames with one delay between frames. The list is the
// animation's own: changing the array it was made from does not reach it.
#include <string>

#include "base/CGGeometry.h"
#include "base/NSObject.h"

namespace glimward {

class CCArray;
class CCSpriteFrame;
class CCTexture2D;

class CCAnimation : public NSObject {
public:
    // All autoreleased.
    static CCAnimation* animation();
    static CCAnimation* animationWithFrames(const CCArray* frames);
    static CCAnimation* animationWithFrames(const CCArray* frames, float delay);
    ~CCAnimation() override;
    // No frames, delay 0.
    bool init() override;
    bool initWithFrames(const CCArray* frames);
    // A null array gives an empty list.
    bool initWithFrames(const CCArray* frames, float delay);
    // "<CCAnimation = ADDRESS | frames=n, delay:d>"
    std::string description() const override;

    void addFrame(CCSpriteFrame* frame);
    // A frame of the whole image; a file that does not load adds a frame with no texture and an
    // empty rectangle.
    void addFrameWithFilename(const std::string& filename);
    // The rectangle in points.
    void addFrameWithTexture(CCTexture2D* texture, CGRect rect);

    const std::string& name() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    float delay() const { return delay_; }
    void setDelay(float delay) { delay_ = delay; }
    CCArray* frames() const { return frames_; }
    // Retained.
    void setFrames(CCArray* frames);

private:
    std::string name_;
    float delay_ = 0;
    CCArray* frames_ = nullptr;
};

}  // namespace glimward
