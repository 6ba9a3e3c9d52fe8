/*
 * Formats a signed integer by writing its digits least significant first, putting the separator
 * before each new group once a group is full, appending the sign, and reversing the result.
 */
#include "NumberFormatter.h"

namespace glimward {

std::string NumberFormatter::stringFromNumber(int64_t value) const {
    // Unsigned, so the most negative value has a magnitude too.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string reversed;
    int inGroup = 0;
    do {
        // The separator goes in only after a full group and before another digit, so none leads or
        // trails. Example: 1234567 gives 1,234,567.
        if (groupingSize_ > 0 && inGroup == groupingSize_) {
            reversed.push_back(separator_);
            inGroup = 0;
        }
        reversed.push_back(static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
        ++inGroup;
    } while (magnitude);
    if (value < 0) reversed.push_back('-');
    return std::string(reversed.rbegin(), reversed.rend());
}

}  // namespace glimward
