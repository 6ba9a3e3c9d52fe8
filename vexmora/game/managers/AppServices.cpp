#include "AppServices.h"

#include "CCApplication.h"

// Returns the shared application only when it implements these services.
AppServices* AppServices::get() { return dynamic_cast<AppServices*>(engine::CCApplication::sharedApplication()); }
