/*
 * A function-local singleton with two kinds of listener. The attached delegate alone gets typed
 * text and backspace. Every delegate in m_delegates, in the order added, gets the keyboard show
 * and hide notices. Attaching a delegate does not register it.
 */
#include "CCTextInputDispatcher.h"

#include <algorithm>

namespace engine {

CCTextInputDispatcher* CCTextInputDispatcher::sharedDispatcher() {
    static CCTextInputDispatcher instance;
    return &instance;
}

void CCTextInputDispatcher::addDelegate(CCTextInputDelegate* delegate) {
    // Null and repeated delegates are ignored, so each registered delegate is notified once.
    if (delegate && std::find(m_delegates.begin(), m_delegates.end(), delegate) == m_delegates.end())
        m_delegates.push_back(delegate);
}

void CCTextInputDispatcher::removeDelegate(CCTextInputDelegate* delegate) {
    m_delegates.erase(std::remove(m_delegates.begin(), m_delegates.end(), delegate), m_delegates.end());
    // Removing the attached delegate also detaches it, so typed text is dropped until another is
    // attached.
    if (m_pAttached == delegate)
        m_pAttached = nullptr;
}

void CCTextInputDispatcher::dispatchInsertText(const char* text, int length) {
    // Null or empty text never reaches the delegate, which keeps its length above 0.
    if (m_pAttached && text && length > 0)
        m_pAttached->insertText(text, length);
}

void CCTextInputDispatcher::dispatchDeleteBackward() {
    if (m_pAttached)
        m_pAttached->deleteBackward();
}

void CCTextInputDispatcher::notifyAll(void (CCTextInputDelegate::*notice)(CCKeyboardNotificationInfo&),
                                      CCKeyboardNotificationInfo& info) {
    // A delegate may leave from inside its notice, so the walk goes over a snapshot.
    const std::vector<CCTextInputDelegate*> delegates = m_delegates;
    for (CCTextInputDelegate* delegate : delegates)
        (delegate->*notice)(info);
}

void CCTextInputDispatcher::dispatchKeyboardWillShow(CCKeyboardNotificationInfo& info) {
    notifyAll(&CCTextInputDelegate::keyboardWillShow, info);
}

void CCTextInputDispatcher::dispatchKeyboardDidShow(CCKeyboardNotificationInfo& info) {
    notifyAll(&CCTextInputDelegate::keyboardDidShow, info);
}

void CCTextInputDispatcher::dispatchKeyboardWillHide(CCKeyboardNotificationInfo& info) {
    notifyAll(&CCTextInputDelegate::keyboardWillHide, info);
}

void CCTextInputDispatcher::dispatchKeyboardDidHide(CCKeyboardNotificationInfo& info) {
    notifyAll(&CCTextInputDelegate::keyboardDidHide, info);
}

}  // namespace engine
