#pragma once
// The running application as the engine sees it: the status bar's orientation and the application
// delegate. This platform draws no status bar; its orientation is kept as the director sets it.
namespace glimward {

// What the engine asks of the application's delegate.
class UIApplicationDelegate {
public:
    virtual ~UIApplicationDelegate() = default;
    // The director turned to another orientation: views outside the scene follow it.
    virtual void updateHUDOrientation() {}
};

class UIApplication {
public:
    static UIApplication* sharedApplication();

    // Not owned; null when the application has none (tests, before launch).
    UIApplicationDelegate* delegate() const { return delegate_; }
    void setDelegate(UIApplicationDelegate* delegate) { delegate_ = delegate; }
    // Interface orientation codes: 1 portrait, 2 upside down, 3 landscape left, 4 landscape right.
    int statusBarOrientation() const { return statusBarOrientation_; }
    void setStatusBarOrientation(int orientation, bool animated);

private:
    UIApplicationDelegate* delegate_ = nullptr;
    int statusBarOrientation_ = 1;
};

}  // namespace glimward
