#pragma once
// The engine's side of the GL view: frame size, optional design resolution, content scale,
// GL view ports in points, and the five touch slots that turn platform touches into CCTouch
// objects for the touch delegate.
#include "CCGeometry.h"

namespace engine {

class CCEvent;
class CCSet;

// Receives touch sets from the view (the touch dispatcher).
class EGLTouchDelegate {
public:
    virtual ~EGLTouchDelegate() = default;
    virtual void touchesBegan(CCSet* touches, CCEvent* event) = 0;
    virtual void touchesMoved(CCSet* touches, CCEvent* event) = 0;
    virtual void touchesEnded(CCSet* touches, CCEvent* event) = 0;
    virtual void touchesCancelled(CCSet* touches, CCEvent* event) = 0;
};

// Touches live at the same time.
constexpr int kCCMaxTouches = 5;

class CCEGLViewProtocol {
public:
    CCEGLViewProtocol() = default;
    virtual ~CCEGLViewProtocol() = default;

    virtual void end() = 0;
    virtual bool isOpenGLReady() = 0;
    virtual void swapBuffers() = 0;
    virtual void setIMEKeyboardState(bool open) = 0;

    virtual CCRect getViewPortRect() const { return m_obViewPortRect; }
    virtual CCSize getSize();
    virtual void setFrameSize(float width, float height);
    virtual CCSize getFrameSize();
    // Ignored when either side is 0.
    virtual void setDesignResolutionSize(float width, float height);
    virtual void setTouchDelegate(EGLTouchDelegate* delegate) { m_pDelegate = delegate; }
    virtual float getContentScaleFactor() { return m_fScaleFactor; }
    virtual bool canSetContentScaleFactor() { return false; }
    virtual void setContentScaleFactor(float factor) { m_fScaleFactor = factor; }
    virtual void setViewPortInPoints(float x, float y, float w, float h);
    virtual void setScissorInPoints(float x, float y, float w, float h);
    virtual float getMainScreenScale() { return -1.0f; }
    // Keeps at most 50 characters; null or empty leaves the old name.
    virtual void setViewName(const char* name);
    const char* getViewName() const { return m_szViewName; }

    // Parallel arrays of platform touch ids and view points (top-left origin).
    virtual void handleTouchesBegin(int num, int ids[], float xs[], float ys[]);
    virtual void handleTouchesMove(int num, int ids[], float xs[], float ys[]);
    virtual void handleTouchesEnd(int num, int ids[], float xs[], float ys[]);
    virtual void handleTouchesCancel(int num, int ids[], float xs[], float ys[]);

    EGLTouchDelegate* getTouchDelegate() const { return m_pDelegate; }

    // Ends every live touch without telling anyone; for a view that goes away.
    static void resetTouchSlots();
    static int liveTouchCount();

protected:
    bool m_bDesignResolution = false;
    EGLTouchDelegate* m_pDelegate = nullptr;
    float m_fScaleFactor = 1.0f;
    CCSize m_obScreenSize;
    CCSize m_obDesignResolutionSize;
    CCRect m_obViewPortRect;
    char m_szViewName[51] = "Game";

private:
    CCPoint toViewPoint(float x, float y) const;
    // Collects ended or cancelled touches and frees their slots.
    void takeEndedTouches(CCSet& set, int num, int ids[], float xs[], float ys[]);
};

}  // namespace engine
