/*
 * Returns one function-local static, built on the first call and destroyed at program exit.
 */
#include "CCScriptEngineManager.h"

namespace engine {

CCScriptEngineManager* CCScriptEngineManager::sharedManager() {
    static CCScriptEngineManager manager;
    return &manager;
}

}  // namespace engine
