// The script-engine holder: made once, on first use, and holding no engine.
#include <gtest/gtest.h>

#include "CCScriptEngineManager.h"

namespace {

using engine::CCScriptEngineManager;

TEST(ScriptEngineManager, OneHolderWithoutAnEngine) {
    CCScriptEngineManager* holder = CCScriptEngineManager::sharedManager();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(CCScriptEngineManager::sharedManager(), holder);
    EXPECT_EQ(holder->getScriptEngine(), nullptr);
}

}  // namespace
