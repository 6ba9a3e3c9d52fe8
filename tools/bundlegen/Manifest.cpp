/*
 * Turns manifest text into a Manifest. Each line is split into words, the first word picks the
 * directive, and the rest fill a spec whose key=value words land in a Params map. Frames attach to
 * the most recently declared sheet, so a sheet line must come before them. Once every line has
 * parsed, outputs() lists the files the bundle will write, and the whole manifest is rejected if
 * any file name repeats or a sheet holds two frames with the same name.
 */
#include "tools/bundlegen/Manifest.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace bundlegen {

// A missing key gives the fallback; a key that is present returns its value even when that value
// is empty.
std::string Params::text(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

// The whole value must parse as a number: "12" gives 12, while "12px" or an empty value gives the
// fallback.
float Params::number(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    char* end = nullptr;
    float v = std::strtof(it->second.c_str(), &end);
    return (end && *end == '\0' && !it->second.empty()) ? v : fallback;
}

// Unset keys, and values that are not "#rrggbb" or "#rrggbbaa", give the fallback.
Color Params::color(const std::string& key, Color fallback) const {
    Color c;
    return parseColor(text(key), c) ? c : fallback;
}

// The suffix goes before the last extension, or before a two-part extension ending in .ccz or .gz.
// "a.png" gives "a-hd.png", "a.pvr.ccz" gives "a-hd.pvr.ccz", and a name without a dot simply gets
// the suffix appended.
std::string withSuffix(const std::string& name, const std::string& suffix) {
    size_t dot = name.rfind('.');
    if (dot == std::string::npos) return name + suffix;
    // "a.pvr.ccz" -> "a-hd.pvr.ccz", as the engines look the variants up.
    const std::string last = name.substr(dot);
    // The dot > 0 test keeps the inner search from starting before the beginning when the name
    // opens with the extension.
    if ((last == ".ccz" || last == ".gz") && dot > 0) {
        const size_t inner = name.rfind('.', dot - 1);
        if (inner != std::string::npos) dot = inner;
    }
    return name.substr(0, dot) + suffix + name.substr(dot);
}

// Each sheet gives a plist and a texture for both scales, and each image gives its name and its
// -hd twin. Each font gives a .fnt and a page PNG with the same stem for both scales, so "f.fnt"
// yields f.fnt, f.png, f-hd.fnt and f-hd.png. Sounds, particles, copies and settings give one file
// each.
std::vector<std::string> Manifest::outputs() const {
    std::vector<std::string> files;
    for (const SheetSpec& s : sheets)
        for (const char* suffix : {"", "-hd"}) {
            files.push_back(s.name + suffix + ".plist");
            files.push_back(s.name + suffix + s.textureExtension);
        }
    for (const FrameSpec& i : images) {
        files.push_back(i.name);
        files.push_back(withSuffix(i.name, "-hd"));
    }
    for (const FontSpec& f : fonts)
        for (const char* suffix : {"", "-hd"}) {
            std::string fnt = withSuffix(f.name, suffix);
            files.push_back(fnt);
            files.push_back(fnt.substr(0, fnt.rfind('.')) + ".png");
        }
    for (const SoundSpec& s : sounds) files.push_back(s.name);
    for (const ParticleSpec& p : particles) files.push_back(p.name);
    for (const std::string& c : copies) files.push_back(c);
    for (const SettingsSpec& s : settings) files.push_back(s.name);
    return files;
}

namespace {

// Splits a line into words; quoted runs keep their blanks; an unquoted '#' ends the line.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
    // `any` marks a word as started even when it is empty, so a quoted "" still yields an empty
    // word.
    std::string current;
    bool inQuotes = false, any = false;
    for (char c : line) {
        if (inQuotes) {
            if (c == '"')
                inQuotes = false;
            else
                current += c;
        } else if (c == '"') {
            inQuotes = true;
            any = true;
        } else if (c == '#' && !any && current.empty()) {
            break;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (any || !current.empty()) words.push_back(current);
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (inQuotes) {
        error = "unclosed quote";
        return false;
    }
    if (any || !current.empty()) words.push_back(current);
    return true;
}

// The whole text must parse, so empty text and text with trailing characters fail.
bool parseNumber(const std::string& text, float& out) {
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return !text.empty() && end && *end == '\0';
}

// "32x48" gives 32 by 48. The split is at the first 'x', and each side must be above 0 and at most
// 4096 points.
bool parseSize(const std::string& word, float& w, float& h) {
    size_t x = word.find('x');
    if (x == std::string::npos) return false;
    return parseNumber(word.substr(0, x), w) && parseNumber(word.substr(x + 1), h) && w > 0 && h > 0 &&
           w <= 4096 && h <= 4096;
}

// Reads key=value words from `first` on; positional words after that are errors.
bool readParams(const std::vector<std::string>& words, size_t first, Params& params, std::string& error) {
    // A word with no '=' or with nothing before it fails the line. A later copy of a key replaces
    // the earlier one.
    for (size_t i = first; i < words.size(); ++i) {
        size_t eq = words[i].find('=');
        if (eq == std::string::npos || eq == 0) {
            error = "expected key=value, got '" + words[i] + "'";
            return false;
        }
        params.set(words[i].substr(0, eq), words[i].substr(eq + 1));
    }
    return true;
}

// Word 0 is the directive, so four words are needed: directive, name, size and kind.
bool parseFrame(const std::vector<std::string>& words, FrameSpec& frame, std::string& error) {
    if (words.size() < 4) {
        error = "expected NAME WxH KIND";
        return false;
    }
    frame.name = words[1];
    if (!parseSize(words[2], frame.width, frame.height)) {
        error = "bad size '" + words[2] + "'";
        return false;
    }
    frame.kind = words[3];
    return readParams(words, 4, frame.params, error);
}

bool parseLine(const std::vector<std::string>& words, int lineNo, Manifest& out, std::string& error) {
    const std::string& kind = words[0];
    if (kind == "sheet") {
        SheetSpec sheet;
        if (words.size() < 2) {
            error = "sheet needs a name";
            return false;
        }
        sheet.name = words[1];
        Params p;
        if (!readParams(words, 2, p, error)) return false;
        // The format is read as a number and then truncated, so "2.5" gives 2; unset gives 3.
        sheet.format = int(p.number("format", 3));
        if (sheet.format < 0 || sheet.format > 3) {
            error = "sheet format must be 0 to 3";
            return false;
        }
        const std::string texture = p.text("texture", "png");
        if (texture != "png" && texture != "pvr.ccz") {
            error = "sheet texture must be png or pvr.ccz";
            return false;
        }
        sheet.textureExtension = "." + texture;
        if (!parsePvrPixels(p.text("pixels", "8888"), sheet.pvrPixels)) {
            error = "sheet pixels must be 8888, 4444, 5551 or 565";
            return false;
        }
        // Any nonzero number turns dithering on; text that is not a number falls back to 0, which
        // means off.
        sheet.dither = p.number("dither", 0) != 0;
        out.sheets.push_back(sheet);
        return true;
    }
    if (kind == "frame" || kind == "image") {
        FrameSpec frame;
        frame.line = lineNo;
        if (!parseFrame(words, frame, error)) return false;
        // An image's pixels value is checked here, so a bad one fails with its line number.
        if (kind == "image") {
            PvrPixels pixels;
            if (!parsePvrPixels(frame.params.text("pixels", "8888"), pixels)) {
                error = "image pixels must be 8888, 4444, 5551 or 565";
                return false;
            }
            out.images.push_back(frame);
            return true;
        }
        // Frames join the last sheet declared, so the order of lines decides which sheet each
        // frame belongs to.
        if (out.sheets.empty()) {
            error = "frame before any sheet";
            return false;
        }
        out.sheets.back().frames.push_back(frame);
        return true;
    }
    // Every remaining directive needs a name as its second word.
    if (words.size() < 2) {
        error = kind + " needs a name";
        return false;
    }
    if (kind == "font") {
        FontSpec font;
        font.name = words[1];
        // The comma expression appends the font only after the params read succeeds, and then
        // yields true.
        return readParams(words, 2, font.params, error) && (out.fonts.push_back(font), true);
    }
    if (kind == "sound" || kind == "music") {
        SoundSpec sound;
        sound.name = words[1];
        size_t first = 2;
        // Music takes no kind word, so its params start one word earlier than a sound's.
        if (kind == "music") {
            sound.kind = "music";
        } else {
            if (words.size() < 3) {
                error = "sound needs a kind";
                return false;
            }
            sound.kind = words[2];
            first = 3;
        }
        return readParams(words, first, sound.params, error) && (out.sounds.push_back(sound), true);
    }
    if (kind == "particle") {
        ParticleSpec particle;
        particle.name = words[1];
        return readParams(words, 2, particle.params, error) && (out.particles.push_back(particle), true);
    }
    if (kind == "copy") {
        out.copies.push_back(words[1]);
        // copy takes exactly one name; any extra word makes the line fail.
        return words.size() == 2 || (error = "copy takes one name", false);
    }
    if (kind == "settings") {
        SettingsSpec settings;
        settings.name = words[1];
        return readParams(words, 2, settings.params, error) && (out.settings.push_back(settings), true);
    }
    error = "unknown directive '" + kind + "'";
    return false;
}

}  // namespace

bool parseManifest(const std::string& text, Manifest& out, std::string& error) {
    // The output is reset first, so after a failure it holds only what was read before the failing
    // line.
    out = Manifest{};
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::vector<std::string> words;
        std::string problem;
        // Blank lines and comment-only lines give no words and are skipped. The first failing line
        // ends the parse, and its number goes into the message.
        if (!splitWords(line, words, problem) || (!words.empty() && !parseLine(words, lineNo, out, problem))) {
            error = "line " + std::to_string(lineNo) + ": " + problem;
            return false;
        }
    }
    // Names are compared as whole strings across all kinds, so an image and a copy of the same
    // file name clash.
    std::set<std::string> seen;
    for (const std::string& file : out.outputs()) {
        if (!seen.insert(file).second) {
            error = "file listed twice: " + file;
            return false;
        }
    }
    // Frame names need to be unique only within their own sheet; two sheets may each hold a frame
    // of the same name.
    for (const SheetSpec& sheet : out.sheets) {
        std::set<std::string> names;
        for (const FrameSpec& f : sheet.frames)
            if (!names.insert(f.name).second) {
                error = "line " + std::to_string(f.line) + ": frame listed twice: " + f.name;
                return false;
            }
    }
    return true;
}

bool loadManifest(const std::string& path, Manifest& out, std::string& error) {
    // A '\r' left at a line end is treated as a blank by splitWords, so CRLF text parses the same
    // as LF text.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return parseManifest(buffer.str(), out, error);
}

}  // namespace bundlegen
