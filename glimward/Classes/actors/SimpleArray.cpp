/*
 * Stores the table as one row-major vector of (rows + 1) by (columns + 1) cells, and bounds-checks
 * every access.
 */
#include "SimpleArray.h"

#include <algorithm>

#include "base/ccCreate.h"

namespace glimward {

SimpleArray* SimpleArray::arrayWithFormat(int32_t rows, int32_t columns) {
    SimpleArray* table = new SimpleArray();
    return ccAutoreleased(table, table->initWithFormat(rows, columns));
}

bool SimpleArray::initWithFormat(int32_t rows, int32_t columns) {
    if (rows < 0 || columns < 0) return false;
    rows_ = rows;
    columns_ = columns;
    // For example, rows 2 and columns 3 give 3 by 4 = 12 cells, all 0, with valid indices 0 to 2
    // and 0 to 3.
    cells_.assign(size_t(rows + 1) * size_t(columns + 1), 0);
    return true;
}

// Fills every cell with the given value, which need not be 0.
void SimpleArray::zeroIt(int32_t value) { std::fill(cells_.begin(), cells_.end(), value); }

bool SimpleArray::inside(int32_t row, int32_t column) const {
    return row >= 0 && column >= 0 && row <= rows_ && column <= columns_;
}

int32_t SimpleArray::getValueAt(int32_t row, int32_t column) const {
    // For example, with columns 3, cell (1, 2) sits at 1 × 4 + 2 = 6.
    return inside(row, column) ? cells_[size_t(row) * size_t(columns_ + 1) + size_t(column)] : 0;
}

void SimpleArray::insertValueAt(int32_t row, int32_t column, int32_t value) {
    if (inside(row, column)) cells_[size_t(row) * size_t(columns_ + 1) + size_t(column)] = value;
}

}  // namespace glimward
