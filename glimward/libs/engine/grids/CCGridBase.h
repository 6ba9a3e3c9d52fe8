#pragma once
// What the two grid kinds share. While a node's grid is active, the node's visit draws the node
// into the grid's texture (beforeDraw .. afterDraw) and the texture comes back on screen as a mesh
// whose vertices the grid effects move. The texture covers the window in pixels; the mesh is
// drawn with the 3D projection and turned for the device orientation like the director's scene,
// and the director's projection is set again after it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/CGGeometry.h"
#include "base/NSObject.h"
#include "base/ccTypes.h"

namespace glimward {

class CCGrabber;
class CCNode;
class CCTexture2D;

class CCGridBase : public NSObject {
public:
    // A texture of the window's size (rounded up to powers of two), RGB565 when the GL view's
    // colour format is, else RGBA8888. False (logged) when the texture or its framebuffer cannot
    // be had, or the size is not at least 1 x 1 within what 16-bit indices reach.
    virtual bool initWithSize(ccGridSize gridSize);
    virtual bool initWithSize(ccGridSize gridSize, CCTexture2D* texture, bool flipped);
    // An active grid is switched off first.
    ~CCGridBase() override;
    // "<Class = ADDRESS | Dimensions = XxY>"
    std::string description() const override;

    bool active() const { return active_; }
    // Switching off (even an inactive grid) sets the director's projection again.
    void setActive(bool active);
    int reuseGrid() const { return reuseGrid_; }
    void setReuseGrid(int reuseGrid) { reuseGrid_ = reuseGrid; }
    ccGridSize gridSize() const { return gridSize_; }
    void setGridSize(ccGridSize gridSize) { gridSize_ = gridSize; }
    // Cell size in pixels.
    CGPoint step() const { return step_; }
    void setStep(CGPoint step) { step_ = step; }
    CCTexture2D* texture() const { return texture_; }
    void setTexture(CCTexture2D* texture);
    CCGrabber* grabber() const { return grabber_; }
    void setGrabber(CCGrabber* grabber);
    bool isTextureFlipped() const { return isTextureFlipped_; }
    // A change recalculates the vertices.
    void setIsTextureFlipped(bool flipped);

    // Drawing, called by the node's visit around the node's own drawing.
    void beforeDraw();
    void afterDraw(CCNode* target);

    // The mesh itself belongs to the grid kinds.
    virtual void blit();
    // Takes the current vertices as the starting shape while the reuse count lasts.
    virtual void reuse();
    virtual void calculateVertexPoints();

    void set2DProjection();
    void set3DProjection();
    void applyLandscape();

protected:
    // Triangles of textured vertices (3 floats each) with the texture bound; no vertex colours.
    static void drawMesh(const void* vertices, const void* texCoords, size_t indexCount, const uint16_t* indices);
    // The largest vertex count 16-bit indices reach.
    static constexpr long kMaxVertices = 65536;
    virtual long vertexCountFor(ccGridSize gridSize) const { return 0; }

    bool active_ = false;
    int reuseGrid_ = 0;
    ccGridSize gridSize_;
    CCTexture2D* texture_ = nullptr;  // retained
    CGPoint step_;
    CCGrabber* grabber_ = nullptr;  // retained
    bool isTextureFlipped_ = false;

private:
    // Logs a size that gives no cells or more vertices than 16-bit indices reach.
    bool sizeAllowed(ccGridSize gridSize) const;

    // The viewport the screen had at beforeDraw, where the mesh goes.
    int viewport_[4] = {0, 0, 0, 0};
};

}  // namespace glimward
