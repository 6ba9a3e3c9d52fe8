#pragma once
// A tutorial picture over the level with a close button (or the back key), built on the modal
// alert: it takes every touch while open. Its opener may ask to hear when it closes. The picture is
// loaded in full colour. A picture the popup loads itself leaves the cache with it, so the large
// picture does not stay in memory; one already in the cache (a level loads its lessons with it)
// stays for whoever put it there.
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
    // The picture in the texture cache, in full colour; null (logged) when it cannot be loaded.
    static CCTexture2D* loadPicture(const std::string& file);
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
    bool ownsTexture_ = false;        // loaded by this popup: it takes the texture out of the cache
};

}  // namespace glimward
