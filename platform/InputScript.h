#pragma once
// Timed input for headless runs (--input FILE). One event per line:
//
//   # a comment; blank lines are ignored, and so is everything after '#' outside quotes
//   <frame> down   <x> <y> [<id>]     touch <id> (default 0) begins at view point x, y
//   <frame> move   <x> <y> [<id>]
//   <frame> up     <x> <y> [<id>]
//   <frame> cancel <x> <y> [<id>]
//   <frame> key back                  the back key (Escape)
//   <frame> key menu                  the menu key (F1)
//   <frame> text "<text>"             typed text; \" \\ and \n are the escapes
//
// Frames count from 0 (the first frame of the run); x and y are view points from the top left.
// Events are delivered at the start of their frame, in file order within a frame. A malformed
// line is logged with its line number and skipped; the rest of the script still plays.
#include "InputEvent.h"

#include <string>
#include <vector>

namespace platform {

class InputScript {
public:
    struct Entry {
        long long frame;
        int line;
        InputEvent event;
    };

    // Reads a script from a file; false (logged) when the file cannot be read.
    bool loadFile(const std::string& path);
    // Parses script text; returns how many lines were malformed (each one logged).
    int parse(const std::string& text, const std::string& sourceName = "input script");

    // Appends the events due by `frame` that were not delivered yet.
    void eventsForFrame(long long frame, std::vector<InputEvent>& out);
    const std::vector<Entry>& entries() const { return entries_; }
    bool finished() const { return next_ >= entries_.size(); }

private:
    std::vector<Entry> entries_;
    std::size_t next_ = 0;
};

}  // namespace platform
