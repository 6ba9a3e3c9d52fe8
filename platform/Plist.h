#pragma once
// XML property lists: reading them into a PlistValue and writing one out in the standard layout.
// A broken list never throws and never crashes: the read gives false, an empty dictionary and
// one log line naming the file. Files larger than kMaxPlistFileBytes are refused.
#include <sys/types.h>

#include <cstddef>
#include <string>

#include "platform/PlistValue.h"

namespace platform {

class Plist {
public:
    // Containers nested deeper than this are refused, so hostile files cannot exhaust the stack.
    static constexpr int kMaxDepth = 256;

    static bool readFile(const std::string& path, PlistValue& out);
    // name only labels the log line.
    static bool readData(const char* data, std::size_t size, PlistValue& out,
                         const std::string& name = "(memory)");
    static bool readData(const std::string& text, PlistValue& out, const std::string& name = "(memory)");
    // The root value, or an empty dictionary when the file is missing or broken.
    static PlistValue loadFile(const std::string& path);

    // XML declaration, DOCTYPE, <plist version="1.0">, the value, tab indentation, "\n" line ends.
    // Null values inside containers are left out; a null root is written as an empty dictionary.
    // False (and one log line) when the value nests deeper than kMaxDepth.
    static bool writeText(const PlistValue& value, std::string& out);
    // Written atomically: the old file stays whole when anything fails. A new file gets `mode`,
    // a replaced one keeps its own.
    static bool writeFile(const std::string& path, const PlistValue& value, mode_t mode = 0600);
};

}  // namespace platform
