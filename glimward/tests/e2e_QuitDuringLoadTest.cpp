// A quit (SIGTERM) while a big level loads ends the game before the loader has built the level, in a
// fixed-step run (whose frames wait for the loader) as in a real-time one: the loader stops at its
// next step rather than building the rest of the level, and the slot and the general save are still
// there and readable. The order is read from the game's log rather than from a clock (the level's
// last piece logs a line once the loader gets past the signs), so a loaded machine, which slows the
// quit and the load alike, is not taken for a quit that waits for the load.
#include "ScriptedPlayer.h"

#include <signal.h>

namespace glimward::e2e {
namespace {

// Logged when the level's last piece, a block locked to itself, is connected after every container
// has been built.
const char kLevelBuilt[] = "PlayLayer: locking object 77 to 77 would close a cycle";

// The short walk with a thousand free-floating signs of long text before its last piece: a small file
// (well within the level size cap) whose labels take some nine seconds to build on an idle machine in
// the sanitizer build, one sign at a time, against a fraction of a second for the quit.
void writeBigLevel(const fs::path& file, int signs) {
    platform::PlistValue level;
    ASSERT_TRUE(platform::Plist::readFile((fs::path(TEST_SOURCE_DIR) / "fixtures" / "LevelShortWalk.plist").string(),
                                          level));
    platform::PlistValue& texts = level.set("textContainer", platform::PlistValue::dict());
    std::string words;
    for (int i = 0; i < 20; ++i) words += "Stone and moss ";
    for (int i = 0; i < signs; ++i) {
        platform::PlistValue& sign = texts.set("sign" + std::to_string(i), platform::PlistValue::dict());
        sign.set("textString", platform::PlistValue::string(words));
        sign.set("freeFloating", platform::PlistValue::boolean(true));
        sign.set("order", platform::PlistValue::string(std::to_string(i)));
        sign.set("position", platform::PlistValue::string("{" + std::to_string(100 + (i % 100) * 150) + ", " +
                                                          std::to_string(200 + (i / 100) * 250) + "}"));
    }
    // Blocks are built after the signs; their locks are connected last.
    platform::PlistValue* blocks = level.find("blockContainer");
    ASSERT_TRUE(blocks && blocks->isDict());
    platform::PlistValue last = blocks->get("ground01");
    for (const char* key : {"p_uID", "ID", "lockedTo"}) last.set(key, platform::PlistValue::string("77"));
    blocks->set("lastPiece", std::move(last));
    level.set("levelSize", platform::PlistValue::string("{16000, 3000}"));
    ASSERT_TRUE(platform::Plist::writeFile(file.string(), level));
}

class QuitDuringLoadTest : public ScriptedPlayer {};

TEST_F(QuitDuringLoadTest, ASignalDuringALevelLoadEndsTheGameBeforeTheLevelIsBuiltWithTheSavesIntact) {
    const fs::path level = dir_ / "LevelBig.plist";
    writeBigLevel(level, 1000);
    useBundleWith({{"Level001.plist", level}});
    Script script;
    script.tap(360, kPlay).tap(450, kTopSlot).type(545, "Ab1").enter(560).tap(660, kLevelOne);
    const fs::path scriptFile = dir_ / "quit.txt";
    std::ofstream(scriptFile) << script.text();
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    setenv("GLIMWARD_BUNDLE", bundle_.c_str(), 1);
    for (const bool fixedStep : {true, false}) {
        const std::string name = fixedStep ? "fixedStep" : "realTime";
        SCOPED_TRACE(name);
        fs::remove_all(home());
        std::vector<std::string> args{GLIMWARD_BINARY, "--headless", "--seed", std::to_string(kSeed), "--home",
                                      home().string(), "--frames", "100000", "--input", scriptFile.string()};
        if (fixedStep) args.push_back("--fixed-step");
        const fs::path logFile = dir_ / (name + ".log");
        // Signalled half a second after the loader says it has begun: a fixed-step frame is then
        // waiting for it.
        double loadingAt = -1, signalledAt = -1;
        auto poll = [&](int pid, double seconds) {
            if (loadingAt < 0) {
                std::ifstream log(logFile);
                for (std::string line; std::getline(log, line);)
                    if (line.find("PlayLayer: loading Level001.plist") != std::string::npos) loadingAt = seconds;
            } else if (signalledAt < 0 && seconds > loadingAt + 0.5) {
                ::kill(pid, SIGTERM);
                signalledAt = seconds;
            }
        };
        const platform::ChildRun child = platform::runChild(args, logFile.string(), poll, maxSeconds_);
        std::ifstream in(logFile);
        std::stringstream text;
        text << in.rdbuf();
        const std::string log = text.str();
        EXPECT_EQ(log.find("Level001.plist loaded in"), std::string::npos) << "the level was played\n" << log;
        std::printf("%s: signalled at %.3f s, ended at %.3f s\n", name.c_str(), signalledAt, child.seconds);
        ASSERT_GE(signalledAt, 0) << "the level load was never reached\n" << log;
        EXPECT_EQ(child.status, 0) << log;
        EXPECT_EQ(log.find(kLevelBuilt), std::string::npos) << "the game waited for the level to be built\n" << log;
        EXPECT_EQ(slot(1).get("$top").getString("saveName"), "Ab1") << "the slot is kept";
        platform::PlistValue general;
        EXPECT_TRUE(platform::Plist::readFile((documents() / "GameManager.dat").string(), general));
    }
    unsetenv("GLIMWARD_BUNDLE");
}

}  // namespace
}  // namespace glimward::e2e
