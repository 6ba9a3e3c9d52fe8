// Looking up an entry point of a library opened at run time.
#pragma once

#include <dlfcn.h>

namespace platform {

// Fills `entry` with the library's symbol `name`; false when the library lacks it.
template <typename F>
bool bindSymbol(void* library, const char* name, F& entry) {
    entry = reinterpret_cast<F>(dlsym(library, name));
    return entry != nullptr;
}

}  // namespace platform
