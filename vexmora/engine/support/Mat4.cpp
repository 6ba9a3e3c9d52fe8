/*
 * Builds the projection, view and translation matrices used by the matrix stacks, and the vector
 * maths beneath them, writing each result into the caller's output and returning it. mat4LookAt
 * combines the vector helpers with mat4Translation and then mat4Multiply. The product is formed in
 * a local array, so the output may alias an operand. A degenerate perspective is reported by a
 * null return; the other functions have no failure result.
 */
#include "Mat4.h"

#include <cmath>
#include <cstring>

namespace engine {

float squareFloat(float v) {
    return v * v;
}

float degreesToRadians(float degrees) {
    return degrees * 0.017453f;
}

Mat4* mat4Identity(Mat4* out) {
    std::memset(out->mat, 0, sizeof(out->mat));
    out->mat[0] = out->mat[5] = out->mat[10] = out->mat[15] = 1.0f;
    return out;
}

Mat4* mat4Assign(Mat4* out, const Mat4* in) {
    if (out != in)
        std::memcpy(out->mat, in->mat, sizeof(out->mat));
    return out;
}

Mat4* mat4Multiply(Mat4* out, const Mat4* m1, const Mat4* m2) {
    const float* a = m1->mat;
    const float* b = m2->mat;
    // The product goes into this temporary and is copied out last, so out == m1 or out == m2 still
    // reads unchanged operands.
    float r[16];
    // Whole columns at a time: column c of the product is m1 times column c of m2.
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            r[4 * c + row] = a[row] * b[4 * c] + a[4 + row] * b[4 * c + 1] +
                             a[8 + row] * b[4 * c + 2] + a[12 + row] * b[4 * c + 3];
        }
    }
    std::memcpy(out->mat, r, sizeof(r));
    return out;
}

Mat4* mat4Translation(Mat4* out, float x, float y, float z) {
    mat4Identity(out);
    out->mat[12] = x;
    out->mat[13] = y;
    out->mat[14] = z;
    return out;
}

Mat4* mat4Perspective(Mat4* out, float fovY, float aspect, float zNear, float zFar) {
    const float r = degreesToRadians(fovY * 0.5f);
    const float s = static_cast<float>(std::sin(static_cast<double>(r)));
    const float deltaZ = zFar - zNear;
    // Checked before out is touched: fovY 0 makes s 0, and equal near and far make deltaZ 0.
    if (deltaZ == 0.0f || s == 0.0f || aspect == 0.0f)
        return nullptr;
    // Cotangent of half the field of view: fovY 90 gives r of about 0.785 and cot of about 1.
    const float cot = static_cast<float>(std::cos(static_cast<double>(r)) / s);
    mat4Identity(out);
    out->mat[0] = cot / aspect;
    out->mat[5] = cot;
    out->mat[10] = -(zFar + zNear) / deltaZ;
    out->mat[11] = -1.0f;
    out->mat[14] = -2.0f * zNear * zFar / deltaZ;
    out->mat[15] = 0.0f;
    return out;
}

Mat4* mat4Orthographic(Mat4* out, float left, float right, float bottom, float top,
                       float nearVal, float farVal) {
    mat4Identity(out);
    // Maps left..right to -1..1: left 0 and right 480 give mat[0] = 2/480 and mat[12] = -1, so x 0
    // lands on -1 and x 480 on 1.
    out->mat[0] = 2.0f / (right - left);
    out->mat[5] = 2.0f / (top - bottom);
    out->mat[10] = -2.0f / (farVal - nearVal);
    out->mat[12] = -(right + left) / (right - left);
    out->mat[13] = -(top + bottom) / (top - bottom);
    out->mat[14] = -(farVal + nearVal) / (farVal - nearVal);
    return out;
}

Mat4* mat4LookAt(Mat4* out, const Vec3* eye, const Vec3* centre, const Vec3* up) {
    Vec3 f, upN, s, u;
    vec3Subtract(&f, centre, eye);
    vec3Normalize(&f, &f);
    vec3Normalize(&upN, up);
    // The side vector is forward x up; then u = s x forward gives an up vector at right angles to
    // both.
    vec3Cross(&s, &f, &upN);
    vec3Normalize(&s, &s);
    vec3Cross(&u, &s, &f);

    mat4Identity(out);
    // The basis vectors fill rows, not columns, so this rotation is the transpose, and hence the
    // inverse, of the camera's orientation.
    out->mat[0] = s.x;
    out->mat[4] = s.y;
    out->mat[8] = s.z;
    out->mat[1] = u.x;
    out->mat[5] = u.y;
    out->mat[9] = u.z;
    out->mat[2] = -f.x;
    out->mat[6] = -f.y;
    out->mat[10] = -f.z;

    Mat4 translate;
    mat4Translation(&translate, -eye->x, -eye->y, -eye->z);
    // Rotation times translation by -eye, so the eye is moved to the origin before the rotation;
    // out aliases m1 here.
    return mat4Multiply(out, out, &translate);
}

Vec3* vec3Fill(Vec3* out, float x, float y, float z) {
    out->x = x;
    out->y = y;
    out->z = z;
    return out;
}

Vec3* vec3Assign(Vec3* out, const Vec3* in) {
    if (out != in)
        *out = *in;
    return out;
}

float vec3Length(const Vec3* v) {
    return std::sqrt(squareFloat(v->x) + squareFloat(v->y) + squareFloat(v->z));
}

Vec3* vec3Normalize(Vec3* out, const Vec3* in) {
    const float length = vec3Length(in);
    if (length == 0.0f)
        return vec3Fill(out, 0.0f, 0.0f, 0.0f);
    const float k = 1.0f / length;
    return vec3Fill(out, in->x * k, in->y * k, in->z * k);
}

Vec3* vec3Cross(Vec3* out, const Vec3* a, const Vec3* b) {
    const Vec3 r{a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x};
    *out = r;
    return out;
}

Vec3* vec3Subtract(Vec3* out, const Vec3* a, const Vec3* b) {
    return vec3Fill(out, a->x - b->x, a->y - b->y, a->z - b->z);
}

}  // namespace engine
