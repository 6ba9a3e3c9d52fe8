#pragma once
// Whole numbers as text with their digits grouped ("1,234,567"), the same in every locale.
#include <cstdint>
#include <string>

namespace glimward {

class NumberFormatter {
public:
    // A group size of 0 or less groups nothing.
    NumberFormatter(char groupingSeparator = ',', int groupingSize = 3)
        : separator_(groupingSeparator), groupingSize_(groupingSize) {}

    std::string stringFromNumber(int64_t value) const;

private:
    char separator_;
    int groupingSize_;
};

}  // namespace glimward
