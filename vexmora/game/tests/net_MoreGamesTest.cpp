// The daily more-games check against a server on 127.0.0.1: one request per new day and none
// offline, the replies that refresh the list or leave it, pictures fetched into Library, and an
// address where no server answers.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "TestPictures.h"
#include "CCEngineServices.h"
#include "CCHttpClient.h"
#include "CCScheduler.h"
#include "platform/tests/LocalHttpServer.h"
#include "MainQueue.h"
#include "MoreGamesManager.h"
#include "PlatformBridge.h"
#include "PlistDictionary.h"
#include "PromoDownloader.h"
#include "SaveTestFixture.h"

namespace {}  // namespace

class MoreGamesCheckTest : public SaveTestFixture {
protected:
    void SetUp() override {
        SaveTestFixture::SetUp();
        MoreGamesManager::purgeSharedState();
        setenv("VEXMORA_SERVER_HOST", server.url().c_str(), 1);
        setNetworkCheck([this] { return online; });
        MoreGamesManager::setTodayForTesting(14, 11);
    }
    void TearDown() override {
        runUntil([] { return PromoDownloader::shared().pendingCount() == 0; });
        MoreGamesManager::setTodayForTesting(0, 0);
        MoreGamesManager::purgeSharedState();
        setNetworkCheck(nullptr);
        unsetenv("VEXMORA_SERVER_HOST");
        engine::CCEngineServices::purge();
        SaveTestFixture::TearDown();
    }

    // Frames as the game runs them (scheduler and main queue) until the condition holds; the cap is
    // for a loaded machine, as the local server answers at once.
    bool runUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine::CCEngineServices::sharedScheduler()->update(1.0f / 60);
            MainQueue::sharedQueue()->drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    std::size_t requestsFor(const std::string& wanted) {
        std::size_t n = 0;
        for (const std::string& path : server.paths()) n += path == wanted;
        return n;
    }
    std::size_t checkRequests() { return requestsFor("/checkMoreGames.php"); }
    // Sends a request through the game's HTTP client and waits until the server has it: the client
    // sends one request at a time, in order, so whatever the game asked before has arrived by then.
    bool everythingSentHasArrived() {
        const std::size_t markers = requestsFor("/marker");
        auto* request = new engine::CCHttpRequest();
        request->setRequestType(engine::CCHttpRequest::kHttpGet);
        request->setUrl((server.url() + "/marker").c_str());
        engine::CCHttpClient::getInstance()->send(request);
        request->release();
        return runUntil([&] { return requestsFor("/marker") > markers; });
    }

    bool online = true;
    LocalHttpServer::Answer reply{200, "qz_plim"};
    LocalHttpServer server{[this](const std::string& path) -> LocalHttpServer::Answer {
        if (path == "/checkMoreGames.php") return reply;
        if (path == "/promo/promo_ab.png") return {200, tinyPng()};
        return {404, "missing"};
    }};
};

TEST_F(MoreGamesCheckTest, OneRequestPerNewDayAndNoneOffline) {
    MoreGamesManager* manager = MoreGamesManager::sharedState();
    struct Step {
        bool online;
        int day, month;
        std::size_t requests;
        int lastDay;
    };
    const Step steps[] = {
        {true, 14, 11, 1, 14},   // first start: asks
        {true, 14, 11, 1, 14},   // same day: no request
        {false, 15, 11, 1, 14},  // offline on a new day: nothing, the date stays
        {true, 15, 11, 2, 15},   // online again: asks
        {true, 15, 0, 3, 15},    // same day of another month: asks
    };
    std::size_t asked = 0;
    for (const Step& step : steps) {
        online = step.online;
        MoreGamesManager::setTodayForTesting(step.day, step.month);
        logged.clear();
        manager->checkMoreGames();
        ASSERT_TRUE(runUntil([&] { return checkRequests() == step.requests; })) << step.day;
        if (step.requests == asked) ASSERT_TRUE(everythingSentHasArrived()) << step.day;
        if (step.requests > asked) ASSERT_TRUE(runUntil([&] { return loggedContaining("File "); })) << step.day;
        asked = step.requests;
        EXPECT_EQ(checkRequests(), step.requests) << step.day << "/" << step.month;
        EXPECT_EQ(manager->getLastDay(), step.lastDay) << step.day << "/" << step.month;
    }
}

