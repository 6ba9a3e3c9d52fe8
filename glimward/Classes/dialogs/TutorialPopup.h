#pragma once
// A tutorial picture over the running level with a close button (or the back key), built on the
// modal alert: it takes every touch while open. Its opener may ask to hear when it closes. The
// picture is loaded in full colour and its texture leaves the cache with the popup, so the large
// picture does not stay in memory.
#include <functional>
#include <string>

#include "MVAlertLayer.h"

namespace glimward {

class CCSprite;
class CCTexture2D;

class TutorialPopup : public MVAlertLayer {
public:
    // Autoreleased and not yet shown; null (logged) when the picture or the button is missing.
    static TutorialPopup* layerWithFile(const std::string& file);
    bool initWithFile(const std::string& file);
    ~TutorialPopup() override;

    // Called once when the popup is closed (the engine's target and operation, as one function).
    void registerForCallback(std::function<void()> callback);
    // The callback, if any; then the popup removes itself.
    void closeTutorial();

    const std::string& file() const { return file_; }
    CCSprite* picture() const { return picture_; }

private:
    std::string file_;
    std::function<void()> callback_;
    bool doCall_ = false;
    CCSprite* picture_ = nullptr;     // a child of the inner layer
    CCTexture2D* texture_ = nullptr;  // retained until the cache has let it go
};

}  // namespace glimward
