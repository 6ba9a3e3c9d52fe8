#pragma once
// Base of table cells: a node that knows its row. Only subclasses can be made.
#include "base/CCArray.h"
#include "nodes/CCNode.h"
#include "base/ccCArray.h"

namespace glimward {

class RVTableViewCell : public CCNode, public CCSortableObject {
public:
    // Abstract: a table shows cells of the caller's own kind.
    ~RVTableViewCell() override = 0;

    // NSNotFound while the cell is not in use.
    uint32_t idx() const { return idx_; }
    void setIdx(uint32_t idx) { idx_ = idx; }
    uint32_t objectID() const override { return idx_; }
    void setObjectID(uint32_t objectID) override { idx_ = objectID; }
    virtual void reset() { idx_ = NSNotFound; }

private:
    uint32_t idx_ = NSNotFound;
};

inline RVTableViewCell::~RVTableViewCell() = default;

}  // namespace glimward
