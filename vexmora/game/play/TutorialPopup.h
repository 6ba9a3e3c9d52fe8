#pragma once
// A modal tutorial page: one picture (its own image file, unloaded when the popup goes) and a Next
// button that appears after a second. Pages chain through the close callback.
#include "MVAlertLayer.h"

#include <string>

class CCMenuItemSpriteExtra;

class TutorialPopup : public MVAlertLayer {
public:
    static TutorialPopup* layerWithFile(const char* fileName);
    virtual bool initWithFile(const char* fileName);
    ~TutorialPopup() override;

    void registerForCallback(engine::SEL_CallFuncO selector, engine::CCObject* target);
    void show() override;
    void showNextButton();
    void onNext(engine::CCObject* sender);
    void keyBackClicked() override;

    CCMenuItemSpriteExtra* getNextButton() { return nextButton; }
    const std::string& getFileName() const { return fileName; }

protected:
    TutorialPopup() = default;

private:
    std::string fileName;
    CCMenuItemSpriteExtra* nextButton = nullptr;
    bool hasCallback = false;
    engine::CCObject* callbackTarget = nullptr;
    engine::SEL_CallFuncO callbackSelector = nullptr;
};
