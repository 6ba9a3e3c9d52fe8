/*
 * Appends each analytics event as one tab-separated line to analytics.log under the library
 * folder. The line holds a UTC timestamp, the event name, the masked user id when one is set, then
 * each parameter as name=value. The file is opened afresh for every event.
 */
#include "Analytics.h"

#include "DataFolders.h"
#include "Log.h"

#include <ctime>
#include <fstream>

namespace platform {
namespace {
// Keeps each event on one line whatever the text holds.
std::string oneLine(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    // Tabs are replaced as well as line breaks, because a tab separates the fields of a line.
    for (char c : s) out += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
    return out;
}
}  // namespace

std::string maskIdentifier(const std::string& id) {
    if (id.empty()) return std::string();
    // Short ids keep nothing, so an id of exactly 8 characters gives only "...". A 12-character id
    // such as "abcd12345678" gives "abcd...".
    if (id.size() <= 8) return "...";
    return id.substr(0, 4) + "...";
}

Analytics::Analytics(std::string libraryDir) : path_(libraryDir + "/analytics.log") {
    // A folder that cannot be made is only logged. Each later logEvent then fails to open the file
    // and logs that too.
    if (!makeDirectories(libraryDir)) logLine("platform: cannot create folder " + libraryDir);
}

void Analytics::setUserId(const std::string& id) { maskedUserId_ = maskIdentifier(id); }

void Analytics::logEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& parameters) {
    std::ofstream out(path_, std::ios::app);
    if (!out) {
        logLine("platform: cannot write analytics log " + path_);
        return;
    }
    char stamp[32];
    std::time_t now = std::time(nullptr);
    struct tm tmv;
    ::gmtime_r(&now, &tmv);
    // The stamp always has 20 characters, such as "2000-01-01T00:00:00Z", so it fits well within
    // the 32-byte buffer.
    std::strftime(stamp, sizeof(stamp), "%Y-%m-%dT%H:%M:%SZ", &tmv);
    out << stamp << '\t' << oneLine(name);
    if (!maskedUserId_.empty()) out << "\tuser=" << maskedUserId_;
    for (const auto& p : parameters) out << '\t' << oneLine(p.first) << '=' << oneLine(p.second);
    out << '\n';
}

}  // namespace platform
