/*
 * Gives level code a floating-point draw from the platform generator.
 */
#include "LevelRandom.h"

#include "platform/Random.h"

double levelRandomUnit() { return static_cast<double>(platform::random()) / 2147483648.0; }
