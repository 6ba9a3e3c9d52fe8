#pragma once
// The three matrix stacks (model-view, projection, texture) in the manner of the old GL
// matrix modes. GL thread only; no GL calls are made here.
#include "Mat4.h"

namespace engine {

// Mode values match the old GL enums so callers can keep using them.
constexpr unsigned kMatrixModeModelView = 0x1700;
constexpr unsigned kMatrixModeProjection = 0x1701;
constexpr unsigned kMatrixModeTexture = 0x1702;

struct MatrixStack {
    int capacity = 0;
    int itemCount = 0;
    Mat4* top = nullptr;
    Mat4* stack = nullptr;
};

// Per-stack operations. A stack starts with room for 30 and grows by 50 when full.
void matrixStackInitialize(MatrixStack* stack);
void matrixStackPushMatrix(MatrixStack* stack, const Mat4* matrix);
void matrixStackPopTop(MatrixStack* stack);
void matrixStackRelease(MatrixStack* stack);

// Operations on the current stack; all but pop initialise the stacks on first use.
void matrixStackLazyInitialize();
void matrixStackMode(unsigned mode);
void matrixStackPush();
// Never pops the last matrix of a stack, so the top stays valid after an unbalanced pop.
void matrixStackPop();
void matrixStackLoadIdentity();
void matrixStackMultiply(const Mat4* m);
void matrixStackTranslate(float x, float y, float z);
// Copies the top of the given mode's stack; an unknown mode leaves out unchanged.
void matrixStackGet(unsigned mode, Mat4* out);
void matrixStackFreeAll();

// Depth and capacity of a mode's stack, for checks; 0 for an unknown mode or before first use.
int matrixStackDepth(unsigned mode);
int matrixStackCapacity(unsigned mode);

}  // namespace engine
