/*
 * Builds and draws the tiled mesh. Each tile keeps its own four corners, so effects can move tiles
 * apart without stretching the neighbours. calculateVertexPoints fills one quad, four texture
 * coordinates and six indices per tile, then copies the quads as the originals. blit draws the
 * current quads through drawMesh, and reuse adopts them as the originals while reuseGrid_ is
 * positive.
 */
#include "grids/CCTiledGrid3D.h"

#include <algorithm>

#include "textures/CCTexture2D.h"
#include "base/ccCreate.h"

namespace glimward {

// drawMesh reads vertices_ as packed floats, three per corner, so a quad must be four such corners
// with no padding: 4 x 3 x 4 bytes.
static_assert(sizeof(ccQuad3) == 48, "GL reads the tiles as twelve floats each");

CCTiledGrid3D* CCTiledGrid3D::gridWithSize(ccGridSize gridSize) {
    auto* grid = new CCTiledGrid3D();
    return ccAutoreleased(grid, grid->initWithSize(gridSize));
}

CCTiledGrid3D* CCTiledGrid3D::gridWithSize(ccGridSize gridSize, CCTexture2D* texture, bool flipped) {
    auto* grid = new CCTiledGrid3D();
    return ccAutoreleased(grid, grid->initWithSize(gridSize, texture, flipped));
}

long CCTiledGrid3D::vertexCountFor(ccGridSize gridSize) const {
    // Four corners per tile, so 128 x 128 tiles give 65536 vertices, the most that sizeAllowed
    // accepts.
    return 4 * static_cast<long>(gridSize.x) * static_cast<long>(gridSize.y);
}

ccQuad3 CCTiledGrid3D::tile(ccGridSize pos) const { return vertices_[indexOf(pos)]; }

ccQuad3 CCTiledGrid3D::originalTile(ccGridSize pos) const { return originalVertices_[indexOf(pos)]; }

void CCTiledGrid3D::setTile(ccGridSize pos, ccQuad3 coords) { vertices_[indexOf(pos)] = coords; }

void CCTiledGrid3D::blit() {
    drawMesh(vertices_.data(), texCoordinates_.data(), indices_.size(), indices_.data());
}

void CCTiledGrid3D::reuse() {
    if (reuseGrid_ <= 0) return;
    originalVertices_ = vertices_;
    --reuseGrid_;
}

void CCTiledGrid3D::calculateVertexPoints() {
    const int gx = gridSize_.x, gy = gridSize_.y;
    const float width = static_cast<float>(texture_->pixelsWide());
    const float height = static_cast<float>(texture_->pixelsHigh());
    const float imageHeight = texture_->contentSizeInPixels().height;
    const size_t tiles = static_cast<size_t>(gx) * gy;
    vertices_.assign(tiles, ccQuad3{});
    texCoordinates_.assign(tiles * 4, ccVertex2F{});
    indices_.assign(tiles * 6, 0);
    size_t n = 0;
    for (int x = 0; x < gx; ++x) {
        // n counts tiles in the same x-major order as indexOf, so n = x gy + y.
        for (int y = 0; y < gy; ++y, ++n) {
            const float x1 = x * step_.x, x2 = x1 + step_.x;
            const float y1 = y * step_.y, y2 = y1 + step_.y;
            vertices_[n] = ccQuad3{{x1, y1, 0}, {x2, y1, 0}, {x1, y2, 0}, {x2, y2, 0}};
            // When flipped, rows count down from the content height. Both rows divide by the
            // power-of-two height, so y1 = 0 with 480 content in a 512 texture gives 480 / 512.
            const float t1 = (isTextureFlipped_ ? imageHeight - y1 : y1) / height;
            const float t2 = (isTextureFlipped_ ? imageHeight - y2 : y2) / height;
            ccVertex2F* tex = &texCoordinates_[n * 4];
            tex[0] = {x1 / width, t1};
            tex[1] = {x2 / width, t1};
            tex[2] = {x1 / width, t2};
            tex[3] = {x2 / width, t2};
            // Indices go up to n x 4 + 3, so at the 65536-vertex limit the largest is 65535, which
            // still fits in 16 bits.
            const auto v = static_cast<uint16_t>(n * 4);
            // The triangles are bottom-left, bottom-right, top-left, then bottom-right, top-left,
            // top-right, following the corner order of the quad.
            const uint16_t cell[6] = {v, uint16_t(v + 1), uint16_t(v + 2), uint16_t(v + 1), uint16_t(v + 2),
                                      uint16_t(v + 3)};
            std::copy(cell, cell + 6, indices_.begin() + n * 6);
        }
    }
    originalVertices_ = vertices_;
}

}  // namespace glimward
