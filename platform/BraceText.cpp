/*
 * Parses "{a,b}" and "{{x,y},{w,h}}" text into floats. The rect parser cuts the span up to the
 * third "}", splits it at the comma after the first inner "}", and passes each half to the pair
 * parser. The pair parser reads each number with strtod in the "C" locale.
 */
#include "platform/BraceText.h"

#include <cfloat>
#include <cmath>
#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace platform {

namespace {

// What atof gives for the part, narrowed to float, read in the "C" locale whatever the process
// uses; 0 where that is not a finite float.
float partValue(const std::string& part) {
    // The locale is made once and reused, and the "C" locale keeps "." as the decimal point even
    // when the process's locale uses a comma.
    static locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    const double value = strtod_l(part.c_str(), nullptr, cLocale);
    // A value beyond FLT_MAX, such as 1e99, would overflow the float, so it reads as 0 just as nan
    // and inf do.
    return std::isfinite(value) && std::fabs(value) <= FLT_MAX ? static_cast<float>(value) : 0.0f;
}

}  // namespace

bool parseBracePair(const std::string& text, float& first, float& second) {
    const size_t open = text.find('{');
    const size_t close = text.find('}');
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    const std::string inner = text.substr(open + 1, close - open - 1);
    // A nested "{" means the text is not a flat pair, for example a rect handed to the pair
    // parser.
    if (inner.find('{') != std::string::npos) return false;
    const size_t comma = inner.find(',');
    if (comma == std::string::npos || inner.find(',', comma + 1) != std::string::npos) return false;
    // For example, "{,3}" and "{3,}" fail, while "{a,3}" succeeds with 0 and 3.
    if (comma == 0 || comma + 1 == inner.size()) return false;
    first = partValue(inner.substr(0, comma));
    second = partValue(inner.substr(comma + 1));
    return true;
}

bool parseBraceRect(const std::string& text, float out[4]) {
    const size_t open = text.find('{');
    size_t close = text.find('}');
    // Steps on to the third "}" so that close ends the outer rect. With fewer than three, close
    // becomes npos and the parse fails.
    for (int i = 0; i < 2 && close != std::string::npos; ++i) close = text.find('}', close + 1);
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    const std::string inner = text.substr(open + 1, close - open - 1);
    const size_t originEnd = inner.find('}');
    // For "{{1,2},{3,4}}" the inner span is "{1,2},{3,4}". originEnd is 4 and comma is 5, so the
    // halves are "{1,2}" and "{3,4}".
    const size_t comma = originEnd == std::string::npos ? std::string::npos : inner.find(',', originEnd);
    if (comma == std::string::npos) return false;
    float x = 0, y = 0, w = 0, h = 0;
    // The values are held in locals, so out is written only after both pairs have parsed.
    if (!parseBracePair(inner.substr(0, comma), x, y) || !parseBracePair(inner.substr(comma + 1), w, h)) return false;
    out[0] = x;
    out[1] = y;
    out[2] = w;
    out[3] = h;
    return true;
}

}  // namespace platform
