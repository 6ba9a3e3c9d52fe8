#pragma once
// A finger (or the mouse) on the view, from began to ended or cancelled; the same object for the
// whole of its life, so handlers recognise it by identity. Locations are in view points, origin at
// the top left of the portrait view.
#include <vector>

#include "base/CGGeometry.h"
#include "base/NSObject.h"

namespace glimward {

class UITouch : public NSObject {
public:
    CGPoint locationInView() const { return location_; }
    CGPoint previousLocationInView() const { return previous_; }
    void moveTo(CGPoint location) {
        previous_ = location_;
        location_ = location;
    }
    void setLocation(CGPoint location) { previous_ = location_ = location; }

private:
    CGPoint location_{0, 0};
    CGPoint previous_{0, 0};
};

// The touches of one phase, not owned (the view keeps them alive while they are down).
using NSSet = std::vector<UITouch*>;

// What the view knows of the event the touches came with.
struct UIEvent {
    double timestamp = 0;
};

}  // namespace glimward
