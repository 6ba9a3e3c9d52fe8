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
//   <frame> key return                the return key
//   <frame> key backspace             the backspace key
//   <frame> text "<text>"             typed text; \" \\ and \n are the escapes
//   <frame> press <Key>               a keyboard key goes down, e.g. Left, Space, X (key names as
//   <frame> release <Key>             the key settings write them); it comes up on release
//
// Frames count from 0 (the first frame of the run); x and y are view points from the top left.
// A landscape game draws a portrait view (320 x 480 on a phone) turned on its side, and its
// touch points are that view's: a point (X, Y) of the landscape screen (origin top left) is
// written (320-Y, X). A game whose fixed-step frames wait for its loader threads (Morvane's do)
// shows an event's frame the same loaded screen on any machine.
// Events are delivered at the start of their frame, in file order within a frame. A malformed
// line is skipped; the rest of the script still plays. The first kMaxLoggedBadLines of them are
// logged with their line numbers (bytes that are not printable ASCII shown as \xNN), the rest
// counted in one line. A script is a regular file of at most kMaxInputScriptBytes whose lines
// are at most kMaxLineLength bytes long.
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

    static constexpr std::size_t kMaxLineLength = 4096;
    static constexpr int kMaxLoggedBadLines = 5;

    // True when `path` names a regular file a script may be read from; else false with `error`.
    static bool isPlayableFile(const std::string& path, std::string& error);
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
