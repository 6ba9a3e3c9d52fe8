#pragma once
// What nodes and actions ask of the director: the window size and the conversions between the
// view's and GL's coordinates. The director installs them; until then there is no window
// (size zero) and conversions give (0, 0).
#include "base/CGGeometry.h"

namespace glimward {

struct ccDirectorServices {
    CGSize (*winSize)();
    CGPoint (*convertToUI)(CGPoint glPoint);
    CGPoint (*convertToGL)(CGPoint uiPoint);
};

// Null removes them. The services are not copied: they must outlive their use.
void ccSetDirectorServices(const ccDirectorServices* services);
const ccDirectorServices* ccGetDirectorServices();

}  // namespace glimward
