#pragma once
// A node that carries a reference to some object and an offset for it.
#include "nodes/CCNode.h"

namespace glimward {

class CCNodeContainer : public CCNode {
public:
    // Not retained.
    NSObject* object() const { return object_; }
    void setObject(NSObject* object) { object_ = object; }
    CGPoint offsetValue() const { return offsetValue_; }
    void setOffsetValue(CGPoint offset) { offsetValue_ = offset; }

private:
    NSObject* object_ = nullptr;
    CGPoint offsetValue_;
};

}  // namespace glimward
