/*
 * Reads a bitmap-font text description line by line into glyph and kerning tables, a line height,
 * padding and one page image path. create runs parseConfigFile, which loads the file through
 * CCFileUtils and hands its text to parseConfigString. That splits the text into lines and sends
 * each, by its leading keyword, to a field parser, stopping with one log line at the first bad
 * line. A standard file parsed where standsInForVariant applies has every measure doubled
 * afterwards. FNTConfigLoadFile keeps successful configurations in a process-wide dictionary keyed
 * by file name, so a file is parsed once until it is reloaded or the cache is emptied.
 */
#include "CCBMFontConfiguration.h"

#include "CCDictionary.h"
#include "CCFileUtils.h"
#include "CCLog.h"
#include "CCString.h"

#include <cerrno>
#include <cstdlib>

namespace engine {

namespace {

// Glyph ids a label can show: its text is held in 16-bit code units.
constexpr unsigned long kMaxCharID = 0xFFFF;

// Created by the first load and destroyed by FNTConfigRemoveCache; null means nothing is cached.
CCDictionary* s_configurations = nullptr;

bool startsWith(const std::string& line, const char* prefix) {
    // compare with a count past the line's end just compares the shorter text, so a line shorter
    // than the prefix is a plain non-match.
    return line.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// The text of a "key=" field up to the next blank; false when the line has no such field.
// The key must start the line or follow a blank so "x=" never matches inside another key.
bool fieldValue(const std::string& line, const char* key, std::string& value) {
    const std::size_t keyLength = std::char_traits<char>::length(key);
    std::size_t at = 0;
    // After each rejected match the search resumes past that key. Example: in "ax=1 x=2", "x=" is
    // first found right after 'a' and rejected, then found after the blank, giving "2".
    while ((at = line.find(key, at)) != std::string::npos) {
        if (at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t') {
            const std::size_t start = at + keyLength;
            // The value stops at a blank, tab or carriage return, so CRLF endings do not reach the
            // number parsers; with none of these it runs to the line's end.
            const std::size_t end = line.find_first_of(" \t\r", start);
            value = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
            return true;
        }
        at += keyLength;
    }
    return false;
}

// A whole decimal integer in the signed 32-bit range.
bool parseInt(const std::string& text, long& out) {
    if (text.empty()) {
        return false;
    }
    // strtoll reports overflow only through errno, so errno must be cleared first.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // end must reach the last character, so "12px" fails. The range check keeps the later casts to
    // int exact; for example, "4294967296" is rejected.
    if (errno != 0 || end != text.c_str() + text.size() || value < INT32_MIN || value > INT32_MAX) {
        return false;
    }
    out = static_cast<long>(value);
    return true;
}

// count comma-separated integers, nothing more or less.
bool parseIntList(const std::string& text, long* out, int count) {
    std::size_t start = 0;
    for (int i = 0; i < count; ++i) {
        const std::size_t comma = text.find(',', start);
        // Only the last item may lack a comma after it. With count 4, "1,2,3,4" passes, "1,2,3"
        // fails at i 2 because no comma is found, and "1,2,3,4,5" fails at i 3 because one is.
        if ((comma == std::string::npos) != (i == count - 1)) {
            return false;
        }
        if (!parseInt(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start), out[i])) {
            return false;
        }
        start = comma + 1;
    }
    return true;
}

bool parseFloat(const std::string& text, float& out) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // Written as a negated range test so that NaN, which fails every comparison, is rejected along
    // with infinities and magnitudes above 1e7.
    if (end != text.c_str() + text.size() || !(value >= -1e7f && value <= 1e7f)) {
        return false;
    }
    out = value;
    return true;
}

bool intField(const std::string& line, const char* key, long& out) {
    std::string text;
    return fieldValue(line, key, text) && parseInt(text, out);
}

bool floatField(const std::string& line, const char* key, float& out) {
    std::string text;
    return fieldValue(line, key, text) && parseFloat(text, out);
}

}  // namespace

CCBMFontConfiguration* CCBMFontConfiguration::create(const char* fntFile) {
    // There are at most two attempts. A second one runs only when fallBackFromVariant returns true
    // for the file's full path; a false return or a null name ends the loop with null.
    for (int attempt = 0; attempt < 2; ++attempt) {
        CCBMFontConfiguration* configuration = new CCBMFontConfiguration();
        if (configuration->parseConfigFile(fntFile)) {
            configuration->autorelease();
            return configuration;
        }
        // Drops the failed object's creation reference before any retry.
        configuration->release();
        // A damaged "-hd" font is passed over once for its standard-resolution file.
        CCFileUtils* files = CCFileUtils::sharedFileUtils();
        if (!fntFile || !files->fallBackFromVariant(files->fullPathFromRelativePath(fntFile)))
            break;
    }
    return nullptr;
}

