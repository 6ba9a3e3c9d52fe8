#pragma once
// Receives the view's touch sets. For now it only holds the dispatch switch the director turns
// on; registering delegates and handing touches to them come with the layers.
#include "CCEGLViewProtocol.h"
#include "CCObject.h"

namespace engine {

class CCTouchDispatcher : public CCObject, public EGLTouchDelegate {
public:
    bool init();

    bool isDispatchEvents() const { return m_bDispatchEvents; }
    void setDispatchEvents(bool dispatch) { m_bDispatchEvents = dispatch; }
    void removeAllDelegates() {}

    void touchesBegan(CCSet* touches, CCEvent* event) override {}
    void touchesMoved(CCSet* touches, CCEvent* event) override {}
    void touchesEnded(CCSet* touches, CCEvent* event) override {}
    void touchesCancelled(CCSet* touches, CCEvent* event) override {}

private:
    bool m_bDispatchEvents = false;
};

}  // namespace engine
