// Input scripts are files the user names on the command line: any text must give events in frame
// order, with every malformed line counted, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "platform/InputScript.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (platform::setLogToStderr(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    platform::InputScript script;
    const int malformed = script.parse(text, "fuzz");
    std::size_t lines = 1;
    for (char c : text)
        lines += c == '\n';
    if (malformed < 0 || static_cast<std::size_t>(malformed) + script.entries().size() > lines) std::abort();
    long long previous = std::numeric_limits<long long>::min();
    for (const platform::InputScript::Entry& entry : script.entries()) {
        if (entry.frame < previous || entry.frame < 0 || entry.line < 1) std::abort();
        previous = entry.frame;
    }
    std::vector<platform::InputEvent> events;
    script.eventsForFrame(0, events);
    script.eventsForFrame(std::numeric_limits<long long>::max(), events);
    if (!script.finished() || events.size() != script.entries().size()) std::abort();
    return 0;
}
