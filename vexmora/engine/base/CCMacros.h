/*
 * Statement-like macros wrapped in do/while(0), so each one behaves as a single statement after an
 * if. Their argument p is evaluated more than once, so pass a plain variable, not an expression
 * with side effects.
 */
#pragma once
// Small helpers shared by all engine code: reference-count shorthands and the fatal assertion.
#include "CCLog.h"

#include <cstdlib>

// Programming errors only: logs the fixed message, then stops the program.
#define CCAssert(cond, msg)                                      \
    do {                                                         \
        if (!(cond)) {                                           \
            engine::CCLog("Assert failed: %s", (msg));           \
            std::abort();                                        \
        }                                                        \
    } while (0)

// A NULL pointer is skipped, with no call made.
#define CC_SAFE_RETAIN(p) \
    do {                  \
        if (p) {          \
            (p)->retain();\
        }                 \
    } while (0)

#define CC_SAFE_RELEASE(p) \
    do {                   \
        if (p) {           \
            (p)->release();\
        }                  \
    } while (0)

// The pointer is set to NULL only when it was non-NULL; a NULL pointer stays NULL anyway.
#define CC_SAFE_RELEASE_NULL(p) \
    do {                        \
        if (p) {                \
            (p)->release();     \
            (p) = nullptr;      \
        }                       \
    } while (0)

// No NULL check is needed, because delete on NULL does nothing.
#define CC_SAFE_DELETE(p) \
    do {                  \
        delete (p);       \
        (p) = nullptr;    \
    } while (0)

#define CC_SAFE_DELETE_ARRAY(p) \
    do {                        \
        delete[] (p);           \
        (p) = nullptr;          \
    } while (0)

// A bare break: it only makes sense inside a loop or switch.
#define CC_BREAK_IF(cond) \
    if (cond) break
