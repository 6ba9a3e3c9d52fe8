#pragma once
// The two ways to receive touches. Delegates must also derive from NSObject: the dispatcher keeps
// them alive while they are registered. A delegate reports which phases it handles through the
// phase bits (began 1, moved 2, ended 4, cancelled 8); phases it leaves out are never called.
#include "platform/UITouch.h"

namespace glimward {

enum : int {
    kCCTouchBeganBit = 1,
    kCCTouchMovedBit = 2,
    kCCTouchEndedBit = 4,
    kCCTouchCancelledBit = 8,
    kCCTouchAllBits = 15,
};

class CCTargetedTouchDelegate {
public:
    virtual ~CCTargetedTouchDelegate() = default;
    // True claims the touch: its later phases come here and nowhere else that swallows.
    virtual bool ccTouchBegan(UITouch* touch, UIEvent* event) = 0;
    virtual void ccTouchMoved(UITouch* touch, UIEvent* event) {}
    virtual void ccTouchEnded(UITouch* touch, UIEvent* event) {}
    virtual void ccTouchCancelled(UITouch* touch, UIEvent* event) {}
    virtual int targetedTouchPhases() const { return kCCTouchAllBits; }
};

class CCStandardTouchDelegate {
public:
    virtual ~CCStandardTouchDelegate() = default;
    virtual void ccTouchesBegan(const NSSet& touches, UIEvent* event) {}
    virtual void ccTouchesMoved(const NSSet& touches, UIEvent* event) {}
    virtual void ccTouchesEnded(const NSSet& touches, UIEvent* event) {}
    virtual void ccTouchesCancelled(const NSSet& touches, UIEvent* event) {}
    virtual int standardTouchPhases() const { return kCCTouchAllBits; }
};

// What the GL view hands its touches to.
class EAGLTouchDelegate {
public:
    virtual ~EAGLTouchDelegate() = default;
    virtual void touchesBegan(const NSSet& touches, UIEvent* event) = 0;
    virtual void touchesMoved(const NSSet& touches, UIEvent* event) = 0;
    virtual void touchesEnded(const NSSet& touches, UIEvent* event) = 0;
    virtual void touchesCancelled(const NSSet& touches, UIEvent* event) = 0;
};

}  // namespace glimward
