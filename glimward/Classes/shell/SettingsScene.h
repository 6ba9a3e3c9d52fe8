#pragma once
// A developer screen nothing opens: a text field where the first test-level address is typed.
// It exists only with the developerFeatures setting on.
#include "nodes/CCScene.h"
#include "TextField.h"

namespace glimward {

class SettingsScene : public CCScene, public TextFieldDelegate {
public:
    // Null (logged) without the developerFeatures setting.
    static SettingsScene* node();
    bool init() override;
    ~SettingsScene() override;
    void onEnter() override;
    void onExit() override;
    void onEnterTransitionDidFinish() override;

    void showTextInput();
    bool textFieldShouldReturn(TextField* field) override;
    void onEnd(NSObject* sender);
    TextField* contentView() const { return contentView_; }

private:
    TextField* contentView_ = nullptr;  // retained
    bool ended_ = false;
};

}  // namespace glimward
