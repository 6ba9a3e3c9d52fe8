#pragma once
// Perspective and look-at in floats. An ES 1.1 context has no GLU, and the desktop GLU issues
// double-precision calls that ES 1.1 lacks, so the engine builds the matrices itself.
namespace glimward {

// Column-major 4 x 4 matrices, as glMultMatrixf takes them.
void ccPerspectiveMatrix(float out[16], float fovyDegrees, float aspect, float zNear, float zFar);
// The whole look-at view, translation to the eye included.
void ccLookAtMatrix(float out[16], float eyeX, float eyeY, float eyeZ, float centerX, float centerY,
                    float centerZ, float upX, float upY, float upZ);

// Multiplied into the current GL matrix with glMultMatrixf.
void gluPerspective(float fovyDegrees, float aspect, float zNear, float zFar);
void gluLookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ, float upX,
               float upY, float upZ);

}  // namespace glimward
