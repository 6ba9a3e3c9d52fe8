/*
 * Builds and draws the mesh whose vertices neighbouring cells share. calculateVertexPoints fills
 * positions, texture coordinates and triangle indices from gridSize_, step_ and the texture, then
 * copies the positions into originalVertices_. Effects read originalVertex and write setVertex,
 * and blit draws the current positions through drawMesh. reuse makes the shape an effect reached
 * the new original, once for each count left in reuseGrid_.
 */
#include "grids/CCGrid3D.h"

#include <algorithm>

#include "textures/CCTexture2D.h"
#include "base/ccCreate.h"

namespace glimward {

CCGrid3D* CCGrid3D::gridWithSize(ccGridSize gridSize) {
    auto* grid = new CCGrid3D();
    return ccAutoreleased(grid, grid->initWithSize(gridSize));
}

CCGrid3D* CCGrid3D::gridWithSize(ccGridSize gridSize, CCTexture2D* texture, bool flipped) {
    auto* grid = new CCGrid3D();
    return ccAutoreleased(grid, grid->initWithSize(gridSize, texture, flipped));
}

long CCGrid3D::vertexCountFor(ccGridSize gridSize) const {
    // There is one more vertex than cells on each side, so a 2 x 3 grid has 3 x 4 = 12 vertices.
    return (static_cast<long>(gridSize.x) + 1) * (static_cast<long>(gridSize.y) + 1);
}

ccVertex3F CCGrid3D::vertex(ccGridSize pos) const { return vertices_[indexOf(pos)]; }

ccVertex3F CCGrid3D::originalVertex(ccGridSize pos) const { return originalVertices_[indexOf(pos)]; }

void CCGrid3D::setVertex(ccGridSize pos, ccVertex3F vertex) { vertices_[indexOf(pos)] = vertex; }

void CCGrid3D::blit() {
    drawMesh(vertices_.data(), texCoordinates_.data(), indices_.size(), indices_.data());
}

void CCGrid3D::reuse() {
    // At zero or below nothing changes, and the originals stay as built.
    if (reuseGrid_ <= 0) return;
    originalVertices_ = vertices_;
    --reuseGrid_;
}

void CCGrid3D::calculateVertexPoints() {
    const int gx = gridSize_.x, gy = gridSize_.y;
    const float width = static_cast<float>(texture_->pixelsWide());
    const float height = static_cast<float>(texture_->pixelsHigh());
    const float imageHeight = texture_->contentSizeInPixels().height;
    const size_t count = static_cast<size_t>(vertexCountFor(gridSize_));
    vertices_.assign(count, ccVertex3F{});
    texCoordinates_.assign(count, ccVertex2F{});
    indices_.assign(static_cast<size_t>(gx) * gy * 6, 0);
    for (int x = 0; x < gx; ++x) {
        for (int y = 0; y < gy; ++y) {
            const float x1 = x * step_.x, x2 = x1 + step_.x;
            const float y1 = y * step_.y, y2 = y1 + step_.y;
            // Corners of cell (x, y) are a bottom-left, b bottom-right, c top-right and d
            // top-left. With gy = 2, cell (1, 0) gives a = 3, b = 6, c = 7, d = 4, drawn as
            // triangles a-b-d and b-c-d.
            const auto a = static_cast<uint16_t>(x * (gy + 1) + y);
            const auto b = static_cast<uint16_t>((x + 1) * (gy + 1) + y);
            const auto c = static_cast<uint16_t>((x + 1) * (gy + 1) + y + 1);
            const auto d = static_cast<uint16_t>(x * (gy + 1) + y + 1);
            const uint16_t cell[6] = {a, b, d, b, c, d};
            std::copy(cell, cell + 6, indices_.begin() + (static_cast<size_t>(y) * gx + x) * 6);
            const uint16_t corners[4] = {a, b, c, d};
            const ccVertex3F points[4] = {{x1, y1, 0}, {x2, y1, 0}, {x2, y2, 0}, {x1, y2, 0}};
            for (int i = 0; i < 4; ++i) {
                // A shared vertex is written once by each cell that touches it, always with the
                // same values.
                vertices_[corners[i]] = points[i];
                // When flipped, rows count down from the content height. Both cases divide by the
                // power-of-two size, so content 480 high in a 512 texture reaches 480 / 512 =
                // 0.9375 at the top.
                const float ty = isTextureFlipped_ ? imageHeight - points[i].y : points[i].y;
                texCoordinates_[corners[i]] = ccVertex2F{points[i].x / width, ty / height};
            }
        }
    }
    originalVertices_ = vertices_;
}

}  // namespace glimward
