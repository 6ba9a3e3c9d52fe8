#pragma once
// Carries keyboard text from the GL view to the one attached text-input delegate, and keyboard
// show and hide notices to every registered delegate.
#include "CCGeometry.h"

#include <vector>

namespace engine {

struct CCKeyboardNotificationInfo {
    CCRect begin;
    CCRect end;
    float duration = 0;
};

class CCTextInputDelegate {
public:
    virtual ~CCTextInputDelegate() = default;
    // The text's UTF-8 bytes; length in bytes, above 0.
    virtual void insertText(const char* text, int length) {}
    virtual void deleteBackward() {}
    virtual void keyboardWillShow(CCKeyboardNotificationInfo& info) {}
    virtual void keyboardDidShow(CCKeyboardNotificationInfo& info) {}
    virtual void keyboardWillHide(CCKeyboardNotificationInfo& info) {}
    virtual void keyboardDidHide(CCKeyboardNotificationInfo& info) {}
};

class CCTextInputDispatcher {
public:
    static CCTextInputDispatcher* sharedDispatcher();

    // Delegates are not owned; a delegate removes itself before it goes away.
    void addDelegate(CCTextInputDelegate* delegate);
    void removeDelegate(CCTextInputDelegate* delegate);
    // The delegate typed text goes to; null detaches.
    void attachDelegate(CCTextInputDelegate* delegate) { m_pAttached = delegate; }
    CCTextInputDelegate* attachedDelegate() const { return m_pAttached; }

    void dispatchInsertText(const char* text, int length);
    void dispatchDeleteBackward();
    void dispatchKeyboardWillShow(CCKeyboardNotificationInfo& info);
    void dispatchKeyboardDidShow(CCKeyboardNotificationInfo& info);
    void dispatchKeyboardWillHide(CCKeyboardNotificationInfo& info);
    void dispatchKeyboardDidHide(CCKeyboardNotificationInfo& info);

private:
    CCTextInputDispatcher() = default;
    void notifyAll(void (CCTextInputDelegate::*notice)(CCKeyboardNotificationInfo&), CCKeyboardNotificationInfo& info);

    std::vector<CCTextInputDelegate*> m_delegates;
    CCTextInputDelegate* m_pAttached = nullptr;
};

}  // namespace engine
