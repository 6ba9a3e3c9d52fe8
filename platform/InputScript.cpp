/*
 * Reads a timed input script into entries, each holding a frame, its line number and one
 * InputEvent, and hands them out frame by frame. parse splits the text into lines, tokenize splits
 * each line into words and quoted strings, and parseEvent turns those words into an event, using
 * toInteger, toCoordinate and touchType to check the pieces. A bad line is counted and may be
 * logged, but the parse goes on. The entries are then stable-sorted by frame, and eventsForFrame
 * walks them with the cursor next_, which parse resets.
 */
#include "InputScript.h"

#include "FileIO.h"
#include "Log.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace platform {
namespace {

// Longest key name that press and release accept; a longer one makes the line malformed.
constexpr std::size_t kMaxKeyNameLength = 32;

// One word of a line; quoted lets numbers, event kinds and key words written in quotes be refused
// where only bare words belong, and lets text require quotes.
struct Token {
    std::string text;
    bool quoted = false;
};

// Script text as a log line may show it: printable ASCII, every other byte as \xNN, at most 40 bytes.
std::string shown(const std::string& text) {
    // Each unprintable byte becomes four characters: the high nibble picks the first digit and the
    // low nibble the second, so a tab (byte 9) shows as \x09.
    static const char digits[] = "0123456789ABCDEF";
    const std::size_t limit = 40;
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 0xF];
        }
    }
    // The cut is at 40 input bytes, not output characters, so a 50-byte string prints its first 40
    // bytes, escaped, followed by ...
    return text.size() > limit ? out + "..." : out;
}

// Splits a line into words and "quoted strings"; '#' outside quotes ends the line.
bool tokenize(const std::string& line, std::vector<Token>& tokens, std::string& error) {
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            Token t;
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char q = line[i++];
                if (q == '"') {
                    closed = true;
                    break;
                }
                // A backslash escapes the next byte; only n, a quote and a backslash are known,
                // and any other escape fails the whole line.
                if (q != '\\') {
                    t.text += q;
                    continue;
                }
                // A backslash as the last byte leaves closed false, so the line is reported as
                // unterminated.
                if (i >= line.size()) break;
                char e = line[i++];
                if (e == 'n') t.text += '\n';
                else if (e == '"' || e == '\\') t.text += e;
                else {
                    error = "unknown escape \\" + shown(std::string(1, e));
                    return false;
                }
            }
            if (!closed) {
                error = "unterminated quoted text";
                return false;
            }
            tokens.push_back(std::move(t));
        } else {
            Token t;
            // A bare word stops at whitespace, '#' or a quote, so down 10 20#x gives the tokens
            // down, 10 and 20, and the comment then ends the line.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#' &&
                   line[i] != '"')
                t.text += line[i++];
            tokens.push_back(std::move(t));
        }
    }
    return true;
}

bool toInteger(const Token& t, long long max, long long& out) {
    // A leading digit is required, so signs and spaces that strtoll would take are refused: -1 and
    // +5 both fail.
    if (t.quoted || t.text.empty() || t.text[0] < '0' || t.text[0] > '9') return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(t.text.c_str(), &end, 10);
    // errno catches values past long long, *end catches trailing text such as 12x, and max caps
    // the range.
    if (errno != 0 || *end != '\0' || v > max) return false;
    out = v;
    return true;
}

bool toCoordinate(const Token& t, float& out) {
    if (t.quoted || t.text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(t.text.c_str(), &end);
    // strtod accepts inf and nan, which isfinite drops; magnitudes over a million are refused.
    // Unlike frames and ids, signs and decimals are allowed here.
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || std::fabs(v) > 1e6) return false;
    out = static_cast<float>(v);
    return true;
}

bool touchType(const std::string& kind, InputEvent::Type& type) {
    static const std::pair<const char*, InputEvent::Type> kinds[] = {
        {"down", InputEvent::Type::TouchBegan},
        {"move", InputEvent::Type::TouchMoved},
        {"up", InputEvent::Type::TouchEnded},
        {"cancel", InputEvent::Type::TouchCancelled},
    };
    for (const auto& k : kinds) {
        if (kind == k.first) {
            type = k.second;
            return true;
        }
    }
    return false;
}

