#pragma once
// The text forms property lists use for points, sizes and rectangles: "{x,y}" (or "{w,h}") and
// "{{x,y},{w,h}}". Text before the first brace and after the closing one is ignored. Each number
// is read as the C library's atof reads it: leading blanks and a sign allowed, reading stops at the
// first character that cannot continue the number, and a part with no number gives 0. A number that
// is not finite as a float ("nan", "inf", 1e99) also gives 0, so no point ever holds one.
#include <string>

namespace platform {

// False, leaving the outputs alone, when the braces, the comma or a part are missing, or a part is
// empty; a part that is not a number is no failure (it reads as 0).
bool parseBracePair(const std::string& text, float& first, float& second);
// x, y, width, height; false, leaving `out` alone, when either pair fails.
bool parseBraceRect(const std::string& text, float out[4]);

}  // namespace platform
