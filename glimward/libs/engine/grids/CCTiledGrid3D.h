#pragma once
// A tiled grid: x x y tiles with four corners of their own, so tiles can move apart (tile
// effects). Tile (i, j) is tile number i y + j; its corners are bottom-left, bottom-right,
// top-left, top-right, drawn as two triangles.
#include <cstdint>
#include <vector>

#include "grids/CCGridBase.h"

namespace glimward {

class CCTiledGrid3D : public CCGridBase {
public:
    // Autoreleased; null (logged) when the grid cannot be made.
    static CCTiledGrid3D* gridWithSize(ccGridSize gridSize);
    static CCTiledGrid3D* gridWithSize(ccGridSize gridSize, CCTexture2D* texture, bool flipped);

    // Positions run 0..x - 1 and 0..y - 1.
    ccQuad3 tile(ccGridSize pos) const;
    ccQuad3 originalTile(ccGridSize pos) const;
    void setTile(ccGridSize pos, ccQuad3 coords);

    void blit() override;
    void reuse() override;
    void calculateVertexPoints() override;

    // The arrays as GL draws them: four vertices and four texture coordinates per tile.
    const ccQuad3* vertices() const { return vertices_.data(); }
    const ccVertex2F* texCoordinates() const { return texCoordinates_.data(); }
    const uint16_t* indices() const { return indices_.data(); }

protected:
    long vertexCountFor(ccGridSize gridSize) const override;

private:
    int indexOf(ccGridSize pos) const { return pos.x * gridSize_.y + pos.y; }

    std::vector<ccVertex2F> texCoordinates_;
    std::vector<ccQuad3> vertices_;
    std::vector<ccQuad3> originalVertices_;
    std::vector<uint16_t> indices_;
};

}  // namespace glimward
