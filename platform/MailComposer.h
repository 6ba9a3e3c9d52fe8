#pragma once
// Stands in for the mail composer: the prepared mail becomes an .eml file in Library/Outbox.
#include <string>

namespace platform {

struct Mail {
    std::string to;
    std::string subject;
    std::string body;
};

class MailComposer {
public:
    explicit MailComposer(std::string libraryDir) : libraryDir_(std::move(libraryDir)) {}
    // Writes the mail and logs where; returns the file's path, or empty (logged) on failure.
    std::string send(const Mail& mail);

private:
    std::string libraryDir_;
    int counter_ = 0;
};

}  // namespace platform
