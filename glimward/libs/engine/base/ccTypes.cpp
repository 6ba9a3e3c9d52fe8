#include "base/ccTypes.h"

namespace glimward {

float __ccContentScaleFactor = 1.0f;

}  // namespace glimward
