#pragma once
// Geometry of an N x N board: a 280-point square (times the iPad factor) centred horizontally,
// its top edge 200 points above the window's middle, cells 3 points apart.
#include "CCGeometry.h"

class BoardLayout {
public:
    static constexpr float kBoardWidth = 280.0f;
    static constexpr float kCellGap = 3.0f;

    BoardLayout() = default;
    // winSize in points; ipadScale is 2 on iPad, else 1.
    BoardLayout(int gridSize, const engine::CCSize& winSize, float ipadScale);

    int getGridSize() const { return m_gridSize; }
    float getCellSize() const { return m_cellSize; }
    float getStride() const { return m_stride; }
    float getGridLeft() const { return m_gridLeft; }
    float getGridTop() const { return m_gridTop; }

    // The top-left corner of the cell (column, row).
    engine::CCPoint cellOrigin(int column, int row) const;
    // (column, row) under a point in board space; a gap belongs to the cell left of or above it.
    // (-1, -1) off the board.
    engine::CCPoint cellForLocation(const engine::CCPoint& point) const;

private:
    int m_gridSize = 0;
    float m_cellSize = 0.0f;
    float m_stride = 0.0f;
    float m_gridLeft = 0.0f;
    float m_gridTop = 0.0f;
};

// Follows one touch across the board so that each cell entered toggles once: re-entering the last
// toggled cell, even after leaving the board, toggles nothing until the touch ends.
class CellDragTracker {
public:
    // True when the cell should toggle now; remembers it as the last one.
    bool enter(const engine::CCPoint& cell);
    void end() { m_lastCell = noCell(); }
    engine::CCPoint getLastCell() const { return m_lastCell; }

    static engine::CCPoint noCell() { return engine::CCPoint(-1.0f, -1.0f); }

private:
    engine::CCPoint m_lastCell = noCell();
};
