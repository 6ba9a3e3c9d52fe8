/*
 * Draws the row's separator in the row's own line colour.
 */
#include "ListCell.h"

#include "GameCell.h"

void ListCell::draw() { drawCellSeparator(m_fWidth, m_fHeight, m_lineColor); }