bool CCBMFontConfiguration::parseConfigFile(const char* fntFile) {
    if (!fntFile || !*fntFile) {
        CCLog("CCBMFontConfiguration: no font file named");
        return false;
    }
    const char* path = CCFileUtils::sharedFileUtils()->fullPathFromRelativePath(fntFile);
    CCString* contents = CCString::createWithContentsOfFile(path);
    if (!contents) {
        CCLog("CCBMFontConfiguration: cannot read font file %s", fntFile);
        return false;
    }
    if (!parseConfigString(contents->m_sString, fntFile))
        return false;
    // Scaling runs only after every line is read, so each glyph and kerning pair is doubled
    // exactly once.
    if (CCFileUtils::sharedFileUtils()->standsInForVariant(path))
        standInForHdTwin();
    return true;
}

void CCBMFontConfiguration::standInForHdTwin() {
    // Its page stands in for the "-hd" page the same way (CCTexture2D::standInForHdTwin).
    for (auto& entry : m_pFontDefDictionary) {
        BMFontDef& def = entry.second;
        def.rect = CCRect(def.rect.origin.x * 2, def.rect.origin.y * 2, def.rect.size.width * 2,
                          def.rect.size.height * 2);
        def.xOffset = static_cast<short>(def.xOffset * 2);
        def.yOffset = static_cast<short>(def.yOffset * 2);
        def.xAdvance = static_cast<short>(def.xAdvance * 2);
    }
    m_uCommonHeight *= 2;
    for (auto& entry : m_pKerningDictionary)
        entry.second.amount *= 2;
}

bool CCBMFontConfiguration::parseConfigString(const std::string& contents, const char* fntFile) {
    std::size_t start = 0;
    int lineNumber = 0;
    // Lines are split on '\n' only, and a final line without one is still read. Empty text has no
    // lines and then fails for lack of a page.
    while (start < contents.size()) {
        std::size_t end = contents.find('\n', start);
        if (end == std::string::npos) {
            end = contents.size();
        }
        ++lineNumber;
        std::string error;
        // The first bad line ends the whole parse, so create never returns a half-read
        // configuration.
        if (!parseLine(contents.substr(start, end - start), fntFile, error)) {
            CCLog("CCBMFontConfiguration: %s line %d: %s", fntFile, lineNumber, error.c_str());
            return false;
        }
        start = end + 1;
    }
    // Without a page line the font cannot be drawn, so it fails even when every line parsed.
    if (m_sAtlasName.empty()) {
        CCLog("CCBMFontConfiguration: %s names no page image", fntFile);
        return false;
    }
    return true;
}

bool CCBMFontConfiguration::parseLine(const std::string& line, const char* fntFile, std::string& error) {
    // Keywords are matched as prefixes in this order. "chars c" must come before "char", since
    // every chars line also starts with "char". Unknown lines are ignored.
    if (startsWith(line, "info face")) {
        std::string text;
        long values[4] = {0, 0, 0, 0};
        // Padding is read for completeness only; no layout uses it, so a bad one is not fatal.
        if (fieldValue(line, "padding=", text) && parseIntList(text, values, 4)) {
            m_tPadding.top = static_cast<int>(values[0]);
            m_tPadding.right = static_cast<int>(values[1]);
            m_tPadding.bottom = static_cast<int>(values[2]);
            m_tPadding.left = static_cast<int>(values[3]);
        }
    } else if (startsWith(line, "common lineHeight")) {
        long height = 0;
        if (!intField(line, "lineHeight=", height) || height < 0) {
            error = "bad lineHeight";
            return false;
        }
        m_uCommonHeight = static_cast<unsigned int>(height);
    } else if (startsWith(line, "page id")) {
        const std::size_t open = line.find('"');
        // The closing quote is searched for only after an opening one was found. An empty name,
        // with the close right after the open, is rejected like a missing one.
        const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
        if (close == std::string::npos || close == open + 1) {
            error = "page line without a quoted file name";
            return false;
        }
        // The page name is resolved relative to the font file, so m_sAtlasName holds a path the
        // texture cache can load directly.
        m_sAtlasName = CCFileUtils::sharedFileUtils()->fullPathFromRelativeFile(
            line.substr(open + 1, close - open - 1).c_str(), fntFile);
    } else if (startsWith(line, "chars c")) {
        // the glyph count: the glyph lines themselves say everything
    } else if (startsWith(line, "char")) {
        return parseCharacterDefinition(line, error);
    } else if (startsWith(line, "kerning first")) {
        return parseKerningEntry(line, error);
    }
    return true;
}

