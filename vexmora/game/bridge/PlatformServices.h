#pragma once
// Everything the platform bridge needs from the platform layer and the engine, in one place, so the
// bridge reads as plain game logic and the wiring can change here alone.
#include <functional>
#include <string>

#include "platform/Settings.h"

namespace engine {
class CCSprite;
}

class PlatformServices {
public:
    // Data folders: the --home folder, else VEXMORA_HOME, else $XDG_DATA_HOME (or ~/.local/share)/vexmora,
    // each with Documents and Library; both are created on first use.
    static void setHomeFolder(const std::string& home);
    static std::string documentsDirectory();
    static std::string libraryDirectory();
    // VEXMORA_BUNDLE, else the folder vexmora-bundle beside the executable.
    static std::string bundleDirectory();

    // The game's settings.plist with VEXMORA_* environment overrides; loaded once.
    static const platform::Settings& settings();

    // True when a network interface other than loopback is up (tests may replace the check).
    static bool isNetworkReachable();
    static void setNetworkCheck(std::function<bool()> check);

    // One line appended to Library/analytics.log.
    static void appendAnalyticsLine(const std::string& line);

    // Writes the mail as an .eml file into Library/Outbox; false when it cannot.
    static bool composeMail(const std::string& subject, const std::string& body, const std::string& recipient);

    // The rating prompt's delegate (the application controller) installs its entry here.
    static void setRatingPromptHandler(std::function<void()> handler);
    static void promptForRating();

    // The director's scales, given by the application once its view exists; 1 before.
    static float contentScaleFactor();
    static float iPadScaleFactor();
    static void setScaleFactors(float content, float iPad);

    // Loads and sets up the HTTP library; call on the main thread before the first fetch.
    static void prepareHttp();
    // Reads the whole URL (http or https, at most maxBytes, no redirects); false on any failure or an
    // answer other than 200. Runs on any thread; `cancelled` is polled so the process can stop a
    // transfer on its way out.
    static bool fetchUrl(const std::string& url, std::string& bytes, std::size_t maxBytes,
                         const std::function<bool()>& cancelled);
    // Decodes the bytes as an image (PNG or JPEG) and gives its PNG form; false for anything else.
    static bool decodeImageToPng(const std::string& bytes, std::string& png);

    // Sprites for promotion images: a picture the bundle holds, or a file by its path; NULL when missing.
    static engine::CCSprite* spriteFromTextureCache(const std::string& name);
    static engine::CCSprite* spriteFromFile(const std::string& path);
};
