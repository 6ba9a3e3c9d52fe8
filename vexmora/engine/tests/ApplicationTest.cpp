// The application object: language from the locale, device kind, launching and link opening.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCApplication.h"
#include "platform/LogCapture.h"

namespace {

using namespace engine;

class TestApp : public CCApplication {
public:
    bool launchResult = false;
    int launches = 0;
    // Counts calls, so a test can tell a launch from a run refused earlier; returns launchResult,
    // which is false by default.
    bool applicationDidFinishLaunching() override {
        ++launches;
        return launchResult;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

TEST(Application, LanguageComesFromTheLocale) {
    struct Case {
        const char* locale;
        ccLanguageType language;
    };
    // The language code ends at '-', '_', '.', '@' or ':'; an unknown code such as pt, the C
    // locale and the empty locale all give English.
    for (const Case& c : {Case{"fr-CA", kLanguageFrench}, {"fr_CA.UTF-8", kLanguageFrench}, {"pt", kLanguageEnglish},
                          {"zh-Hans", kLanguageChinese}, {"de_DE@euro", kLanguageGerman}, {"ru:en", kLanguageRussian},
                          {"it", kLanguageItalian}, {"es_MX", kLanguageSpanish}, {"C", kLanguageEnglish},
                          {"", kLanguageEnglish}})
        EXPECT_EQ(CCApplication::languageFromLocale(c.locale), c.language) << c.locale;
}

TEST(Application, IsTheSingletonWhileItLives) {
    // No application exists before construction; the constructor registers the object and the
    // destructor clears it.
    EXPECT_EQ(CCApplication::sharedApplication(), nullptr);
    {
        TestApp app;
        EXPECT_EQ(CCApplication::sharedApplication(), &app);
    }
    EXPECT_EQ(CCApplication::sharedApplication(), nullptr);
}

TEST(Application, TargetPlatformFollowsTheDevice) {
    TestApp app;
    for (const char* name : {"phone", "phone-tall", "pad"}) {
        platform::LaunchOptions options;
        ASSERT_TRUE(platform::DeviceProfile::find(name, options.device));
        app.setLaunchOptions(options);
        // Only the pad profile maps to kTargetIpad; both phone profiles map to kTargetIphone.
        EXPECT_EQ(app.getTargetPlatform(), std::string(name) == "pad" ? kTargetIpad : kTargetIphone) << name;
    }
}

TEST(Application, ALaunchThatFailsStartsNoLoop) {
    TestApp app;
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.launches, 1);
}

TEST(Application, ABadCommandLineIsAUsageError) {
    TestApp app;
    const char* argv[] = {"game", "--frames", "many"};
    // The non-numeric frame count fails parsing before any launch, so launches stays 0.
    EXPECT_EQ(app.run(3, argv), platform::kUsageExitCode);
    EXPECT_EQ(app.launches, 0);
}

TEST(Application, OnlyPlainWebAndMailLinksAreOpened) {
    TestApp app;
    platform::LogCapture log;
    // A file link, a web link holding non-ASCII bytes and a script link are each refused with a
    // logged line.
    for (const char* url : {"file:///etc/passwd", "https://example.com/\xc3\xa9", "javascript:alert(1)"}) {
        log.lines.clear();
        app.openURL(url);
        EXPECT_FALSE(log.lines.empty()) << "a refused link is logged: " << url;
    }
    // Null is passed too; the test only needs the call to return.
    app.openURL(nullptr);
    platform::setLogSink(nullptr);
}

}  // namespace
