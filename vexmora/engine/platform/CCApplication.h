#pragma once
// The engine's view of the running program: the game's application delegate derives from it.
// It starts the frame loop once launching has finished, reports the user's language and the
// device kind, and opens web and mail links.
#include "platform/LaunchOptions.h"
#include "platform/Window.h"

#include <string>

namespace engine {

enum ccLanguageType {
    kLanguageEnglish = 0,
    kLanguageChinese,
    kLanguageFrench,
    kLanguageItalian,
    kLanguageGerman,
    kLanguageSpanish,
    kLanguageRussian,
};

enum TargetPlatform {
    kTargetIphone = 0,
    kTargetIpad = 1,
};

class CCApplicationProtocol {
public:
    virtual ~CCApplicationProtocol() = default;
    // Sets up the director and the first scene; true starts the frame loop.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

class CCApplication : public CCApplicationProtocol {
public:
    CCApplication();
    ~CCApplication() override;

    // Null until an application object exists.
    static CCApplication* sharedApplication();

    virtual void setAnimationInterval(double interval);
    // From the locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG); unknown languages are English.
    virtual ccLanguageType getCurrentLanguage();
    // From the device profile: a pad is kTargetIpad.
    virtual TargetPlatform getTargetPlatform();

    // Launches and, when that succeeds, runs frames until the game ends; returns 0.
    int run();
    // Reads the command line first: a bad one prints the usage and returns kUsageExitCode.
    int run(int argc, const char* const* argv);

    const platform::LaunchOptions& getLaunchOptions() const { return m_options; }
    // Also seeds the random generator and picks the display driver.
    void setLaunchOptions(const platform::LaunchOptions& options);
    // The game's window for the chosen device: hidden when headless.
    platform::WindowOptions windowOptions(const std::string& title) const;

    // Only http, https and mailto links in plain ASCII are opened; others are logged and dropped.
    // The window's focus coming back after an opened link is a return to the foreground.
    void openURL(const char* url);

    // "fr-CA", "fr_CA.UTF-8", "zh-Hans" ... to a language code.
    static ccLanguageType languageFromLocale(const std::string& locale);

private:
    platform::LaunchOptions m_options;
};

}  // namespace engine