TEST_F(MoreGamesCheckTest, FailedEmptyOrGarbageRepliesKeepTheListAndAskAgainNextStart) {
    struct Case {
        int status;
        std::string body;
        bool failed;
        const char* list;
    };
    const Case cases[] = {
        {404, "qz_ab", true, "qz_plim"},
        {500, "", true, "qz_plim"},
        {200, "", true, "qz_plim"},
        {200, "<html><body>Error 42</body></html>", true, "qz_plim"},
        {200, std::string(5000, 'a'), true, "qz_plim"},  // too long to be a list
        {200, "vx_qz_plim_ab", false, "vx_qz_plim_ab"},
    };
    for (const Case& c : cases) {
        MoreGamesManager::purgeSharedState();
        reply = {c.status, c.body};
        logged.clear();
        const std::size_t before = checkRequests();
        MoreGamesManager::sharedState()->checkMoreGames();
        ASSERT_TRUE(runUntil([&] { return loggedContaining("check failed") || loggedContaining("File "); }))
            << c.status << " " << c.body.substr(0, 20);
        EXPECT_EQ(checkRequests(), before + 1);
        MoreGamesManager* manager = MoreGamesManager::sharedState();
        EXPECT_EQ(manager->getLastDay(), c.failed ? -1 : 14) << c.status << " " << c.body.substr(0, 20);
        EXPECT_EQ(manager->getMoreGamesString(), c.list) << c.status;
    }
}

TEST_F(MoreGamesCheckTest, MissingPicturesAreFetchedIntoLibraryAndRaiseTheFlag) {
    reply = {200, "qz_ab_../x_plim"};
    MoreGamesManager* manager = MoreGamesManager::sharedState();
    manager->checkMoreGames();
    ASSERT_TRUE(runUntil([&] { return loggedContaining("Downloaded ab"); }));
    ASSERT_TRUE(runUntil([] { return PromoDownloader::shared().pendingCount() == 0; }));
    EXPECT_TRUE(std::filesystem::exists(library() + "/promo_ab.png"));
    EXPECT_FALSE(std::filesystem::exists(library() + "/promo_qz.png"));  // the server has no such picture
    EXPECT_TRUE(manager->getHasNewGames());
    EXPECT_EQ(manager->getMoreGamesString(), "qz_ab_plim");
    EXPECT_TRUE(loggedContaining("skipped the code \"../x\""));
    for (const std::string& path : server.paths()) EXPECT_EQ(path.find(".."), std::string::npos) << path;
    engine::CCArray* games = manager->getMoreGames();
    ASSERT_EQ(games->count(), 1u);
}

TEST_F(MoreGamesCheckTest, NoServerIsOnePlainLineADayWhileEveryStartAsksAgain) {
    const RefusingAddress nobody;
    const std::string host = nobody.url();
    setenv("VEXMORA_SERVER_HOST", host.c_str(), 1);

    struct Start {
        int day, month;
        bool said;
    };
    // Each start loads what the one before saved, as the game manager's save file carries it.
    PlistDictionary saved;
    for (const Start& start : {Start{14, 11, true}, {14, 11, false}, {14, 11, false}, {15, 11, true}, {15, 0, true}}) {
        MoreGamesManager::purgeSharedState();
        MoreGamesManager* manager = MoreGamesManager::sharedState();
        manager->loadFromDictionary(&saved);
        MoreGamesManager::setTodayForTesting(start.day, start.month);
        logged.clear();
        manager->checkMoreGames();
        ASSERT_NE(manager->getLastDay(), -1) << "the request went out";
        ASSERT_TRUE(runUntil([&] { return manager->getLastDay() == -1; })) << "the next start asks again";
        std::vector<std::string> lines;
        for (const std::string& line : logged)
            if (line.find("More games") != std::string::npos) lines.push_back(line);
        const std::string trace = std::to_string(start.day) + "/" + std::to_string(start.month);
        if (start.said) {
            ASSERT_EQ(lines.size(), 1u) << trace;
            EXPECT_NE(lines[0].find("no server answered at " + host), std::string::npos) << lines[0];
        } else {
            EXPECT_TRUE(lines.empty()) << trace << ": " << lines.front();
        }
        EXPECT_EQ(manager->getMoreGamesString(), "qz_plim") << trace;
        manager->saveToDictionary(&saved);
    }
}
