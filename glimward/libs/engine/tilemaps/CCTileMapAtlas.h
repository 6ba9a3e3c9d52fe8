#pragma once
// The older tile map: a 24-bit TGA image in which every pixel is a cell and its red byte the
// tile shown there (0 for an empty cell), drawn from a tile image of equal cells as an atlas node
// with one quad per non-empty cell. Cell (0, 0) is the bottom-left one; quads run column by column.
// An empty cell has no quad and cannot be filled later.
#include <memory>
#include <string>
#include <unordered_map>

#include "sprites/CCAtlasNode.h"
#include "support/TGAlib.h"

namespace glimward {

class CCTileMapAtlas : public CCAtlasNode {
public:
    // Tile sizes in points. Autoreleased; null, with one log line, when the map image cannot be
    // read, is not 24-bit, or has more non-empty cells than one atlas holds.
    static CCTileMapAtlas* tileMapAtlasWithTileFile(const std::string& tile, const std::string& mapFile,
                                                    int tileWidth, int tileHeight);
    bool initWithTileFile(const std::string& tile, const std::string& mapFile, int tileWidth, int tileHeight);
    ~CCTileMapAtlas() override;

    // The cell's red, green and blue bytes.
    ccColor3B tileAt(ccGridSize position) const;
    // Changes a non-empty cell; the red byte must not be 0. An empty cell is left as it is.
    void setTile(ccColor3B tile, ccGridSize position);
    // Frees the map image and the cell index; cell operations are programming errors afterwards.
    void releaseMap();
    void updateAtlasValues() override;

    const sImageTGA* tgaInfo() const { return tgaInfo_; }

private:
    bool loadTGAfile(const std::string& file);
    void calculateItemsToRender();
    void updateAtlasValueAt(ccGridSize position, ccColor3B value, unsigned index);
    ccColor3B* cell(ccGridSize position) const;

    sImageTGA* tgaInfo_ = nullptr;
    // "x,y" of a non-empty cell to its quad's atlas index.
    std::unique_ptr<std::unordered_map<std::string, unsigned>> posToAtlasIndex_;
    unsigned itemsToRender_ = 0;
};

}  // namespace glimward
