#include "labels/CCBMFontConfiguration.h"

#include <GLES/gl.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <mutex>

#include "support/CCFileUtils.h"
#include "base/ccCreate.h"
#include "base/ccTypes.h"
#include "platform/DataFolders.h"
#include "platform/ImageDecoder.h"
#include "platform/Log.h"
#include "platform/ResourceMisses.h"
#include "platform/SaveCipher.h"

namespace glimward {

namespace {

// Enough pieces for the longest line read ("char": the id and eight numbers).
constexpr size_t kMaxPieces = 10;

struct Pieces {
    std::array<std::string_view, kMaxPieces> piece;
    size_t count = 0;
};

// The line cut at every "=" (pieces past the last one read are not kept).
Pieces splitAtEquals(std::string_view line) {
    Pieces out;
    size_t start = 0;
    while (out.count < kMaxPieces) {
        const size_t equals = line.find('=', start);
        out.piece[out.count++] = line.substr(start, equals == std::string_view::npos ? std::string_view::npos : equals - start);
        if (equals == std::string_view::npos) break;
        start = equals + 1;
    }
    return out;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The integer starting the piece (after blanks): it must fit in 32 bits and end at a blank or
// the piece's end, so "12abc" and "" are refused rather than read as 12 and 0.
bool leadingInt(std::string_view piece, int64_t& out) {
    size_t i = 0;
    while (i < piece.size() && isBlank(piece[i])) ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '-' || piece[i] == '+')) negative = piece[i++] == '-';
    const size_t digits = i;
    int64_t value = 0;
    for (; i < piece.size() && piece[i] >= '0' && piece[i] <= '9'; ++i) {
        value = value * 10 + (piece[i] - '0');
        if (value > INT32_MAX + int64_t{1}) return false;
    }
    if (i == digits || (i < piece.size() && !isBlank(piece[i]))) return false;
    out = negative ? -value : value;
    return out >= INT32_MIN && out <= INT32_MAX;
}

// Pieces first to first + count - 1 as integers; false when one is missing or malformed.
bool readInts(const Pieces& pieces, size_t first, size_t count, int64_t* out) {
    if (pieces.count < first + count) return false;
    for (size_t i = 0; i < count; ++i)
        if (!leadingInt(pieces.piece[first + i], out[i])) return false;
    return true;
}

bool startsWith(std::string_view line, std::string_view prefix) { return line.substr(0, prefix.size()) == prefix; }

// Asked of GL itself: a font may be parsed before the view has made the configuration; with no
// context the answer is 0 and the check is skipped.
GLint maxTextureSize() {
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size;
}

std::string refusalLine(const std::string& file, const std::string& why) {
    return "CCBMFontConfiguration: " + file + ": " + why;
}

void logRefusal(const std::string& file, const std::string& why) { platform::logLine(refusalLine(file, why)); }

// The font's name with the last component of the file the lookup gave ("-hd" or not), so that a
// reason names the file at fault.
std::string nameAsRead(const std::string& fntFile, const std::string& path) {
    const size_t slash = fntFile.rfind('/'), pathSlash = path.rfind('/');
    return fntFile.substr(0, slash == std::string::npos ? 0 : slash + 1) +
           path.substr(pathSlash == std::string::npos ? 0 : pathSlash + 1);
}

// The page decodes; a decoder's complaint stays with the caller's one line.
bool pageDecodes(const std::string& path) {
    platform::Image picture;
    return platform::decodeImageFile(path, picture);
}

}  // namespace

CCBMFontConfiguration* CCBMFontConfiguration::configurationWithFNTFile(const std::string& fntFile) {
    auto* configuration = new CCBMFontConfiguration();
    return ccAutoreleased(configuration, configuration->initWithFNTfile(fntFile));
}

bool CCBMFontConfiguration::initWithFNTfile(const std::string& fntFile) { return parseConfigFile(fntFile); }

std::string CCBMFontConfiguration::description() const {
    char text[64];
    std::snprintf(text, sizeof text, "%08" PRIXPTR " | Kernings:%zu", reinterpret_cast<std::uintptr_t>(this),
                  kerningDictionary_.size());
    return "<" + className() + " = " + text + " | Image = " + atlasName_ + ">";
}