bool CCBMFontConfiguration::parseCharacterDefinition(const std::string& line, std::string& error) {
    long id = 0, xOffset = 0, yOffset = 0, xAdvance = 0;
    float x = 0, y = 0, width = 0, height = 0;
    // All eight fields are required, and the first missing or unparsable one fails the line. The
    // rectangle is read as floats, the offsets and advance as integers.
    if (!intField(line, "id=", id) || !floatField(line, "x=", x) || !floatField(line, "y=", y) ||
        !floatField(line, "width=", width) || !floatField(line, "height=", height) ||
        !intField(line, "xoffset=", xOffset) || !intField(line, "yoffset=", yOffset) ||
        !intField(line, "xadvance=", xAdvance)) {
        error = "glyph line with a missing or bad number";
        return false;
    }
    // Example: id 65536 is rejected, since label text is indexed by 16-bit units.
    if (id < 0 || static_cast<unsigned long>(id) > kMaxCharID) {
        error = "glyph id " + std::to_string(id) + " out of range";
        return false;
    }
    if (x < 0 || y < 0 || width < 0 || height < 0) {
        error = "glyph with a negative rectangle";
        return false;
    }
    BMFontDef def;
    def.charID = static_cast<unsigned int>(id);
    def.rect = CCRect(x, y, width, height);
    // Out-of-range offsets keep their low 16 bits, as the format always has.
    def.xOffset = static_cast<short>(static_cast<uint16_t>(xOffset));
    def.yOffset = static_cast<short>(static_cast<uint16_t>(yOffset));
    def.xAdvance = static_cast<short>(static_cast<uint16_t>(xAdvance));
    // A repeated id replaces the earlier glyph, so the last definition wins.
    m_pFontDefDictionary[def.charID] = def;
    return true;
}

bool CCBMFontConfiguration::parseKerningEntry(const std::string& line, std::string& error) {
    long first = 0, second = 0, amount = 0;
    if (!intField(line, "first=", first) || !intField(line, "second=", second) ||
        !intField(line, "amount=", amount)) {
        error = "kerning line with a missing or bad number";
        return false;
    }
    KerningHashElement element;
    // Packs the pair as KerningHashElement describes. Example: first 65 and second 86 give 65 *
    // 65536 + 86 = 4259926. A repeated pair replaces the earlier amount.
    element.key = static_cast<int>((static_cast<uint32_t>(first) << 16) | (static_cast<uint32_t>(second) & 0xFFFF));
    element.amount = static_cast<int>(amount);
    m_pKerningDictionary[element.key] = element;
    return true;
}

const BMFontDef* CCBMFontConfiguration::fontDefForChar(unsigned int charID) const {
    const auto found = m_pFontDefDictionary.find(charID);
    // The pointer refers to the map's own entry and stays valid until that entry is erased or the
    // map is destroyed.
    return found == m_pFontDefDictionary.end() ? nullptr : &found->second;
}

int CCBMFontConfiguration::kerningAmount(unsigned int first, unsigned int second) const {
    // Uses the same packing as parseKerningEntry, so pairs stored there are found here.
    const int key = static_cast<int>((first << 16) | (second & 0xFFFF));
    const auto found = m_pKerningDictionary.find(key);
    return found == m_pKerningDictionary.end() ? 0 : found->second.amount;
}

CCBMFontConfiguration* FNTConfigLoadFile(const char* fntFile) {
    if (!s_configurations) {
        s_configurations = new CCDictionary();
    }
    // A null name uses the empty key; create fails for it, so nothing is stored under that key.
    const std::string key = fntFile ? fntFile : "";
    if (CCObject* cached = s_configurations->objectForKey(key)) {
        // The caller does not receive a reference of its own and must retain the configuration to
        // keep it past FNTConfigRemoveCache.
        return static_cast<CCBMFontConfiguration*>(cached);
    }
    CCBMFontConfiguration* configuration = CCBMFontConfiguration::create(fntFile);
    if (configuration) {
        // Only successful parses are stored, so a name that fails is parsed again on every load.
        s_configurations->setObject(configuration, key);
    }
    return configuration;
}

CCBMFontConfiguration* FNTConfigReloadFile(const char* fntFile) {
    if (s_configurations) {
        // Removing the entry first forces the load that follows to parse the file afresh.
        s_configurations->removeObjectForKey(fntFile ? fntFile : "");
    }
    return FNTConfigLoadFile(fntFile);
}

void FNTConfigRemoveCache() {
    if (s_configurations) {
        // The dictionary is emptied, released and nulled, so the next load creates a new one.
        s_configurations->removeAllObjects();
        s_configurations->release();
        s_configurations = nullptr;
    }
}

}  // namespace engine
