#include "InputScript.h"

#include "Log.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

struct Token {
    std::string text;
    bool quoted = false;
};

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
                if (q != '\\') {
                    t.text += q;
                    continue;
                }
                if (i >= line.size()) break;
                char e = line[i++];
                if (e == 'n') t.text += '\n';
                else if (e == '"' || e == '\\') t.text += e;
                else {
                    error = std::string("unknown escape \\") + e;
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
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#' &&
                   line[i] != '"')
                t.text += line[i++];
            tokens.push_back(std::move(t));
        }
    }
    return true;
}

bool toInteger(const Token& t, long long max, long long& out) {
    if (t.quoted || t.text.empty() || t.text[0] < '0' || t.text[0] > '9') return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(t.text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v > max) return false;
    out = v;
    return true;
}

bool toCoordinate(const Token& t, float& out) {
    if (t.quoted || t.text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(t.text.c_str(), &end);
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
    if (!toInteger(tokens[0], 1000000000LL, frame)) {
        error = "frame must be a whole number >= 0, got '" + tokens[0].text + "'";
        return false;
    }
    if (tokens.size() < 2 || tokens[1].quoted) {
        error = "missing event kind";
        return false;
    }
    const std::string& kind = tokens[1].text;
    if (touchType(kind, event.type)) {
        if (tokens.size() < 4 || tokens.size() > 5) {
            error = kind + " needs x y and an optional touch id";
            return false;
        }
        if (!toCoordinate(tokens[2], event.x) || !toCoordinate(tokens[3], event.y)) {
            error = "x and y must be numbers";
            return false;
        }
        long long id = 0;
        if (tokens.size() == 5 && !toInteger(tokens[4], 999, id)) {
            error = "touch id must be a whole number from 0 to 999, got '" + tokens[4].text + "'";
            return false;
        }
        event.touchId = static_cast<int>(id);
        return true;
    }
    if (kind == "key") {
        if (tokens.size() != 3 || (tokens[2].text != "back" && tokens[2].text != "menu")) {
            error = "key must be followed by back or menu";
            return false;
        }
        event.type = tokens[2].text == "back" ? InputEvent::Type::BackKey : InputEvent::Type::MenuKey;
        return true;
    }
    if (kind == "text") {
        if (tokens.size() != 3 || !tokens[2].quoted) {
            error = "text must be followed by one \"quoted text\"";
            return false;
        }
        event.type = InputEvent::Type::Text;
        event.text = tokens[2].text;
        return true;
    }
    error = "unknown event kind '" + kind + "'";
    return false;
}

}  // namespace

bool InputScript::loadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        logLine("platform: cannot read input script " + path);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    parse(text.str(), path);
    return true;
}

int InputScript::parse(const std::string& text, const std::string& sourceName) {
    entries_.clear();
    next_ = 0;
    int malformed = 0;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        std::vector<Token> tokens;
        std::string error;
        Entry entry{0, lineNumber, InputEvent{}};
        if (tokenize(line, tokens, error) && tokens.empty()) continue;
        if (error.empty() && parseEvent(tokens, entry.frame, entry.event, error)) {
            entries_.push_back(std::move(entry));
            continue;
        }
        ++malformed;
        logLine(sourceName + ":" + std::to_string(lineNumber) + ": " + error + "; line skipped");
    }
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.frame < b.frame; });
    return malformed;
}

void InputScript::eventsForFrame(long long frame, std::vector<InputEvent>& out) {
    while (next_ < entries_.size() && entries_[next_].frame <= frame) out.push_back(entries_[next_++].event);
}

}  // namespace platform