bool CCBMFontConfiguration::parseConfigFile(const std::string& fntFile) {
    if (fntFile.empty()) {
        logRefusal("(no name)", "no font file named");
        return false;
    }
    const std::string path = CCFileUtils::fullPathFromRelativePath(fntFile);
    if (!parseFile(fntFile, path)) {
        // A damaged "-hd" font says so in the fallback's line alone.
        if (CCFileUtils::fallBackFromVariant(path, refusal_)) return parseConfigFile(fntFile);
        platform::logLine(refusal_);
        return false;
    }
    // A "-hd" font's glyph rectangles fit its "-hd" page only, and a standard font's the standard one.
    if (CCFileUtils::fallBackFromUnpairedVariant(path, atlasName_)) return parseConfigFile(fntFile);
    const bool variant = CCFileUtils::removeSuffixFromFile(path) != path;
    // Refused here rather than by the texture cache, so a label is never made over no page.
    if (::access(atlasName_.c_str(), R_OK) != 0) {
        platform::reportResourceMiss(platform::ResourceKind::kTexture, atlasName_);
        const std::string why = refusalLine(nameAsRead(fntFile, path), "its page " + atlasName_ + " cannot be read");
        if (variant && CCFileUtils::fallBackFromVariant(path, why)) return parseConfigFile(fntFile);
        platform::logLine(why);
        return false;
    }
    // A "-hd" page that does not decode takes its "-hd" font with it.
    if (variant) {
        platform::LogHold reasons;
        if (!pageDecodes(atlasName_) && CCFileUtils::fallBackFromVariant(atlasName_, reasons)) {
            CCFileUtils::passOverQuietly(path);
            return parseConfigFile(fntFile);
        }
    }
    if (!variant && __ccContentScaleFactor == 2) standInForHdTwin();
    return true;
}

void CCBMFontConfiguration::standInForHdTwin() {
    for (ccBMFontDef& def : BMFontArray_) {
        def.rect = CGRectMake(def.rect.origin.x * 2, def.rect.origin.y * 2, def.rect.size.width * 2,
                              def.rect.size.height * 2);
        def.xOffset *= 2;
        def.yOffset *= 2;
        def.xAdvance *= 2;
    }
    commonHeight_ *= 2;
    for (auto& kerning : kerningDictionary_) kerning.second *= 2;
}

bool CCBMFontConfiguration::parseFile(const std::string& fntFile, const std::string& path) {
    BMFontArray_.fill(ccBMFontDef{});
    commonHeight_ = 0;
    atlasName_.clear();
    kerningDictionary_.clear();
    refusal_.clear();
    std::string contents;
    if (!platform::readFile(path, contents, platform::kMaxPlistFileBytes)) {
        refusal_ = refusalLine(nameAsRead(fntFile, path), "cannot be read");
        if (::access(path.c_str(), F_OK) != 0) platform::reportResourceMiss(platform::ResourceKind::kFont, fntFile);
        return false;
    }
    if (!platform::isValidUtf8(contents)) {
        refusal_ = refusalLine(nameAsRead(fntFile, path), "is not UTF-8 text");
        return false;
    }
    return parseConfigString(contents, path);
}

bool CCBMFontConfiguration::parseConfigString(std::string_view contents, const std::string& fntPath) {
    bool pageSeen = false;
    size_t lineNumber = 0;
    for (size_t start = 0; start < contents.size();) {
        size_t end = contents.find('\n', start);
        if (end == std::string_view::npos) end = contents.size();
        const std::string_view line = contents.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        const char* refused = nullptr;
        if (startsWith(line, "common lineHeight")) {
            refused = parseCommonArguments(line);
        } else if (startsWith(line, "page id")) {
            refused = pageSeen ? "more than one page" : parseImageFileName(line, fntPath);
            pageSeen = true;
        } else if (startsWith(line, "chars c")) {
            // the glyph count: the glyph lines say everything
        } else if (startsWith(line, "char")) {
            ccBMFontDef def;
            int64_t id = 0;
            refused = parseCharacterDefinition(line, def, id);
            if (!refused && (id < 0 || id >= kCCBMFontMaxChars)) {
                logRefusal(fntPath, "line " + std::to_string(lineNumber) + ": glyph id " + std::to_string(id) +
                                        " is beyond " + std::to_string(kCCBMFontMaxChars - 1) + ", skipped");
            } else if (!refused) {
                BMFontArray_[static_cast<size_t>(id)] = def;
            }
        } else if (startsWith(line, "kernings count")) {
            parseKerningCapacity();
        } else if (startsWith(line, "kerning first")) {
            refused = parseKerningEntry(line);
        }
        if (refused) {
            refusal_ = refusalLine(fntPath, "line " + std::to_string(lineNumber) + ": " + refused);
            return false;
        }
    }
    if (!pageSeen) {
        refusal_ = refusalLine(fntPath, "names no page image");
        return false;
    }
    return true;
}

