/*
 * Tests the grid classes: the size and format of their offscreen texture at content scales 1 and
 * 2, their default state, and scenes drawn through a flat or flipped grid. Also tested are the
 * layout of the mesh and tile vertex, index and texture-coordinate arrays, the restoring of the
 * director's projection, and the reuse count. Sizes that cannot be built return no grid, and the
 * abstract base class's operations die.
 */
#include <gtest/gtest.h>

#include "actions/CCActionGrid3D.h"
#include "textures/CCTexture2D.h"
#include "GridGLTest.h"
#include "platform/LogCapture.h"

namespace glimward::test {
namespace {

// The parameter is the content scale passed to startLandscape.
class CCGridTest : public GridGLTest, public ::testing::WithParamInterface<int> {};

TEST_P(CCGridTest, GridTextureCoversTheLandscapeWindowInPixels) {
    const int s = GetParam();
    ASSERT_TRUE(startLandscape(s));
    platform::LogCapture log;
    CCGridBase* grids[] = {CCGrid3D::gridWithSize(ccg(10, 8)), CCTiledGrid3D::gridWithSize(ccg(10, 8))};
    for (CCGridBase* grid : grids) {
        ASSERT_TRUE(grid);
        CCTexture2D* texture = grid->texture();
        // The texture is the next power of two above the window in pixels: 480 x 320 at scale 1
        // needs 512 x 512, and 960 x 640 at scale 2 needs 1024 x 1024. The step is the content
        // size divided by the cells, 480 / 10 = 48 and 320 / 8 = 40, times s.
        EXPECT_EQ(texture->pixelsWide(), 512u * s);
        EXPECT_EQ(texture->pixelsHigh(), 512u * s);
        EXPECT_FLOAT_EQ(texture->contentSizeInPixels().width, 480.0f * s);
        EXPECT_FLOAT_EQ(texture->contentSizeInPixels().height, 320.0f * s);
        EXPECT_FLOAT_EQ(grid->step().x, 48.0f * s);
        EXPECT_FLOAT_EQ(grid->step().y, 40.0f * s);
        EXPECT_FALSE(grid->active());
        EXPECT_FALSE(grid->isTextureFlipped());
        EXPECT_EQ(grid->reuseGrid(), 0);
        // The view is RGB565; a GL that cannot draw into that takes RGBA8888 and says so once.
        if (texture->pixelFormat() == kPixelFormatRGBA8888) {
            EXPECT_EQ(log.lines.size(), 1u) << log.all();
            log.lines.clear();
        } else {
            EXPECT_EQ(texture->pixelFormat(), kPixelFormatRGB565);
            EXPECT_TRUE(log.lines.empty()) << log.all();
        }
    }
    // The description names the class first and ends with the grid dimensions.
    EXPECT_NE(grids[0]->description().find(" | Dimensions = 10x8>"), std::string::npos);
    EXPECT_EQ(grids[0]->description().rfind("<CCGrid3D = ", 0), 0u);
}

TEST_P(CCGridTest, FlatGridsShowTheLandscapeSceneUpright) {
    ASSERT_TRUE(startLandscape(GetParam()));
    CCScene* scene = quarterScene();
    director_->runWithScene(scene);
    CCGridBase* grids[] = {CCGrid3D::gridWithSize(ccg(4, 3)), CCTiledGrid3D::gridWithSize(ccg(5, 2))};
    for (CCGridBase* grid : grids) {
        ASSERT_TRUE(grid);
        // An active flat grid draws the scene through its texture, so meshes of 4 x 3 cells and 5
        // x 2 tiles must both reproduce the scene unchanged.
        scene->setGrid(grid);
        grid->setActive(true);
        director_->drawScene();
        EXPECT_EQ(shown(100, 240), kRed) << grid->className();
        EXPECT_EQ(shown(100, 80), kGreen) << grid->className();
        EXPECT_EQ(shown(360, 160), kBlue) << grid->className();
        EXPECT_EQ(shown(470, 10), kBlue) << grid->className();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_P(CCGridTest, AFinishedFlipShowsTheSceneMirrored) {
    ASSERT_TRUE(startLandscape(GetParam()));
    CCScene* scene = quarterScene();
    director_->runWithScene(scene);
    CCFlipX3D* flip = CCFlipX3D::actionWithDuration(1);
    flip->startWithTarget(scene);
    flip->update(1);
    director_->drawScene();
    // The finished X flip mirrors left and right: blue moves to the left half, and green, first at
    // the bottom left, moves to the bottom right.
    EXPECT_EQ(shown(100, 240), kBlue);
    EXPECT_EQ(shown(380, 80), kGreen);
    EXPECT_EQ(shown(380, 240), kRed);
}

INSTANTIATE_TEST_SUITE_P(ContentScale, CCGridTest, ::testing::Values(1, 2));

class CCGridLayoutTest : public GridGLTest {};

TEST_F(CCGridLayoutTest, MeshVerticesAreSharedAndCellsIndexTheirCorners) {
    ASSERT_TRUE(startLandscape(1));
    CCGrid3D* mesh = CCGrid3D::gridWithSize(ccg(2, 2));
    ASSERT_TRUE(mesh);
    mesh->setVertex(ccg(1, 2), ccVertex3F{1, 2, 3});
    // Vertices are numbered i * (size.y + 1) + j, so (1, 2) on a 2 x 2 grid is index 5.
    EXPECT_TRUE(sameVertex(mesh->vertices()[5], ccVertex3F{1, 2, 3}));
    const uint16_t* cell = mesh->indices() + 6;  // cell (1, 0)
    // Indices 3, 6, 4 and 7 are vertices (1, 0), (2, 0), (1, 1) and (2, 1), drawn as the two
    // triangles bl-br-tl and br-tr-tl.
    EXPECT_EQ(std::vector<uint16_t>(cell, cell + 6), (std::vector<uint16_t>{3, 6, 4, 6, 7, 4}));
    // The far corner (2, 2) sits at the content's corner, one texture coordinate short of 1.
    EXPECT_TRUE(sameVertex(mesh->originalVertex(ccg(2, 2)), ccVertex3F{480, 320, 0}));
    // Index 8 is vertex (2, 2); its coordinates are the content size over the 512 texture size.
    EXPECT_FLOAT_EQ(mesh->texCoordinates()[8].x, 480.0f / 512);
    EXPECT_FLOAT_EQ(mesh->texCoordinates()[8].y, 320.0f / 512);

    CCTiledGrid3D* tiles = CCTiledGrid3D::gridWithSize(ccg(2, 2));
    ASSERT_TRUE(tiles);
    // Tiles are numbered i * size.y + j, so tile (1, 0) is number 2. Each tile owns four unshared
    // vertices, bl, br, tl and tr, starting at 4 * its number.
    EXPECT_TRUE(sameQuad(tiles->vertices()[2], ccQuad3{{240, 0, 0}, {480, 0, 0}, {240, 160, 0}, {480, 160, 0}}));
    const uint16_t* tile = tiles->indices() + 2 * 6;  // tile (1, 0)
    EXPECT_EQ(std::vector<uint16_t>(tile, tile + 6), (std::vector<uint16_t>{8, 9, 10, 9, 10, 11}));
}

TEST_F(CCGridLayoutTest, FlippedTexturesCountRowsFromTheContentTop) {
    ASSERT_TRUE(startLandscape(1));
    CCGrid3D* mesh = CCGrid3D::gridWithSize(ccg(2, 2));
    CCTiledGrid3D* tiles = CCTiledGrid3D::gridWithSize(ccg(2, 2));
    ASSERT_TRUE(mesh && tiles);
    struct Case { bool flipped; float bottom, top; };
    // Flipping swaps the bottom coordinate, 0, with the top, 320 / 512. The middle row at 160 /
    // 512 stays put, because 320/512 - 160/512 = 160/512.
    for (const Case& c : {Case{false, 0, 320.0f / 512}, Case{true, 320.0f / 512, 0}}) {
        mesh->setIsTextureFlipped(c.flipped);
        tiles->setIsTextureFlipped(c.flipped);
        EXPECT_FLOAT_EQ(mesh->texCoordinates()[0].y, c.bottom) << c.flipped;  // vertex (0, 0)
        EXPECT_FLOAT_EQ(mesh->texCoordinates()[2].y, c.top) << c.flipped;     // vertex (0, 2)
        EXPECT_FLOAT_EQ(tiles->texCoordinates()[1 * 4 + 0].y, 160.0f / 512) << c.flipped;  // tile (0, 1)
        EXPECT_FLOAT_EQ(tiles->texCoordinates()[1 * 4 + 2].y, c.top) << c.flipped;
    }
}

TEST_F(CCGridLayoutTest, SwitchingOffRestoresTheDirectorsProjectionEvenUndrawn) {
    ASSERT_TRUE(startLandscape(1));
    const std::array<float, 16> ortho = projectionMatrix();
    CCGrid3D* drawn = CCGrid3D::gridWithSize(ccg(2, 2));
    CCTiledGrid3D* undrawn = CCTiledGrid3D::gridWithSize(ccg(2, 2));
    ASSERT_TRUE(drawn && undrawn);
    drawn->setActive(true);
    // set3DProjection replaces the director's projection, which deactivating the grid must
    // restore.
    drawn->set3DProjection();
    EXPECT_NE(projectionMatrix(), ortho);
    drawn->setActive(false);
    EXPECT_EQ(projectionMatrix(), ortho);

    // The projection is reset to identity by hand, so the check below shows that deactivating a
    // grid that was never drawn still puts the director's projection back.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    undrawn->setActive(false);
    EXPECT_EQ(projectionMatrix(), ortho);
}

TEST_F(CCGridLayoutTest, ReuseCountOneKeepsTheShapeOnceThenNothing) {
    ASSERT_TRUE(startLandscape(1));
    CCGrid3D* mesh = CCGrid3D::gridWithSize(ccg(3, 3));
    CCTiledGrid3D* tiles = CCTiledGrid3D::gridWithSize(ccg(3, 3));
    ASSERT_TRUE(mesh && tiles);
    const ccVertex3F first{1, 1, 1}, second{2, 2, 2};
    // With a count of 1, the first reuse copies the current shape into the originals and drops the
    // count to 0; the second reuse, at count 0, leaves the originals as they are.
    mesh->setReuseGrid(1);
    tiles->setReuseGrid(1);
    mesh->setVertex(ccg(1, 1), first);
    tiles->setTile(ccg(1, 1), ccQuad3{first, first, first, first});
    mesh->reuse();
    tiles->reuse();
    EXPECT_TRUE(sameVertex(mesh->originalVertex(ccg(1, 1)), first));
    EXPECT_TRUE(sameVertex(tiles->originalTile(ccg(1, 1)).tr, first));
    EXPECT_EQ(mesh->reuseGrid(), 0);
    EXPECT_EQ(tiles->reuseGrid(), 0);
    mesh->setVertex(ccg(1, 1), second);
    tiles->setTile(ccg(1, 1), ccQuad3{second, second, second, second});
    mesh->reuse();
    tiles->reuse();
    EXPECT_TRUE(sameVertex(mesh->originalVertex(ccg(1, 1)), first));
    EXPECT_TRUE(sameVertex(tiles->originalTile(ccg(1, 1)).tr, first));
    EXPECT_EQ(mesh->reuseGrid(), 0);
}

TEST_F(CCGridLayoutTest, SizesWithoutCellsOrBeyondShortIndicesGiveNoGrid) {
    ASSERT_TRUE(startLandscape(1));
    // (0, 3) and (3, -1) have no cells. A 255 x 256 mesh has 256 * 257 = 65792 vertices, more than
    // 16-bit indices allow, while 128 x 129 needs only 129 * 130 = 16770. Tiles need four vertices
    // each, so 128 * 129 * 4 = 66048 is already too many. Every size leaves at least one log line.
    for (ccGridSize size : {ccg(0, 3), ccg(3, -1), ccg(255, 256), ccg(128, 129)}) {
        platform::LogCapture log;
        EXPECT_EQ(CCGrid3D::gridWithSize(size) == nullptr, size.x < 1 || size.y < 1 || size.x == 255)
            << size.x << "x" << size.y;
        EXPECT_EQ(CCTiledGrid3D::gridWithSize(size), nullptr) << size.x << "x" << size.y;
        EXPECT_FALSE(log.lines.empty());
    }
}

TEST_F(CCGridLayoutTest, BaseGridOperationsAreAbstract) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The base grid can be built, but each drawing and layout operation dies with the same
    // message.
    CCGridBase* base = new CCGridBase();
    EXPECT_DEATH(base->blit(), "GridBase: Abstract class needs implementation");
    EXPECT_DEATH(base->reuse(), "GridBase: Abstract class needs implementation");
    EXPECT_DEATH(base->calculateVertexPoints(), "GridBase: Abstract class needs implementation");
    base->release();
}

}  // namespace
}  // namespace glimward::test
