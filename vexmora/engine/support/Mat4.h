#pragma once
// 4x4 matrices and 3-vectors for the engine's own matrix stacks (GL ES 2.0 has none).
// Every function writes its output and returns it, so calls can be chained.

namespace engine {

// Column-major, as GL expects: element 4 * column + row; translation in 12, 13, 14.
struct Mat4 {
    float mat[16];
};

struct Vec3 {
    float x, y, z;
};

float squareFloat(float v);
// Uses the single-precision constant 0.017453, so 180 degrees is 3.14154, not pi.
float degreesToRadians(float degrees);

Mat4* mat4Identity(Mat4* out);
Mat4* mat4Assign(Mat4* out, const Mat4* in);
// out = m1 x m2 (m2 applied first to a vector); out may alias either operand.
Mat4* mat4Multiply(Mat4* out, const Mat4* m1, const Mat4* m2);
Mat4* mat4Translation(Mat4* out, float x, float y, float z);
// Returns null and leaves out untouched when the frustum is degenerate.
Mat4* mat4Perspective(Mat4* out, float fovY, float aspect, float zNear, float zFar);
Mat4* mat4Orthographic(Mat4* out, float left, float right, float bottom, float top,
                       float nearVal, float farVal);
Mat4* mat4LookAt(Mat4* out, const Vec3* eye, const Vec3* centre, const Vec3* up);

Vec3* vec3Fill(Vec3* out, float x, float y, float z);
Vec3* vec3Assign(Vec3* out, const Vec3* in);
float vec3Length(const Vec3* v);
// A zero-length vector normalises to (0, 0, 0) rather than to NaNs.
Vec3* vec3Normalize(Vec3* out, const Vec3* in);
Vec3* vec3Cross(Vec3* out, const Vec3* a, const Vec3* b);
Vec3* vec3Subtract(Vec3* out, const Vec3* a, const Vec3* b);

}  // namespace engine
