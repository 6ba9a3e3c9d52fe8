#pragma once
// Level times as text, "12.35": two decimals and a point whatever the user's locale, so saved best
// times, the times shown and the times compared always agree.
#include <string>

// Rounded to hundredths (or the given decimals), as "%.2f" in the "C" locale.
std::string timeText(float seconds, int decimals = 2);
// The number at the start of text ("12.35"); 0 when there is none.
float timeFromText(const std::string& text);
// The time as its text shows it: rounded to hundredths.
float roundedTime(float seconds);
