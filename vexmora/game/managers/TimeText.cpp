/*
 * Converts times to and from fixed-point text with to_chars and from_chars, which ignore the
 * locale; roundedTime sends a value through both, so 3.14159 becomes "3.14" and then 3.14.
 */
#include "TimeText.h"

#include <charconv>

std::string timeText(float seconds, int decimals) {
    char text[48];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed, decimals);
    // Any conversion failure, such as text too long for the buffer, yields "0.00".
    if (written.ec != std::errc()) return "0.00";
    return std::string(text, written.ptr);
}

float timeFromText(const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin != end && (*begin == ' ' || *begin == '\t')) ++begin;
    // from_chars takes no leading plus, which the formatted "%f" family never writes anyway.
    float value = 0.0f;
    const std::from_chars_result read = std::from_chars(begin, end, value);
    // Text with no leading number, such as "" or "abc", gives 0.
    return read.ec == std::errc() ? value : 0.0f;
}

float roundedTime(float seconds) { return timeFromText(timeText(seconds)); }
