#include "MultilineBitmapFont.h"

#include <algorithm>
#include <cmath>

#include "BitmapFontCache.h"
#include "base/CCArray.h"
#include "labels/CCLabelBMFont.h"
#include "sprites/CCSprite.h"
#include "ColoredSection.h"
#include "base/ccCreate.h"
#include "platform/Utf8.h"

namespace glimward {

namespace {

constexpr std::u32string_view kColorClose = U"</c>";
constexpr std::u32string_view kInstantOpen = U"<i>";
constexpr std::u32string_view kInstantClose = U"</i>";

bool startsWith(const std::u32string& text, size_t at, std::u32string_view tag) {
    return text.compare(at, tag.size(), tag.data(), tag.size()) == 0 && at + tag.size() <= text.size();
}

// "<cX>" at the position, with X a letter.
bool isColorOpen(const std::u32string& text, size_t at) {
    if (at + 4 > text.size() || text[at] != U'<' || text[at + 1] != U'c' || text[at + 3] != U'>') return false;
    const char32_t letter = text[at + 2];
    return (letter >= U'a' && letter <= U'z') || (letter >= U'A' && letter <= U'Z');
}

// The right edge of the line's ink in the label's points: spaces and a glyph's advance leave none.
float inkRight(CCLabelBMFont* label) {
    float right = 0;
    CCArray* glyphs = label->children();
    for (uint32_t i = 0; glyphs && i < glyphs->count(); ++i) {
        auto* glyph = static_cast<CCSprite*>(glyphs->objectAtIndex(i));
        const CGRect box = glyph->boundingBox();
        if (glyph->visible() && box.size.width > 0) right = std::max(right, box.origin.x + box.size.width);
    }
    return right;
}

// Gives the line's last word back to the text (the space before it stays); false when the line
// has one word only.
bool dropLastWord(std::u32string& line) {
    const size_t lastInk = line.find_last_not_of(U' ');
    if (lastInk == std::u32string::npos) return false;
    const size_t space = line.find_last_of(U' ', lastInk);
    if (space == std::u32string::npos) return false;
    line.erase(space + 1);
    return true;
}

}  // namespace

ccColor3B MultilineBitmapFont::colorForLetter(char32_t letter) {
    switch (letter) {
        case U'b': return ccColor3B{74, 82, 225};
        case U'g': return ccColor3B{64, 227, 72};
        case U'l': return ccColor3B{96, 171, 239};
        case U'o': return ccColor3B{255, 165, 75};
        case U'r': return ccColor3B{255, 90, 90};
        case U'y': return ccColor3B{255, 255, 0};
        default: return ccColor3B{255, 0, 0};
    }
}

std::u32string MultilineBitmapFont::readColorInfo(const std::u32string& text, CCArray* colorDescArray,
                                                  CCArray* instantDescArray) {
    std::u32string plain;
    plain.reserve(text.size());
    bool colorOpen = false, instantOpen = false;
    ccColor3B color;
    int32_t colorStart = 0, instantStart = 0;
    for (size_t at = 0; at < text.size();) {
        const auto position = static_cast<int32_t>(plain.size());
        if (!colorOpen && isColorOpen(text, at) && text.find(kColorClose.data(), at + 4, kColorClose.size()) != std::u32string::npos) {
            colorOpen = true;
            color = colorForLetter(text[at + 2]);
            colorStart = position;
            at += 4;
        } else if (colorOpen && startsWith(text, at, kColorClose)) {
            colorOpen = false;
            colorDescArray->addObject(ColoredSection::coloredSection(color, colorStart, position - 1));
            at += kColorClose.size();
        } else if (!instantOpen && startsWith(text, at, kInstantOpen) &&
                   text.find(kInstantClose.data(), at + kInstantOpen.size(), kInstantClose.size()) != std::u32string::npos) {
            instantOpen = true;
            instantStart = position;
            at += kInstantOpen.size();
        } else if (instantOpen && startsWith(text, at, kInstantClose)) {
            instantOpen = false;
            instantDescArray->addObject(InstantSection::instantSection(instantStart, position - 1));
            at += kInstantClose.size();
        } else {
            plain.push_back(text[at++]);
        }
    }
    return plain;
}

std::u32string MultilineBitmapFont::stringWithMaxWidth(std::u32string_view remaining, float width, float scale,
                                                       const FontObject::Measures& measures) {
    const double limit = 2.0 * width;
    std::u32string line;
    int64_t used = 0;
    size_t i = 0;
    // The first character is always taken, so a line too narrow for anything still moves on.
    while (i < remaining.size() && (i == 0 || used < limit)) {
        const char32_t c = remaining[i];
        const uint32_t measure = c < FontObject::kMeasuredCharacters ? measures[c] : 0;
        used = static_cast<int64_t>(static_cast<double>(used) + measure * static_cast<double>(scale));
        ++i;
        if (c == U'\n') {
            line.push_back(U' ');
            return line;
        }
        if (c == kRightSingleQuote)
            line.push_back(U'\'');
        else
            line.push_back(c >= kFirstUnshownCode ? U' ' : c);
    }
    if (i < remaining.size()) {
        // The word that did not fit starts the next line; a word wider than a line breaks inside.
        const size_t lastSpace = line.find_last_of(U' ');
        if (lastSpace != std::u32string::npos) line.erase(lastSpace + 1);
    }
    return line;
}

MultilineBitmapFont* MultilineBitmapFont::fontWithFont(const std::string& fntFile, const std::string& text,
                                                       float scale, float width, CGPoint align, int32_t lineSpace) {
    auto* font = new MultilineBitmapFont();
    return ccAutoreleased(font, font->initWithFont(fntFile, text, scale, width, align, lineSpace));
}

MultilineBitmapFont::~MultilineBitmapFont() {
    if (objectArray_) objectArray_->release();
}

bool MultilineBitmapFont::initWithFont(const std::string& fntFile, const std::string& text, float scale, float width,
                                       CGPoint align, int32_t lineSpace) {
    if (!CCSprite::init()) return false;
    fontWidths_ = BitmapFontCache::sharedFontCache()->fontWithConfigFile(fntFile, scale)->fontWidths();
    objectArray_ = CCArray::arrayWithCapacity(4);
    objectArray_->retain();
    CCArray* colorDescArray = CCArray::arrayWithCapacity(4);
    CCArray* instantDescArray = CCArray::arrayWithCapacity(2);
    const std::u32string plain = readColorInfo(platform::decodeUtf8(text), colorDescArray, instantDescArray);

    const float widthInPixels = width * __ccContentScaleFactor;
    int lines = 0;
    for (size_t consumed = 0; consumed < plain.size(); ++lines) {
        std::u32string line =
            stringWithMaxWidth(std::u32string_view(plain).substr(consumed), widthInPixels, scale, fontWidths_);
        // The measures only estimate the glyphs' advances: a line whose ink would run past the
        // width gives its last words to the next line.
        CCLabelBMFont* label = lineLabel(line, fntFile);
        while (label && inkRight(label) * scale > width && dropLastWord(line)) label = lineLabel(line, fntFile);
        layOutLine(label, line, lines, static_cast<int32_t>(consumed), scale, align, lineSpace, colorDescArray);
        consumed += line.size();
    }
    textHeight_ = lineSpace * (lines - 1);
    textWidth_ = static_cast<int32_t>(width);
    const int32_t x = align.x == 0 ? 0 : align.x == 1 ? textWidth_ : textWidth_ / 2;
    textPos_ = CGPoint{static_cast<float>(x), static_cast<float>(textHeight_)};
    return true;
}

CCLabelBMFont* MultilineBitmapFont::lineLabel(const std::u32string& line, const std::string& fntFile) {
    return CCLabelBMFont::labelWithString(platform::encodeUtf8(line), fntFile);
}

void MultilineBitmapFont::layOutLine(CCLabelBMFont* label, const std::u32string& line, int lineIndex,
                                     int32_t firstPosition, float scale, CGPoint align, int32_t lineSpace,
                                     CCArray* colorDescArray) {
    if (!label) return;
    CGPoint position{0, -static_cast<float>(lineIndex * lineSpace)};
    CGPoint anchor = align;
    const CGSize size = label->contentSize();
    // Centred lines sit on whole points, so their glyphs stay sharp.
    if (anchor.x == 0.5f) {
        anchor.x = 0;
        position.x = std::round(position.x - size.width * 0.5f);
    }
    if (anchor.y == 0.5f) {
        anchor.y = 0;
        position.y = std::round(position.y - size.height * 0.5f);
    }
    label->setScale(scale);
    label->setAnchorPoint(anchor);
    label->setPosition(position);

    // The line covers text positions first .. last; a span running past it goes on at the next line's
    // first position itself. Carrying it on one past that and reading a relative start of 1 as 0
    // would colour a line's first character when a span starts at its second, and would lose a
    // span's character that falls on the first position of the next line.
    const auto last = firstPosition + static_cast<int32_t>(line.size()) - 1;
    while (colorDescArray->count() > 0) {
        auto* span = static_cast<ColoredSection*>(colorDescArray->objectAtIndex(0));
        if (span->startPos() > last) break;
        const int32_t end = std::min(span->endPos(), last);
        for (int32_t position = std::max(span->startPos(), firstPosition); position <= end; ++position)
            if (auto* glyph = dynamic_cast<CCSprite*>(label->getChildByTag(position - firstPosition)))
                glyph->setColor(span->col());
        if (span->endPos() > last) {
            span->setStartPos(last + 1);
            break;
        }
        colorDescArray->removeObjectAtIndex(0);
    }
    addChild(label);
    objectArray_->addObject(label);
}

void MultilineBitmapFont::setOpacity(uint8_t opacity) {
    for (uint32_t i = 0; i < objectArray_->count(); ++i)
        static_cast<CCLabelBMFont*>(objectArray_->objectAtIndex(i))->setOpacity(opacity);
    CCSprite::setOpacity(opacity);
}

}  // namespace glimward
