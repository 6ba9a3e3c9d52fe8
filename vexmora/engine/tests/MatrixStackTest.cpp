/*
 * Tests the global matrix stacks and the Mat4 and Vec3 helpers. The fixture frees every stack
 * before and after each test, so each starts uninitialised. Stack tests select a mode, push, pop,
 * translate and multiply, then read the top back to check identity defaults, growth, ignored
 * unknown modes and pop underflow. The Mat4 tests check multiply order and aliasing, the
 * perspective and orthographic layouts, lookAt and the vector helpers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CCMatrixStack.h"
#include "Mat4.h"

using namespace engine;

namespace {

Mat4 identity() {
    Mat4 m;
    return *mat4Identity(&m);
}

void expectMatNear(const Mat4& a, const Mat4& b) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a.mat[i], b.mat[i], 1e-5f) << "element " << i;
}

// Each test starts from a fresh, uninitialised set of stacks.
class MatrixStackTest : public ::testing::Test {
protected:
    void SetUp() override { matrixStackFreeAll(); }
    void TearDown() override { matrixStackFreeAll(); }
};

}  // namespace

TEST_F(MatrixStackTest, FirstGetAnswersIdentityOnEveryStack) {
    // out starts as a translation, so a Get that left it untouched would fail; a stack never used
    // before must read as identity.
    for (unsigned mode : {kMatrixModeModelView, kMatrixModeProjection, kMatrixModeTexture}) {
        Mat4 out;
        mat4Translation(&out, 9, 9, 9);
        matrixStackGet(mode, &out);
        expectMatNear(out, identity());
    }
}

TEST_F(MatrixStackTest, GrowsPastThirtyAndKeepsEveryMatrix) {
    matrixStackMode(kMatrixModeModelView);
    // 29 pushes on top of the initial identity fill the 30 slots, each one translated a step further.
    for (int i = 1; i <= 29; ++i) {
        matrixStackPush();
        matrixStackTranslate(1, 0, 0);
    }
    EXPECT_EQ(matrixStackDepth(kMatrixModeModelView), 30);
    // Filling the thirtieth slot already grows capacity by 50, to 80.
    EXPECT_EQ(matrixStackCapacity(kMatrixModeModelView), 80);

    // Each pop lowers the top's x translation, mat[12], by one, from 29 to 0. The last entry is
    // not popped and is left as the base.
    for (int expected = 29; expected >= 0; --expected) {
        Mat4 top;
        matrixStackGet(kMatrixModeModelView, &top);
        EXPECT_FLOAT_EQ(top.mat[12], static_cast<float>(expected));
        if (expected > 0)
            matrixStackPop();
    }
    EXPECT_EQ(matrixStackDepth(kMatrixModeModelView), 1);

    // 80, then 130: the stack keeps growing in steps of 50.
    for (int i = 0; i < 80; ++i)
        matrixStackPush();
    // Depth reaches 81, one past 80, so capacity grows to 130.
    EXPECT_EQ(matrixStackCapacity(kMatrixModeModelView), 130);
}

TEST_F(MatrixStackTest, UnknownModeChangesNothing) {
    matrixStackMode(kMatrixModeProjection);
    // The unknown mode is ignored, so the translate still lands on the projection stack, and a Get
    // with that mode leaves out as it was.
    matrixStackMode(0x1234);
    matrixStackTranslate(5, 0, 0);
    Mat4 projection, modelView;
    matrixStackGet(kMatrixModeProjection, &projection);
    matrixStackGet(kMatrixModeModelView, &modelView);
    EXPECT_FLOAT_EQ(projection.mat[12], 5.0f);
    EXPECT_FLOAT_EQ(modelView.mat[12], 0.0f);

    Mat4 out;
    mat4Translation(&out, 7, 0, 0);
    matrixStackGet(0x1234, &out);
    EXPECT_FLOAT_EQ(out.mat[12], 7.0f);
}

TEST_F(MatrixStackTest, PopBeyondPushesKeepsTheBaseMatrix) {
    matrixStackLoadIdentity();
    matrixStackTranslate(3, 0, 0);
    // With only the base entry left, pops do nothing, so the translation on it survives both.
    matrixStackPop();
    matrixStackPop();
    EXPECT_EQ(matrixStackDepth(kMatrixModeModelView), 1);
    Mat4 top;
    matrixStackGet(kMatrixModeModelView, &top);
    EXPECT_FLOAT_EQ(top.mat[12], 3.0f);
}

TEST_F(MatrixStackTest, PushCopiesAndPopRestores) {
    matrixStackPush();
    matrixStackTranslate(2, 3, 4);
    Mat4 m;
    mat4Translation(&m, 1, 0, 0);
    // The pushed copy gets translate (2,3,4), then a multiply by translate (1,0,0) adds one to x,
    // giving (3,3,4); the pop restores identity.
    matrixStackMultiply(&m);
    Mat4 top;
    matrixStackGet(kMatrixModeModelView, &top);
    EXPECT_FLOAT_EQ(top.mat[12], 3.0f);
    EXPECT_FLOAT_EQ(top.mat[13], 3.0f);
    EXPECT_FLOAT_EQ(top.mat[14], 4.0f);
    matrixStackPop();
    matrixStackGet(kMatrixModeModelView, &top);
    expectMatNear(top, identity());
}

TEST(Mat4Test, MultiplyMayWriteIntoAnOperand) {
    Mat4 m = identity(), t;
    mat4Translation(&t, 1, 2, 3);
    // The output may alias the left operand, and identity times t must still be t.
    mat4Multiply(&m, &m, &t);
    expectMatNear(m, t);

    // Column-major order: the right-hand matrix is applied first.
    Mat4 scale = identity();
    scale.mat[0] = 2;
    Mat4 ts, st;
    // In t*scale the scale applies first and leaves t's x offset at 1, while in scale*t the offset
    // is scaled to 2.
    mat4Multiply(&ts, &t, &scale);
    mat4Multiply(&st, &scale, &t);
    EXPECT_FLOAT_EQ(ts.mat[12], 1.0f);
    EXPECT_FLOAT_EQ(st.mat[12], 2.0f);
}

TEST(Mat4Test, PerspectiveRefusesDegenerateFrustums) {
    struct Case { float fov, aspect, zNear, zFar; bool ok; };
    for (const Case& c : {Case{60, 1.5f, 0.5f, 1500, true}, {60, 1.5f, 10, 10, false},
                          {60, 0, 0.5f, 1500, false}, {0, 1.5f, 0.5f, 1500, false}}) {
        Mat4 out;
        mat4Translation(&out, 4, 4, 4);
        // Equal near and far, a zero aspect or a zero field of view return null and leave out
        // untouched.
        Mat4* answer = mat4Perspective(&out, c.fov, c.aspect, c.zNear, c.zFar);
        EXPECT_EQ(answer != nullptr, c.ok) << "fov=" << c.fov << " aspect=" << c.aspect;
        if (!c.ok)
            EXPECT_FLOAT_EQ(out.mat[12], 4.0f);
    }
    Mat4 p;
    // For fov 60, aspect 2, near 1 and far 3: mat[5] = cot 30 degrees and mat[0] = that over 2.
    // mat[10] = (far+near)/(near-far) = -2, and mat[14] = 2*far*near/(near-far) = -3. mat[11] = -1
    // with mat[15] = 0 gives w = -z.
    mat4Perspective(&p, 60, 2, 1, 3);
    const float cot = 1.0f / std::tan(degreesToRadians(30));
    EXPECT_NEAR(p.mat[0], cot / 2, 1e-5f);
    EXPECT_NEAR(p.mat[5], cot, 1e-5f);
    EXPECT_FLOAT_EQ(p.mat[10], -2.0f);
    EXPECT_FLOAT_EQ(p.mat[11], -1.0f);
    EXPECT_FLOAT_EQ(p.mat[14], -3.0f);
    EXPECT_FLOAT_EQ(p.mat[15], 0.0f);
}

TEST(Mat4Test, OrthographicMapsTheWindowToClipSpace) {
    Mat4 o;
    // x maps through mat[0] = 2/320 and mat[12] = -1, so 0, 320 and 160 go to -1, 1 and 0, and y
    // does the same over 480. mat[10] is -2/2048, and mat[14] is 0 because near and far are
    // symmetric.
    mat4Orthographic(&o, 0, 320, 0, 480, -1024, 1024);
    struct Case { float x, y, cx, cy; };
    for (const Case& c : {Case{0, 0, -1, -1}, {320, 480, 1, 1}, {160, 240, 0, 0}}) {
        EXPECT_NEAR(o.mat[0] * c.x + o.mat[12], c.cx, 1e-6f);
        EXPECT_NEAR(o.mat[5] * c.y + o.mat[13], c.cy, 1e-6f);
    }
    EXPECT_FLOAT_EQ(o.mat[10], -2.0f / 2048);
    EXPECT_FLOAT_EQ(o.mat[14], 0.0f);
}

TEST(Mat4Test, LookAtFromTheDefaultCameraIsIdentity) {
    Vec3 eye, centre, up;
    // An eye a tiny distance along +z, looking at the origin with y up, must give identity.
    vec3Fill(&eye, 0, 0, 1.1920929e-07f);
    vec3Fill(&centre, 0, 0, 0);
    vec3Fill(&up, 0, 1, 0);
    Mat4 m;
    mat4LookAt(&m, &eye, &centre, &up);
    expectMatNear(m, identity());

    // A camera 10 units up the z axis moves the scene 10 units away from it.
    vec3Fill(&eye, 0, 0, 10);
    mat4LookAt(&m, &eye, &centre, &up);
    // The scene is pushed 10 units down -z, so mat[14] = -10.
    EXPECT_FLOAT_EQ(m.mat[14], -10.0f);
}

TEST(Mat4Test, VectorHelpers) {
    Vec3 a, b, r;
    vec3Fill(&a, 1, 0, 0);
    vec3Fill(&b, 0, 1, 0);
    vec3Cross(&r, &a, &b);
    EXPECT_FLOAT_EQ(r.z, 1.0f);
    vec3Fill(&a, 3, 4, 0);
    EXPECT_FLOAT_EQ(vec3Length(&a), 5.0f);
    vec3Normalize(&r, &a);
    EXPECT_FLOAT_EQ(r.x, 0.6f);
    vec3Fill(&a, 0, 0, 0);
    // A zero vector normalizes to zero instead of dividing by zero.
    vec3Normalize(&r, &a);
    EXPECT_EQ(r.x, 0.0f);
    // The conversion uses the factor 0.017453, so 180 degrees gives 3.14154, slightly under pi.
    EXPECT_FLOAT_EQ(degreesToRadians(180), 180 * 0.017453f);
    EXPECT_NEAR(degreesToRadians(180), 3.14154f, 1e-5f);
}
