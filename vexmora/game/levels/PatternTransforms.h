#pragma once

#include <string>

// Transforms of a board digit string: N x N characters, rows from the top, each row left to right.
// Each returns a new string. A string shorter than N x N, N below 1 or a row outside 0..N-1
// gives the input back unchanged.

std::string reverseString(const std::string& s);

std::string flipPatternHorizontal(const std::string& s, int n);
std::string flipPatternVertical(const std::string& s, int n);
std::string invertPatternRow(const std::string& s, int n, int row);
std::string swapPatternRows(const std::string& s, int n, int firstRow, int secondRow);
std::string shiftPatternLeft(const std::string& s, int n);
std::string shiftPatternRight(const std::string& s, int n);
std::string shiftPatternUp(const std::string& s, int n);
std::string shiftPatternDown(const std::string& s, int n);
std::string shiftPatternRowLeft(const std::string& s, int n, int row);
std::string shiftPatternRowRight(const std::string& s, int n, int row);
