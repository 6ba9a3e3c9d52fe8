#pragma once
// Shared by the save and bridge tests: an autorelease pool, a fresh home folder per test (so
// Documents and Library start empty) and the lines logged during the test.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CCAutoreleasePool.h"
#include "PlatformBridge.h"
#include "platform/LogCapture.h"

class SaveTestFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::CCPoolManager::sharedPoolManager()->push();
        std::string pattern = std::string(TEST_BINARY_DIR) + "/home-XXXXXX";
        home = mkdtemp(&pattern[0]) ? pattern : std::string();
        ASSERT_FALSE(home.empty());
        setenv("VEXMORA_HOME", home.c_str(), 1);
        setenv("VEXMORA_BUNDLE", (home + "/bundle").c_str(), 1);
        unsetenv("VEXMORA_SAVE_KEY");
    }
    void TearDown() override {
        finishSaveWrites();
        unsetenv("VEXMORA_SAVE_KEY");
        engine::CCPoolManager::purgePoolManager();
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }

    // Saves still on their way are written, and their outcome logged, first.
    bool loggedContaining(const std::string& text) const {
        finishSaveWrites();
        for (const std::string& line : logged)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    std::string documents() const { return home + "/Documents"; }
    std::string library() const { return home + "/Library"; }

    std::string home;
    platform::LogCapture log;
    std::vector<std::string>& logged = log.lines;
};
