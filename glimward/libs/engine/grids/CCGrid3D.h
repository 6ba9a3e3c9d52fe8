#pragma once
// A mesh grid: (x + 1) x (y + 1) vertices shared by neighbouring cells, for effects that bend the
// picture as one surface (waves, ripples, the page curl). Grid position (i, j) is vertex
// i (y + 1) + j; cell (i, j) is drawn as two triangles from the six indices of group j x + i.
#include <cstdint>
#include <vector>

#include "grids/CCGridBase.h"

namespace glimward {

class CCGrid3D : public CCGridBase {
public:
    // Autoreleased; null (logged) when the grid cannot be made.
    static CCGrid3D* gridWithSize(ccGridSize gridSize);
    static CCGrid3D* gridWithSize(ccGridSize gridSize, CCTexture2D* texture, bool flipped);

    // Positions run 0..x and 0..y.
    ccVertex3F vertex(ccGridSize pos) const;
    ccVertex3F originalVertex(ccGridSize pos) const;
    void setVertex(ccGridSize pos, ccVertex3F vertex);

    void blit() override;
    void reuse() override;
    void calculateVertexPoints() override;

    // The arrays as GL draws them.
    const ccVertex3F* vertices() const { return vertices_.data(); }
    const ccVertex2F* texCoordinates() const { return texCoordinates_.data(); }
    const uint16_t* indices() const { return indices_.data(); }

protected:
    long vertexCountFor(ccGridSize gridSize) const override;

private:
    int indexOf(ccGridSize pos) const { return pos.x * (gridSize_.y + 1) + pos.y; }

    std::vector<ccVertex2F> texCoordinates_;
    std::vector<ccVertex3F> vertices_;
    std::vector<ccVertex3F> originalVertices_;
    std::vector<uint16_t> indices_;
};

}  // namespace glimward