const char* CCBMFontConfiguration::parseCommonArguments(std::string_view line) {
    // lineHeight, base, scaleW, scaleH, pages
    int64_t v[5];
    if (!readInts(splitAtEquals(line), 1, 5, v) || v[0] < 0 || v[2] < 0 || v[3] < 0) return "bad common numbers";
    commonHeight_ = static_cast<unsigned>(v[0]);
    const GLint max = maxTextureSize();
    if (max > 0 && (v[2] > max || v[3] > max)) return "page larger than the GL supports";
    if (v[4] != 1) return "only one page is supported";
    return nullptr;
}

const char* CCBMFontConfiguration::parseImageFileName(std::string_view line, const std::string& fntPath) {
    const Pieces pieces = splitAtEquals(line);
    int64_t id = 0;
    if (!readInts(pieces, 1, 1, &id)) return "bad page id";
    if (id != 0) return "only page id 0 is supported";
    if (pieces.count < 3) return "page without a file name";
    // The name may hold "=": it is looked for in the rest of the line.
    const std::string_view rest = line.substr(static_cast<size_t>(pieces.piece[2].data() - line.data()));
    const size_t open = rest.find('"');
    const size_t close = open == std::string_view::npos ? open : rest.find('"', open + 1);
    if (close == std::string_view::npos) return "page file name not quoted";
    const std::string_view name = rest.substr(open + 1, close - open - 1);
    if (!platform::isSafeRelativeName(std::string(name))) return "page file name empty or outside the font's folder";
    const size_t slash = fntPath.rfind('/');
    atlasName_ = (slash == std::string::npos ? std::string() : fntPath.substr(0, slash + 1)) + std::string(name);
    return nullptr;
}

const char* CCBMFontConfiguration::parseCharacterDefinition(std::string_view line, ccBMFontDef& characterDefinition,
                                                            int64_t& id) {
    // id, x, y, width, height, xoffset, yoffset, xadvance
    int64_t v[8];
    if (!readInts(splitAtEquals(line), 1, 8, v)) return "bad glyph numbers";
    if (v[1] < 0 || v[2] < 0 || v[3] < 0 || v[4] < 0) return "negative glyph rectangle";
    id = v[0];
    characterDefinition.charID = static_cast<uint32_t>(v[0]);
    characterDefinition.rect = CGRectMake(static_cast<float>(v[1]), static_cast<float>(v[2]),
                                          static_cast<float>(v[3]), static_cast<float>(v[4]));
    characterDefinition.xOffset = static_cast<int32_t>(v[5]);
    characterDefinition.yOffset = static_cast<int32_t>(v[6]);
    characterDefinition.xAdvance = static_cast<int32_t>(v[7]);
    return nullptr;
}

const char* CCBMFontConfiguration::parseKerningEntry(std::string_view line) {
    // first, second, amount
    int64_t v[3];
    if (!readInts(splitAtEquals(line), 1, 3, v)) return "bad kerning numbers";
    kerningDictionary_.emplace(kerningKey(static_cast<uint32_t>(v[0]), static_cast<uint32_t>(v[1])),
                               static_cast<int32_t>(v[2]));
    return nullptr;
}

// ---- the font table ----

namespace {

std::mutex tableLock;

std::unordered_map<std::string, CCBMFontConfiguration*>& fontTable() {
    static std::unordered_map<std::string, CCBMFontConfiguration*> table(3);
    return table;
}

// The caller holds the lock.
CCBMFontConfiguration* lookUpOrParse(const std::string& fntFile) {
    auto& table = fontTable();
    const auto found = table.find(fntFile);
    if (found != table.end()) return found->second;
    auto* configuration = new CCBMFontConfiguration();
    if (!configuration->initWithFNTfile(fntFile)) {
        configuration->release();
        return nullptr;
    }
    table.emplace(fntFile, configuration);
    return configuration;
}

}  // namespace

CCBMFontConfiguration* FNTConfigLoadFile(const std::string& fntFile) {
    std::lock_guard<std::mutex> lock(tableLock);
    return lookUpOrParse(fntFile);
}

CCBMFontConfiguration* FNTConfigRetainFile(const std::string& fntFile) {
    std::lock_guard<std::mutex> lock(tableLock);
    CCBMFontConfiguration* configuration = lookUpOrParse(fntFile);
    if (configuration) configuration->retain();
    return configuration;
}

void FNTConfigRelease(CCBMFontConfiguration* configuration) {
    if (!configuration) return;
    std::lock_guard<std::mutex> lock(tableLock);
    configuration->release();
}

void FNTConfigRemoveCache() {
    std::lock_guard<std::mutex> lock(tableLock);
    for (auto& entry : fontTable()) entry.second->release();
    fontTable().clear();
}

}  // namespace glimward
