/*
 * Implements the application object's start-up. run parses the command line into launch options,
 * stores them and seeds the random generator, then runs the game's launch hook and, if it
 * succeeds, hands the options to the director caller and starts its loop. The most recently
 * constructed application is the shared one, and its destructor clears that pointer only if it
 * still points at itself. The language comes from the first locale variable that is set and not
 * empty.
 */
#include "CCApplication.h"

#include "CCDirectorCaller.h"
#include "CCLog.h"
#include "platform/Random.h"
#include "platform/UrlOpener.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

CCApplication* sharedApplicationObject = nullptr;

std::string preferredLocale() {
    // Searched in this order, and the first non-empty value wins. If none is set the result is an
    // empty string, which maps to English.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return value;
    }
    return "";
}

}  // namespace

CCApplication::CCApplication() { sharedApplicationObject = this; }

CCApplication::~CCApplication() {
    if (sharedApplicationObject == this)
        sharedApplicationObject = nullptr;
}

CCApplication* CCApplication::sharedApplication() { return sharedApplicationObject; }

void CCApplication::setAnimationInterval(double interval) {
    CCDirectorCaller::sharedDirectorCaller()->setAnimationInterval(interval);
}

ccLanguageType CCApplication::languageFromLocale(const std::string& locale) {
    // LANGUAGE may list several, separated by colons; the first is preferred.
    const std::string first = locale.substr(0, locale.find(':'));
    const std::string code = first.substr(0, first.find_first_of("-_.@"));
    struct Entry {
        const char* code;
        ccLanguageType language;
    };
    static const Entry kLanguages[] = {{"zh", kLanguageChinese}, {"en", kLanguageEnglish}, {"fr", kLanguageFrench},
                                       {"it", kLanguageItalian}, {"de", kLanguageGerman},  {"es", kLanguageSpanish},
                                       {"ru", kLanguageRussian}};
    for (const Entry& entry : kLanguages)
        if (code == entry.code)
            return entry.language;
    return kLanguageEnglish;
}

ccLanguageType CCApplication::getCurrentLanguage() { return languageFromLocale(preferredLocale()); }

TargetPlatform CCApplication::getTargetPlatform() { return m_options.device.isPad ? kTargetIpad : kTargetIphone; }

// A false launch returns 0 without starting the loop. The options reach the caller before its loop
// starts.
int CCApplication::run() {
    if (!applicationDidFinishLaunching())
        return 0;
    CCDirectorCaller* caller = CCDirectorCaller::sharedDirectorCaller();
    caller->setLaunchOptions(m_options);
    caller->startMainLoop();
    caller->run();
    return 0;
}

int CCApplication::run(int argc, const char* const* argv) {
    platform::LaunchOptions options;
    std::string error;
    if (!platform::LaunchOptions::parse(argc, argv, options, error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(),
                     platform::LaunchOptions::usage(argc > 0 ? argv[0] : "game").c_str());
        return platform::kUsageExitCode;
    }
    setLaunchOptions(options);
    return run();
}

void CCApplication::setLaunchOptions(const platform::LaunchOptions& options) {
    m_options = options;
    options.applyToEnvironment();
    if (options.hasSeed) {
        platform::seedRandom(options.seed);
    } else {
        // When no seed was given, the seed taken from the clock is logged.
        CCLog("random seed %u", platform::seedRandomFromClock());
    }
}

platform::WindowOptions CCApplication::windowOptions(const std::string& title) const {
    platform::WindowOptions options;
    options.title = title;
    options.device = m_options.device;
    options.glVersion = platform::GLVersion::ES2;
    options.hidden = m_options.headless;
    // Vsync is off when headless, so hidden runs are not paced by a display.
    options.vsync = !m_options.headless;
    return options;
}

void CCApplication::openURL(const char* url) {
    if (!url)
        return;
    // Any byte above 0x7F, as in UTF-8 text, rejects the whole link before the platform sees it.
    for (const char* c = url; *c; ++c) {
        if (static_cast<unsigned char>(*c) > 0x7F) {
            CCLog("openURL: refused a link that is not plain ASCII");
            return;
        }
    }
    // The platform checks the scheme and starts xdg-open with the link as its one argument.
    if (platform::openUrl(url))
        CCDirectorCaller::sharedDirectorCaller()->applicationOpenedURL();
}

}  // namespace engine
