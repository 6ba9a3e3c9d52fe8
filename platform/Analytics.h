#pragma once
// Stands in for the analytics service: each event is one line appended to Library/analytics.log.
#include <string>
#include <utility>
#include <vector>

namespace platform {

class Analytics {
public:
    explicit Analytics(std::string libraryDir);
    // The id is logged only shortened (see maskIdentifier), never whole.
    void setUserId(const std::string& id);
    void logEvent(const std::string& name,
                  const std::vector<std::pair<std::string, std::string>>& parameters = {});
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string maskedUserId_;
};

// The first four characters of an id or key followed by "...", so logs can tell ids apart
// without holding them; ids of eight characters or fewer are hidden completely.
std::string maskIdentifier(const std::string& id);

}  // namespace platform
