/*
 * Maps between board cells and points for a square grid: the constructor derives the board's left
 * and top edges, the cell size and the cell-plus-gap stride from the window size and the iPad
 * factor. cellOrigin steps from the top-left corner by whole strides, and cellForLocation inverts
 * that by dividing by the stride. CellDragTracker filters the cells a drag reports.
 */
#include "BoardLayout.h"

#include <cmath>

using engine::CCPoint;

BoardLayout::BoardLayout(int gridSize, const engine::CCSize& winSize, float s)
    : m_gridSize(gridSize > 0 ? gridSize : 1) {
    m_gridLeft = winSize.width / 2 - 160 * s + 20 * s;
    m_gridTop = winSize.height / 2 + 240 * s - 40 * s;
    m_cellSize =
        (320 * s - 2 * 20 * s + static_cast<float>(m_gridSize - 1) * (-kCellGap * s)) / static_cast<float>(m_gridSize);
    m_stride = m_cellSize + kCellGap * s;
}

CCPoint BoardLayout::cellOrigin(int column, int row) const {
    return CCPoint(m_gridLeft + static_cast<float>(column) * m_stride, m_gridTop - static_cast<float>(row) * m_stride);
}

CCPoint BoardLayout::cellForLocation(const CCPoint& point) const {
    // A default-built layout has a stride of 0 and so reports every point as off the board.
    if (m_stride <= 0) return CellDragTracker::noCell();
    const float column = std::floor((point.x - m_gridLeft) / m_stride);
    const float row = std::floor((m_gridTop - point.y) / m_stride);
    const auto last = static_cast<float>(m_gridSize - 1);
    // The negated test also rejects NaN. Since each stride includes a trailing gap, a point up to
    // one gap past the board's right or bottom edge still maps to the last column or row.
    if (!(column >= 0 && row >= 0 && column <= last && row <= last)) return CellDragTracker::noCell();
    return CCPoint(column, row);
}

bool CellDragTracker::enter(const CCPoint& cell) {
    // Any negative coordinate, such as noCell, is refused without changing the remembered cell.
    if (cell.x < 0 || cell.y < 0) return false;
    if (cell.x == m_lastCell.x && cell.y == m_lastCell.y) return false;
    m_lastCell = cell;
    return true;
}
