/*
 * Reads bitmap font descriptions into tables of glyph widths indexed by character code, and keeps
 * one table per file-and-scale key in a process-wide dictionary. fontWithConfigFile looks up the
 * key and, on a miss, calls FontObject::create. That reads the file through CCFileUtils, cuts each
 * glyph line at '=' with fieldPieces and reads numbers with leadingInteger. Widths are doubled
 * after parsing when the file stands in for a variant.
 */
#include "BitmapFontCache.h"

#include "CCDictionary.h"
#include "CCFileUtils.h"
#include "CCString.h"

#include <cctype>
#include <cstdio>
#include <vector>

using namespace engine;

namespace {

// The integer at the start of a piece: blanks skipped, digits only, saturating; 0 without digits.
int leadingInteger(const std::string& piece) {
    std::size_t i = 0;
    while (i < piece.size() && (piece[i] == ' ' || piece[i] == '\t')) {
        ++i;
    }
    // value is a long long, so one digit past the cap cannot overflow before the check.
    // "99999999999" gives 2147483647.
    long long value = 0;
    for (; i < piece.size() && std::isdigit(static_cast<unsigned char>(piece[i])); ++i) {
        value = value * 10 + (piece[i] - '0');
        if (value > 0x7FFFFFFF) {
            value = 0x7FFFFFFF;
        }
    }
    return static_cast<int>(value);
}

// Pieces of a glyph line between runs of "=", without the first (keyword and first key).
std::vector<std::string> fieldPieces(const std::string& line) {
    std::vector<std::string> pieces;
    // For "char id=65 x=2 y=3 width=10", the pieces are "65 x", "2 y", "3 width" and "10". Each
    // piece is a value followed by the next key, and the text before the first '=' is dropped.
    std::size_t start = line.find('=');
    while (start != std::string::npos) {
        // A run of '=' counts as one separator, and a trailing '=' adds no piece.
        start = line.find_first_not_of('=', start);
        if (start == std::string::npos) {
            break;
        }
        const std::size_t end = line.find('=', start);
        pieces.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end;
    }
    return pieces;
}

}  // namespace

// The scale is not used here; it only takes part in the cache key.
FontObject* FontObject::create(const char* fntFile, float) {
    FontObject* object = new FontObject();
    object->parseConfigFile(fntFile);
    object->autorelease();
    return object;
}

void FontObject::parseConfigFile(const char* fntFile) {
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    const char* path = files->fullPathFromRelativePath(fntFile ? fntFile : "");
    if (CCString* contents = CCString::createWithContentsOfFile(path)) {
        parseConfigString(contents->m_sString);
        // A standard font standing in for its "-hd" twin lays its labels out in the twin's pixels.
        if (files->standsInForVariant(path)) {
            // Every entry is doubled, including the zeros of glyphs the file never named.
            for (int& width : m_fontWidths) {
                width *= 2;
            }
        }
    }
}

void FontObject::parseConfigString(const std::string& contents) {
    bool firstLine = true;
    std::size_t start = 0;
    while (start < contents.size()) {
        std::size_t end = contents.find('\n', start);
        if (end == std::string::npos) {
            end = contents.size();
        }
        // A '\r' before the newline stays in the last piece; leadingInteger stops at it.
        const std::string line = contents.substr(start, end - start);
        start = end + 1;
        if (line.empty()) {
            continue;
        }
        // The first line is the font's info line, whatever it holds.
        if (firstLine) {
            firstLine = false;
            continue;
        }
        // Lines beginning with "chars" are skipped, since they hold the glyph count, not a glyph.
        if (line.compare(0, 4, "char") != 0 || line.compare(0, 5, "chars") == 0) {
            continue;
        }
        const std::vector<std::string> pieces = fieldPieces(line);
        if (pieces.size() < 8) {
            continue;  // a glyph line cut short carries no xadvance
        }
        // In the usual field order, piece 0 is the id, piece 3 the width and piece 7 the xadvance.
        // With width=10 and xadvance=11 the entry is 21.
        const int id = leadingInteger(pieces[0]);
        // Every code of 300 or more writes into entry 0, and each such line overwrites the one
        // before.
        const int entry = id < kFontWidthCount ? id : 0;
        m_fontWidths[entry] = leadingInteger(pieces[3]) + leadingInteger(pieces[7]);
    }
}

int FontObject::getFontWidth(int code) const { return code >= 0 && code < kFontWidthCount ? m_fontWidths[code] : 0; }

BitmapFontCache::BitmapFontCache() : m_addedFiles(new CCDictionary()) {}

BitmapFontCache::~BitmapFontCache() { m_addedFiles->release(); }

BitmapFontCache* BitmapFontCache::sharedFontCache() {
    // Created on the first call and never freed, so the cache and the fonts it holds last for the
    // whole process.
    static BitmapFontCache* cache = new BitmapFontCache();
    return cache;
}

FontObject* BitmapFontCache::fontWithConfigFile(const char* fntFile, float scale) {
    char scaleText[64];
    // "goldFont.fnt" at scale 1 gives the key "goldFont.fnt1.000000". Scales that agree to six
    // decimals share one font.
    std::snprintf(scaleText, sizeof(scaleText), "%f", static_cast<double>(scale));
    const std::string key = std::string(fntFile ? fntFile : "") + scaleText;
    if (CCObject* cached = m_addedFiles->objectForKey(key)) {
        return static_cast<FontObject*>(cached);
    }
    FontObject* object = FontObject::create(fntFile, scale);
    m_addedFiles->setObject(object, key);
    return object;
}