// Turns the words of one line into an event; on failure `error` says why.
bool parseEvent(const std::vector<Token>& tokens, long long& frame, InputEvent& event, std::string& error) {
    // tokens is never empty here, because parse skips lines without tokens before calling.
    if (!toInteger(tokens[0], 1000000000LL, frame)) {
        error = "frame must be a whole number >= 0, got '" + shown(tokens[0].text) + "'";
        return false;
    }
    if (tokens.size() < 2 || tokens[1].quoted) {
        error = "missing event kind";
        return false;
    }
    const std::string& kind = tokens[1].text;
    if (touchType(kind, event.type)) {
        if (tokens.size() < 4 || tokens.size() > 5) {
            error = shown(kind) + " needs x y and an optional touch id";
            return false;
        }
        if (!toCoordinate(tokens[2], event.x) || !toCoordinate(tokens[3], event.y)) {
            error = "x and y must be numbers";
            return false;
        }
        long long id = 0;
        // The id stays below kKeyTouchIdBase, so a scripted touch never shares an id with a
        // key-held touch; without a fifth word it is 0, the mouse's id.
        if (tokens.size() == 5 && !toInteger(tokens[4], 999, id)) {
            error = "touch id must be a whole number from 0 to 999, got '" + shown(tokens[4].text) + "'";
            return false;
        }
        event.touchId = static_cast<int>(id);
        return true;
    }
    if (kind == "key") {
        static const std::pair<const char*, InputEvent::Type> keys[] = {
            {"back", InputEvent::Type::BackKey},
            {"menu", InputEvent::Type::MenuKey},
            {"return", InputEvent::Type::ReturnKey},
            {"backspace", InputEvent::Type::BackspaceKey},
        };
        for (const auto& k : keys) {
            if (tokens.size() == 3 && !tokens[2].quoted && tokens[2].text == k.first) {
                event.type = k.second;
                return true;
            }
        }
        error = "key must be followed by back, menu, return or backspace";
        return false;
    }
    if (kind == "press" || kind == "release") {
        // Only length and printable bytes are checked here; whether SDL knows the name is decided
        // when translateScripted plays the event.
        if (tokens.size() != 3 || tokens[2].text.empty() || tokens[2].text.size() > kMaxKeyNameLength) {
            error = shown(kind) + " must be followed by one key name";
            return false;
        }
        for (const char c : tokens[2].text) {
            if (c < 0x20 || c >= 0x7F) {
                error = "key names are printable ASCII, got '" + shown(tokens[2].text) + "'";
                return false;
            }
        }
        event.type = kind == "press" ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        event.text = tokens[2].text;
        return true;
    }
    if (kind == "text") {
        // The text must be quoted: text hello fails, while text "hello" types hello.
        if (tokens.size() != 3 || !tokens[2].quoted) {
            error = "text must be followed by one \"quoted text\"";
            return false;
        }
        event.type = InputEvent::Type::Text;
        event.text = tokens[2].text;
        return true;
    }
    error = "unknown event kind '" + shown(kind) + "'";
    return false;
}

}  // namespace

// Checks the path without reading it; stat follows symbolic links, so a link to a regular file
// passes.
bool InputScript::isPlayableFile(const std::string& path, std::string& error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        error = "--input: cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "--input: " + path + " is not a regular file";
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > kMaxInputScriptBytes) {
        error = "--input: " + path + " is larger than " + std::to_string(kMaxInputScriptBytes) + " bytes";
        return false;
    }
    return true;
}

bool InputScript::loadFile(const std::string& path) {
    std::string text;
    if (!readFile(path, text, kMaxInputScriptBytes)) {
        if (errno == ENOENT) logLine("platform: cannot read input script " + path);
        return false;
    }
    // Malformed lines do not make loading fail: parse logs them and the rest still plays.
    parse(text, path);
    return true;
}

int InputScript::parse(const std::string& text, const std::string& sourceName) {
    // Reparsing replaces the previous script and restarts delivery from its first entry.
    entries_.clear();
    next_ = 0;
    int malformed = 0;
    int lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        // The last line need not end with a newline; start = end + 1 then passes text.size() and
        // ends the loop.
        if (end == std::string::npos) end = text.size();
        ++lineNumber;
        std::string error;
        // Blank and comment lines are counted too, so logged line numbers match the file.
        Entry entry{0, lineNumber, InputEvent{}};
        // An overlong line is refused before tokenizing and counts as one malformed line.
        if (end - start > kMaxLineLength) {
            error = "line longer than " + std::to_string(kMaxLineLength) + " bytes";
        } else {
            std::vector<Token> tokens;
            // A line with no tokens, blank or comment-only, is skipped without counting; a
            // tokenize failure leaves error set and falls through.
            if (tokenize(text.substr(start, end - start), tokens, error) && tokens.empty()) {
                start = end + 1;
                continue;
            }
            if (error.empty() && parseEvent(tokens, entry.frame, entry.event, error))
                entries_.push_back(std::move(entry));
        }
        start = end + 1;
        if (error.empty()) continue;
        // With the limit at 5 and 8 bad lines, the first 5 get their own log lines and one summary
        // reports 3 more.
        if (++malformed <= kMaxLoggedBadLines)
            logLine(sourceName + ":" + std::to_string(lineNumber) + ": " + error + "; line skipped");
    }
    if (malformed > kMaxLoggedBadLines)
        logLine(sourceName + ": " + std::to_string(malformed - kMaxLoggedBadLines) + " more malformed lines skipped");
    // stable_sort keeps file order among entries of the same frame, so two events written for
    // frame 10 arrive in the order they were written.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.frame < b.frame; });
    return malformed;
}

// Every entry with a frame at or before the one asked for goes out, so a skipped frame number
// loses nothing; next_ only moves forward, so each entry goes out once.
void InputScript::eventsForFrame(long long frame, std::vector<InputEvent>& out) {
    while (next_ < entries_.size() && entries_[next_].frame <= frame) out.push_back(entries_[next_++].event);
}

}  // namespace platform
