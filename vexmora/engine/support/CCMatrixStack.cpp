/*
 * Keeps three matrix stacks, one per matrix mode, and points currentStack at the stack picked by
 * matrixStackMode. Most entry points call matrixStackLazyInitialize first, which gives each stack
 * one identity matrix. Push copies the top, and pop never removes that base entry. Storage starts
 * at 30 matrices and grows by 50 at a time.
 */
#include "CCMatrixStack.h"

#include <cstring>

#include "platform/Log.h"

namespace engine {

namespace {

constexpr int kInitialCapacity = 30;
constexpr int kGrowth = 50;

MatrixStack modelViewStack;
MatrixStack projectionStack;
MatrixStack textureStack;
MatrixStack* currentStack = nullptr;
bool initialized = false;

// Unknown modes map to null, and callers then leave the state unchanged.
MatrixStack* stackForMode(unsigned mode) {
    switch (mode) {
        case kMatrixModeModelView: return &modelViewStack;
        case kMatrixModeProjection: return &projectionStack;
        case kMatrixModeTexture: return &textureStack;
        default: return nullptr;
    }
}

}  // namespace

void matrixStackInitialize(MatrixStack* stack) {
    stack->stack = new Mat4[kInitialCapacity];
    stack->capacity = kInitialCapacity;
    stack->itemCount = 0;
    stack->top = nullptr;
}

void matrixStackPushMatrix(MatrixStack* stack, const Mat4* matrix) {
    // Writes into the free slot; the grow step below ensures one is always there.
    mat4Assign(&stack->stack[stack->itemCount], matrix);
    stack->top = &stack->stack[stack->itemCount];
    stack->itemCount++;
    // For example, with capacity 30, the push that brings itemCount to 30 grows the storage to 80
    // before the next push needs slot 30.
    if (stack->itemCount >= stack->capacity) {
        // Grow before the next push needs the room; the old matrices move across.
        Mat4* grown = new Mat4[stack->capacity + kGrowth];
        std::memcpy(grown, stack->stack, sizeof(Mat4) * stack->capacity);
        delete[] stack->stack;
        stack->stack = grown;
        stack->capacity += kGrowth;
        // The top pointer is set again into the new storage, because the old block was freed.
        stack->top = &stack->stack[stack->itemCount - 1];
    }
}

void matrixStackPopTop(MatrixStack* stack) {
    if (stack->itemCount <= 0)
        return;
    stack->itemCount--;
    // An emptied stack has a null top.
    stack->top = stack->itemCount > 0 ? &stack->stack[stack->itemCount - 1] : nullptr;
}

void matrixStackRelease(MatrixStack* stack) {
    delete[] stack->stack;
    stack->stack = nullptr;
    stack->top = nullptr;
    stack->capacity = 0;
    stack->itemCount = 0;
}

void matrixStackLazyInitialize() {
    if (initialized)
        return;
    Mat4 identity;
    mat4Identity(&identity);
    // Each stack starts with one identity matrix, so top is never null after initialisation.
    for (MatrixStack* s : {&modelViewStack, &projectionStack, &textureStack}) {
        matrixStackInitialize(s);
        matrixStackPushMatrix(s, &identity);
    }
    currentStack = &modelViewStack;
    initialized = true;
}

void matrixStackMode(unsigned mode) {
    matrixStackLazyInitialize();
    if (MatrixStack* s = stackForMode(mode))
        currentStack = s;
}

void matrixStackPush() {
    matrixStackLazyInitialize();
    // Copy first: the push may reallocate the storage the top points into.
    const Mat4 top = *currentStack->top;
    matrixStackPushMatrix(currentStack, &top);
}

void matrixStackPop() {
    // The base matrix is never popped. A pop without a matching push is logged and ignored.
    if (!initialized || currentStack->itemCount <= 1) {
        platform::logLine("matrixStackPop: more pops than pushes; ignored");
        return;
    }
    matrixStackPopTop(currentStack);
}

void matrixStackLoadIdentity() {
    matrixStackLazyInitialize();
    // Replaces the current top in place, without pushing.
    mat4Identity(currentStack->top);
}

void matrixStackMultiply(const Mat4* m) {
    matrixStackLazyInitialize();
    // Post-multiplies the top in place by the given matrix.
    mat4Multiply(currentStack->top, currentStack->top, m);
}

void matrixStackTranslate(float x, float y, float z) {
    matrixStackLazyInitialize();
    Mat4 translation;
    mat4Translation(&translation, x, y, z);
    mat4Multiply(currentStack->top, currentStack->top, &translation);
}

void matrixStackGet(unsigned mode, Mat4* out) {
    matrixStackLazyInitialize();
    // Reads a stack by mode without changing the current stack; an unknown mode leaves out
    // untouched.
    if (MatrixStack* s = stackForMode(mode))
        mat4Assign(out, s->top);
}

// After freeing, the next call that initialises lazily builds all three stacks again.
void matrixStackFreeAll() {
    for (MatrixStack* s : {&modelViewStack, &projectionStack, &textureStack})
        matrixStackRelease(s);
    currentStack = nullptr;
    initialized = false;
}

int matrixStackDepth(unsigned mode) {
    // Reports 0 for an unknown mode. Neither this nor the capacity query initialises the stacks.
    const MatrixStack* s = stackForMode(mode);
    return s ? s->itemCount : 0;
}

int matrixStackCapacity(unsigned mode) {
    const MatrixStack* s = stackForMode(mode);
    return s ? s->capacity : 0;
}

}  // namespace engine
