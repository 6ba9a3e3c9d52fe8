#pragma once
// The text forms property lists use for points, sizes and rectangles: "{x,y}" (or "{w,h}") and
// "{{x,y},{w,h}}". Text before the first brace and after the closing one is ignored; each number
// must be a whole finite decimal number (spaces around it allowed), else the text is refused.
#include <string>

namespace platform {

// False, leaving the outputs alone, when the text does not have the form.
bool parseBracePair(const std::string& text, float& first, float& second);
// x, y, width, height.
bool parseBraceRect(const std::string& text, float out[4]);

}  // namespace platform
