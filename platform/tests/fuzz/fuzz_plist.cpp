// Arbitrary bytes through the plist reader; whatever reads must write and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/Log.h"
#include "platform/Plist.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (platform::setLogToStderr(false), true);
    (void)quiet;
    platform::PlistValue value;
    if (!platform::Plist::readData(reinterpret_cast<const char*>(data), size, value, "fuzz")) {
        // A failed read must still leave the value as an empty dictionary.
        if (!value.isDict() || !value.empty()) std::abort();
        return 0;
    }
    std::string text;
    // Anything the reader accepts must also be writable as text.
    if (!platform::Plist::writeText(value, text)) std::abort();
    platform::PlistValue back;
    // Reading the written text back must give an equal value, so the round trip neither loses nor
    // changes anything.
    if (!platform::Plist::readData(text, back, "fuzz-rewrite") || back != value) std::abort();
    return 0;
}
