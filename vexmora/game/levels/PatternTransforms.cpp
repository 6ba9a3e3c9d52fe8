/*
 * Implements the challenge transforms on N × N digit strings. Rows are cut out with rowOf, whole
 * boards are rebuilt with mapRows or by joining rows, and single rows are written back with
 * withRow. Each public function checks bounds first and returns its input on failure, so the
 * helpers can assume a full board.
 */
#include "PatternTransforms.h"

#include <algorithm>
#include <cstddef>

namespace {

// Compares size / n with n rather than n × n with size, so a large n cannot overflow; for n = 3,
// any string of 9 or more characters passes.
bool boardFits(const std::string& s, int n) {
    return n > 0 && s.size() / static_cast<std::size_t>(n) >= static_cast<std::size_t>(n);
}

bool rowFits(const std::string& s, int n, int row) { return boardFits(s, n) && row >= 0 && row < n; }

// Takes characters row × n through row × n + n − 1.
std::string rowOf(const std::string& s, int n, int row) {
    return s.substr(static_cast<std::size_t>(row) * n, static_cast<std::size_t>(n));
}

// Keeps any characters past N × N, while the whole-board transforms drop them.
std::string withRow(const std::string& s, int n, int row, const std::string& replacement) {
    std::string out = s;
    out.replace(static_cast<std::size_t>(row) * n, static_cast<std::size_t>(n), replacement);
    return out;
}

// "abc" becomes "bca"; the row is never empty because n is at least 1.
std::string rotatedLeft(const std::string& row) { return row.substr(1) + row.front(); }

// "abc" becomes "cab".
std::string rotatedRight(const std::string& row) { return row.back() + row.substr(0, row.size() - 1); }

// Builds an N x N string from each row of the input passed through `perRow`.
template <typename PerRow>
std::string mapRows(const std::string& s, int n, PerRow perRow) {
    std::string out;
    out.reserve(static_cast<std::size_t>(n) * n);
    for (int r = 0; r < n; ++r) out += perRow(rowOf(s, n, r));
    return out;
}

}  // namespace

std::string reverseString(const std::string& s) { return std::string(s.rbegin(), s.rend()); }

std::string flipPatternHorizontal(const std::string& s, int n) {
    if (!boardFits(s, n)) return s;
    return mapRows(s, n, [](const std::string& row) { return reverseString(row); });
}

std::string flipPatternVertical(const std::string& s, int n) {
    if (!boardFits(s, n)) return s;
    std::string out;
    out.reserve(static_cast<std::size_t>(n) * n);
    for (int r = n - 1; r >= 0; --r) out += rowOf(s, n, r);
    return out;
}

std::string invertPatternRow(const std::string& s, int n, int row) {
    if (!rowFits(s, n, row)) return s;
    // The colour follows the row's index, not what the row holds.
    const char colour = std::to_string(row % n + 1).front();
    std::string t = rowOf(s, n, row);
    // '0' and the row's colour swap places; any other digit is left as it is.
    for (char& c : t) {
        if (c == '0')
            c = colour;
        else if (c == colour)
            c = '0';
    }
    return withRow(s, n, row, t);
}

std::string swapPatternRows(const std::string& s, int n, int firstRow, int secondRow) {
    if (!rowFits(s, n, firstRow) || !rowFits(s, n, secondRow)) return s;
    const std::string a = rowOf(s, n, firstRow);
    const std::string b = rowOf(s, n, secondRow);
    // Both rows are read before either is written, so swapping a row with itself returns the board
    // unchanged.
    return withRow(withRow(s, n, firstRow, b), n, secondRow, a);
}

std::string shiftPatternLeft(const std::string& s, int n) {
    if (!boardFits(s, n)) return s;
    return mapRows(s, n, rotatedLeft);
}

std::string shiftPatternRight(const std::string& s, int n) {
    if (!boardFits(s, n)) return s;
    return mapRows(s, n, rotatedRight);
}

std::string shiftPatternUp(const std::string& s, int n) {
    if (!boardFits(s, n)) return s;
    const std::size_t rowLength = static_cast<std::size_t>(n);
    // Moves the top row to the bottom: "abcdefghi" with n = 3 gives "defghi" + "abc".
    return s.substr(rowLength, rowLength * (n - 1)) + s.substr(0, rowLength);
}

std::string shiftPatternDown(const std::string& s, int n) {
    if (!boardFits(s, n)) return s;
    const std::size_t rowLength = static_cast<std::size_t>(n);
    // Moves the bottom row to the top: the same input gives "ghi" + "abcdef".
    return s.substr(rowLength * (n - 1), rowLength) + s.substr(0, rowLength * (n - 1));
}

std::string shiftPatternRowLeft(const std::string& s, int n, int row) {
    if (!rowFits(s, n, row)) return s;
    return withRow(s, n, row, rotatedLeft(rowOf(s, n, row)));
}

std::string shiftPatternRowRight(const std::string& s, int n, int row) {
    if (!rowFits(s, n, row)) return s;
    return withRow(s, n, row, rotatedRight(rowOf(s, n, row)));
}
