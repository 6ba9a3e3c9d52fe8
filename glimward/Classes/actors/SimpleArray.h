#pragma once
// A two-dimensional table of 32-bit integers, rows + 1 by columns + 1 cells, every cell starting
// at 0. Reads and writes outside the table are ignored (reads give 0).
#include <cstdint>
#include <vector>

#include "base/NSObject.h"

namespace glimward {

class SimpleArray : public NSObject {
public:
    // Autoreleased; null for a negative size.
    static SimpleArray* arrayWithFormat(int32_t rows, int32_t columns);
    bool initWithFormat(int32_t rows, int32_t columns);

    void zeroIt(int32_t value);
    int32_t getValueAt(int32_t row, int32_t column) const;
    void insertValueAt(int32_t row, int32_t column, int32_t value);

    int32_t m_pRows() const { return rows_; }
    int32_t m_pCollumns() const { return columns_; }

private:
    bool inside(int32_t row, int32_t column) const;

    int32_t rows_ = 0, columns_ = 0;
    std::vector<int32_t> cells_;
};

}  // namespace glimward
