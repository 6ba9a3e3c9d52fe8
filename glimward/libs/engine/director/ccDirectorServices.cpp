/*
 * Stores one unowned director-services pointer; the getter returns null until a setter call.
 */
#include "director/ccDirectorServices.h"

namespace glimward {

namespace {
const ccDirectorServices* services_ = nullptr;
}

void ccSetDirectorServices(const ccDirectorServices* services) { services_ = services; }

const ccDirectorServices* ccGetDirectorServices() { return services_; }

}  // namespace glimward
