#pragma once
// The name screen for a new save slot: an engine-drawn text field that takes letters and digits,
// at most 10 of them; Return ("Done") creates the slot under that name and opens the level map.
#include <string>

#include "nodes/CCLayer.h"
#include "TextField.h"

namespace glimward {

class CCScene;

class CreateSaveScene : public CCLayer, public TextFieldDelegate {
public:
    static constexpr std::size_t kMaxNameLength = 10;
    static constexpr float kLeaveFadeSeconds = 0.5f;

    // ---- the name rule ----
    static bool isNameCharacter(char c);
    // Whether a name of `length` characters may have `range` replaced by `replacement`: only
    // letters and digits, and at most kMaxNameLength characters after the change.
    static bool acceptsChange(std::size_t length, TextRange range, const std::string& replacement);

    static CCScene* sceneWithNewSaveNumber(int slot);
    static CreateSaveScene* createNewSaveNumber(int slot);
    bool initNewSaveNumber(int slot);
    ~CreateSaveScene() override;
    void onEnter() override;
    void onExit() override;
    void onEnterTransitionDidFinish() override;

    void showTextInput();
    bool textField(TextField* field, TextRange range, const std::string& replacement) override;
    bool textFieldShouldReturn(TextField* field) override;
    void onBack(NSObject* sender);
    void onEnd(NSObject* sender) {}

    int saveNumber() const { return saveNumber_; }
    TextField* contentView() const { return contentView_; }

private:
    void leaveTo(CCScene* scene);

    int saveNumber_ = 0;
    TextField* contentView_ = nullptr;  // retained
    bool leaving_ = false;
};

}  // namespace glimward
