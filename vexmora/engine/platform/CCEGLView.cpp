/*
 * Adapts the engine's view protocol to one shared EAGLView. sharedOpenGLView hands out a single
 * function-local instance, and each call looks the EAGLView up again. When no EAGLView exists, a
 * call does nothing or returns a neutral value: not ready, zero size or scale 1.
 */
#include "CCEGLView.h"

#include "CCDirectorCaller.h"
#include "EAGLView.h"

namespace engine {

CCEGLView* CCEGLView::sharedOpenGLView() {
    static CCEGLView instance;
    return &instance;
}

void CCEGLView::end() {
    CCDirectorCaller::destroy();
    EAGLView::removeSharedView();
    // Touches of a closed window can never end, so their slots are freed here.
    resetTouchSlots();
}

bool CCEGLView::isOpenGLReady() { return EAGLView::sharedEGLView() != nullptr; }

void CCEGLView::swapBuffers() {
    if (EAGLView* view = EAGLView::sharedEGLView())
        view->swapBuffers();
}

void CCEGLView::setIMEKeyboardState(bool open) {
    EAGLView* view = EAGLView::sharedEGLView();
    if (!view)
        return;
    if (open) {
        // Accepting first responder is switched on only for the becomeFirstResponder call and
        // switched off again right after it.
        view->setAcceptFirstResponder(true);
        view->becomeFirstResponder();
        view->setAcceptFirstResponder(false);
    } else {
        view->resignFirstResponder();
    }
}

CCSize CCEGLView::getSize() {
    EAGLView* view = EAGLView::sharedEGLView();
    if (!view)
        return CCSize(0, 0);
    return CCSize(static_cast<float>(view->getWidth()), static_cast<float>(view->getHeight()));
}

bool CCEGLView::canSetContentScaleFactor() { return EAGLView::sharedEGLView() != nullptr; }

void CCEGLView::setContentScaleFactor(float factor) {
    if (EAGLView* view = EAGLView::sharedEGLView())
        view->setContentScaleFactor(factor);
}

float CCEGLView::getMainScreenScale() {
    EAGLView* view = EAGLView::sharedEGLView();
    return view ? view->window().scale() : 1.0f;
}

}  // namespace engine
