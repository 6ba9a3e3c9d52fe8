/*
 * Tests the shared user-default store against a Documents folder of its own for each process. The
 * suite points the writable path there once; each test purges the shared store and recreates the
 * folder empty. Each test then drives sharedUserDefault, flush and purgeSharedUserDefault and
 * reads UserDefault.xml on disk. The cases cover the first request, saving on flush and on purge,
 * a truncated file, a FIFO in the file's place, and a folder that cannot be created.
 */
#include "CCFileUtils.h"
#include "CCUserDefault.h"
#include "FileTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

using namespace engine;
using testsupport::LogCapture;
using testsupport::readAll;

namespace {

// The store fixes its path once per process, so every test shares one Documents folder and
// starts with it empty.
class UserDefaultTest : public ::testing::Test {
protected:
    // A function-local static computes the path, process id included, once, so the suite setup,
    // every test and the suite teardown agree on it; the pid keeps parallel runs apart.
    static std::string documents() {
        static const std::string path = std::string(TEST_BINARY_DIR) + "/userdefault-" + std::to_string(::getpid());
        return path;
    }
    static void SetUpTestSuite() {
        std::filesystem::create_directories(documents());
        CCFileUtils::setWritablePath(documents());
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(documents()); }
    // The store is purged before the folder is wiped, so anything a purge writes lands first and
    // is then removed.
    void SetUp() override {
        CCUserDefault::purgeSharedUserDefault();
        std::filesystem::remove_all(documents());
        std::filesystem::create_directories(documents());
    }
    void TearDown() override { CCUserDefault::purgeSharedUserDefault(); }

    std::string file() const { return documents() + "/UserDefault.xml"; }
};

TEST_F(UserDefaultTest, PurgeWithoutStoreWritesNothing) {
    CCUserDefault::purgeSharedUserDefault();
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(UserDefaultTest, FirstRequestCreatesFileWithEmptyRoot) {
    ASSERT_NE(CCUserDefault::sharedUserDefault(), nullptr);
    EXPECT_EQ(CCUserDefault::getXMLFilePath(), file());
    const std::string text = readAll(file());
    EXPECT_NE(text.find("<?xml version=\"1.0\""), std::string::npos) << text;
    EXPECT_NE(text.find("<userDefaultRoot/>"), std::string::npos) << text;
    EXPECT_EQ(CCUserDefault::sharedUserDefault(), CCUserDefault::sharedUserDefault());
}

// The file is deleted after loading, so what flush and purge write back can only come from the
// document the store holds in memory.
TEST_F(UserDefaultTest, FlushAndPurgeSaveTheLoadedDocument) {
    std::filesystem::remove(file());
    {
        std::ofstream(file()) << "<?xml version=\"1.0\"?>\n<userDefaultRoot><volume>3</volume></userDefaultRoot>\n";
    }
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    ASSERT_NE(store, nullptr);
    std::filesystem::remove(file());
    store->flush();
    EXPECT_NE(readAll(file()).find("<volume>3</volume>"), std::string::npos);
    std::filesystem::remove(file());
    CCUserDefault::purgeSharedUserDefault();
    EXPECT_NE(readAll(file()).find("<volume>3</volume>"), std::string::npos) << "teardown flushes";
}

TEST_F(UserDefaultTest, DamagedFileIsReadAsFarAsItGoes) {
    std::ofstream(file()) << "<?xml version=\"1.0\"?>\n<userDefaultRoot><volume>3</vol";
    LogCapture log;
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(log.contains("damaged"));
    store->flush();
    EXPECT_NE(readAll(file()).find("userDefaultRoot"), std::string::npos);
}

// The test expects both calls to return within a second and the non-regular file to be logged,
// rather than open waiting for a writer.
TEST_F(UserDefaultTest, FifoInPlaceOfTheStoreIsNeverWaitedOn) {
    ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
    LogCapture log;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_NE(CCUserDefault::sharedUserDefault(), nullptr);
    CCUserDefault::purgeSharedUserDefault();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 1.0);
    EXPECT_TRUE(log.contains("it is not a regular file")) << log.all();
}

// A regular file sitting at the Documents path means the store file cannot be created; the test
// expects a null store and a log line.
TEST_F(UserDefaultTest, UncreatableFileGivesNoStore) {
    std::filesystem::remove_all(documents());
    std::ofstream(documents()) << "a file where the folder should be";
    LogCapture log;
    EXPECT_EQ(CCUserDefault::sharedUserDefault(), nullptr);
    EXPECT_TRUE(log.contains("Cannot create"));
    std::filesystem::remove(documents());
}

}  // namespace
