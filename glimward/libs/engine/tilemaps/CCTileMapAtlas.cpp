/*
 * Loads the TGA cell map, counts its non-empty cells to size the atlas, then writes one quad per
 * non-empty cell and records each cell's quad index under an "x,y" key. setTile rewrites a cell
 * and its quad in place through that index; releaseMap drops both the image and the index.
 */
#include "tilemaps/CCTileMapAtlas.h"

#include <cstdio>

#include "support/CCFileUtils.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "base/ccCreate.h"
#include "base/ccMacros.h"
#include "platform/Log.h"

namespace glimward {

namespace {

std::string keyOf(int x, int y) {
    // 32 bytes hold two ints of at most 11 characters each, the comma and the terminator.
    char key[32];
    std::snprintf(key, sizeof key, "%d,%d", x, y);
    return key;
}

}  // namespace

CCTileMapAtlas* CCTileMapAtlas::tileMapAtlasWithTileFile(const std::string& tile, const std::string& mapFile,
                                                         int tileWidth, int tileHeight) {
    auto* atlas = new CCTileMapAtlas();
    return ccAutoreleased(atlas, atlas->initWithTileFile(tile, mapFile, tileWidth, tileHeight));
}

CCTileMapAtlas::~CCTileMapAtlas() { tgaDestroy(tgaInfo_); }

bool CCTileMapAtlas::initWithTileFile(const std::string& tile, const std::string& mapFile, int tileWidth,
                                      int tileHeight) {
    if (!loadTGAfile(mapFile)) return false;
    // Must run before the atlas node is set up, because the count becomes its capacity.
    calculateItemsToRender();
    if (itemsToRender_ > CCTextureAtlas::kMaxCapacity) {
        platform::logLine("TileMapAtlas: " + mapFile + " has more tiles than one atlas holds");
        return false;
    }
    if (!CCAtlasNode::initWithTileFile(tile, unsigned(tileWidth), unsigned(tileHeight), itemsToRender_)) return false;
    // itemsToRender_ is only the initial bucket count; updateAtlasValues fills the map.
    posToAtlasIndex_ = std::make_unique<std::unordered_map<std::string, unsigned>>(itemsToRender_);
    updateAtlasValues();
    // Example: 16 x 16 tiles on a 40 x 30 image give 640 x 480.
    setContentSize(CGSizeMake(float(tileWidth) * tgaInfo_->width, float(tileHeight) * tgaInfo_->height));
    return true;
}

bool CCTileMapAtlas::loadTGAfile(const std::string& file) {
    NSAssert(!file.empty(), "file must be non-nil");
    const std::string path = CCFileUtils::fullPathFromRelativePath(file);
    tgaInfo_ = tgaLoad(path.c_str());
    // A null result is logged with the memory-error status, so the line still carries a number.
    if (!tgaInfo_ || tgaInfo_->status != TGA_OK) {
        platform::logLine("TileMapAtlasLoadTGA: TileMapAtas cannot load TGA file " + path + " (status " +
                          std::to_string(tgaInfo_ ? tgaInfo_->status : TGA_ERROR_MEMORY) + ")");
        return false;
    }
    // Cells are read as three bytes each.
    if (tgaInfo_->bitsPerPixel != 24) {
        platform::logLine("TileMapAtlasLoadTGA: " + path + " is a " + std::to_string(tgaInfo_->bitsPerPixel) +
                          "-bit image; tile maps are 24-bit");
        return false;
    }
    return true;
}

void CCTileMapAtlas::calculateItemsToRender() {
    itemsToRender_ = 0;
    for (int x = 0; x < tgaInfo_->width; ++x)
        for (int y = 0; y < tgaInfo_->height; ++y)
            if (cell(ccg(x, y))->r != 0) ++itemsToRender_;
}

ccColor3B* CCTileMapAtlas::cell(ccGridSize position) const {
    // Cells are packed three bytes each, row after row from row 0: on a 4-wide image, (1, 2) is
    // cell 1 + 2 x 4 = 9.
    return reinterpret_cast<ccColor3B*>(tgaInfo_->pixels) + position.x + position.y * tgaInfo_->width;
}

ccColor3B CCTileMapAtlas::tileAt(ccGridSize position) const {
    NSAssert(tgaInfo_ != nullptr, "tgaInfo must not be nil");
    NSAssert(position.x >= 0 && position.x < tgaInfo_->width, "Invalid position.x");
    NSAssert(position.y >= 0 && position.y < tgaInfo_->height, "Invalid position.y");
    return *cell(position);
}

void CCTileMapAtlas::setTile(ccColor3B tile, ccGridSize position) {
    NSAssert(tgaInfo_ != nullptr, "tgaInfo must not be nil");
    NSAssert(posToAtlasIndex_ != nullptr, "posToAtlasIndex must not be nil");
    NSAssert(position.x >= 0 && position.x < tgaInfo_->width, "Invalid position.x");
    NSAssert(position.y >= 0 && position.y < tgaInfo_->height, "Invalid position.y");
    NSAssert(tile.r != 0, "R component must be non 0");
    ccColor3B* current = cell(position);
    // An empty cell has no quad and no entry in posToAtlasIndex_, so the at() lookup below could
    // not find one.
    if (current->r == 0) return;
    *current = tile;
    updateAtlasValueAt(position, tile, posToAtlasIndex_->at(keyOf(position.x, position.y)));
}

void CCTileMapAtlas::releaseMap() {
    tgaDestroy(tgaInfo_);
    tgaInfo_ = nullptr;
    posToAtlasIndex_.reset();
}

void CCTileMapAtlas::updateAtlasValues() {
    unsigned n = 0;
    for (int x = 0; x < tgaInfo_->width; ++x)
        for (int y = 0; y < tgaInfo_->height && n < itemsToRender_; ++y) {
            const ccColor3B value = *cell(ccg(x, y));
            if (value.r == 0) continue;
            updateAtlasValueAt(ccg(x, y), value, n);
            (*posToAtlasIndex_)[keyOf(x, y)] = n;
            ++n;
        }
}

void CCTileMapAtlas::updateAtlasValueAt(ccGridSize position, ccColor3B value, unsigned index) {
    const CCTexture2D* texture = textureAtlas_->texture();
    const float wide = float(texture->pixelsWide()), high = float(texture->pixelsHigh());
    const float w = float(itemWidth_), h = float(itemHeight_);
    // The red byte picks the tile in the tile image, row-major. Example: 8 tiles per row and
    // 16-pixel tiles on a 128-pixel-wide texture: red 10 gives column 2 and row 1, with u running
    // from 0.25 to 0.375.
    const unsigned column = value.r % itemsPerRow_, row = value.r / itemsPerRow_;
    const float left = float(column) * w / wide, right = left + w / wide;
    const float top = float(row) * h / high, bottom = top + h / high;
    // Quads sit on the cell grid in points: the cell's x and y times the item size.
    const float x0 = float(position.x * int(itemWidth_)), y0 = float(position.y * int(itemHeight_));
    const float x1 = x0 + w, y1 = y0 + h;
    // Colours stay unwritten: the atlas node draws every quad in its one colour.
    ccV3F_C4B_T2F_Quad quad{};
    // The top vertices (y1) take the smaller v, top, so texture v grows downwards while y grows
    // upwards.
    quad.tl = ccV3F_C4B_T2F{{x0, y1, 0}, {}, {left, top}};
    quad.tr = ccV3F_C4B_T2F{{x1, y1, 0}, {}, {right, top}};
    quad.bl = ccV3F_C4B_T2F{{x0, y0, 0}, {}, {left, bottom}};
    quad.br = ccV3F_C4B_T2F{{x1, y0, 0}, {}, {right, bottom}};
    textureAtlas_->updateQuad(&quad, index);
}

}  // namespace glimward
