/*
 * Builds a chat bubble as a sprite batch node of ten sprites cut from one sheet. The piece table
 * fixes each sprite's frame, flip and rotation, then the init stretches the sides and middle to
 * fit the requested size around the origin. Frame sizes are read from the sprite-frame cache, so
 * the sheet must be loaded first. setOpacity then gives each piece a reduced opacity.
 */
#include "MVChatBubble.h"

#include <algorithm>

#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

namespace {

// This is also the capacity passed to the batch node.
constexpr uint32_t kPieces = 10;

struct Piece {
    const char* frame;
    bool flipX, flipY;
    float rotation;
};

// Added in this order: the four corners, top and bottom sides, left and right sides, tip, middle.
constexpr Piece kPieceTable[kPieces] = {
    {"bubbleCorner.png", true, false, 0},  {"bubbleCorner.png", false, false, 0}, {"bubbleCorner.png", true, true, 0},
    {"bubbleCorner.png", false, true, 0},  {"bubbleSide.png", false, false, 0},   {"bubbleSide.png", false, true, 0},
    {"bubbleSide.png", false, false, -90}, {"bubbleSide.png", false, false, 90},  {"bubbleTip.png", false, false, 0},
    {"bubbleMiddle.png", false, false, 0},
};

// Gives a zero size for an uncached frame. By the time init reads sizes, every frame has already
// been found while its sprites were made.
CGSize frameSize(const char* name) {
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    return frame ? frame->rect().size : CGSizeZero;
}

}  // namespace

MVChatBubble* MVChatBubble::createChatBubbleWithWidth(float width, float height) {
    auto* bubble = new MVChatBubble();
    return ccAutoreleased(bubble, bubble->initChatBubbleWithWidth(width, height));
}

bool MVChatBubble::initChatBubbleWithWidth(float width, float height) {
    // The texture the sheet's frames were loaded with, whatever path named it.
    CCSpriteFrame* sheet = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("bubbleCorner.png");
    // The batch node takes the corner frame's texture, so every piece must come from that same
    // texture.
    if (!sheet || !initWithTexture(sheet->texture(), kPieces)) {
        platform::logLine("MVChatBubble: the bubble sheet \"BubbleSheet.pvr.ccz\" is not loaded");
        return false;
    }
    CCSprite* pieces[kPieces] = {};
    for (uint32_t i = 0; i < kPieces; ++i) {
        pieces[i] = CCSprite::spriteWithSpriteFrameName(kPieceTable[i].frame);
        if (!pieces[i]) {
            platform::logLine(std::string("MVChatBubble: no frame ") + kPieceTable[i].frame);
            return false;
        }
        pieces[i]->setFlipX(kPieceTable[i].flipX);
        pieces[i]->setFlipY(kPieceTable[i].flipY);
        pieces[i]->setRotation(kPieceTable[i].rotation);
        addChild(pieces[i], 0);
    }
    const CGSize corner = frameSize("bubbleCorner.png"), side = frameSize("bubbleSide.png");
    const CGSize tip = frameSize("bubbleTip.png"), middle = frameSize("bubbleMiddle.png");
    const float cw = corner.width, ch = corner.height, sw = side.width, sh = side.height;
    const float tw = tip.width, th = tip.height, mw = middle.width, mh = middle.height;
    // Clamping keeps every stretch factor below positive. Example: with 10x10 corners and a
    // 12-high tip, a 15x20 request becomes 20x32.
    const float w = std::max(width, 2 * cw), h = std::max(height, 2 * ch + th);

    // Neighbouring pieces overlap by a fraction of a point so that no seam shows.
    const CGPoint positions[kPieces] = {
        {w / 2, h / 2}, {-w / 2, h / 2}, {w / 2, -h / 2}, {-w / 2, -h / 2},
        {0, h / 2},     {0, -h / 2},     {-w / 2, th / 2}, {w / 2, 0},
        {-w / 2 - (tw - cw) / 2, -h / 2 + ch / 2 + th / 2}, {0, 0},
    };
    // Corners are centred on the outer corners, and their flips mirror one frame into all four.
    for (uint32_t i = 0; i < kPieces; ++i) pieces[i]->setPosition(positions[i]);
    // Top and bottom sides span w minus one corner, the inner halves of the two corners, plus a
    // quarter point of overlap. Example: w 100, cw 10 and sw 4 give 90.25/4, about 22.56.
    const float across = (w - cw + 0.25f) / sw;
    pieces[4]->setScaleX(across);
    pieces[5]->setScaleX(across);
    // The tip takes the lower part of the left edge.
    pieces[6]->setScaleX((h - ch - th + 0.5f) / sw);
    // The left and right sides are turned 90 degrees, so their x scale stretches them vertically.
    // The right side spans h minus a corner, while the left also leaves th for the tip.
    pieces[7]->setScaleX((h - ch + 0.5f) / sw);
    // The middle fills the interior: w minus a corner across and h minus a side's height down,
    // each with a little overlap.
    pieces[9]->setScaleX((w - cw + 0.25f) / mw);
    pieces[9]->setScaleY((h - sh + 0.25f) / mh);
    // Nearest-pixel filtering on the shared texture keeps the stretched edges from blurring.
    for (CCSprite* piece : pieces) piece->texture()->setAliasTexParameters();
    // The content size is the clamped size, not the size requested.
    setContentSize(CGSizeMake(w, h));
    return true;
}

void MVChatBubble::setOpacity(uint8_t opacity) {
    // Example: 255 gives 178 and 100 gives 70. The int product is at most 1785, so it cannot
    // overflow.
    const auto shown = static_cast<uint8_t>(opacity * 7 / 10);  // 0.7 truncated, without float error
    for (NSObject* child : *children()) static_cast<CCSprite*>(child)->setOpacity(shown);
}

}  // namespace glimward
