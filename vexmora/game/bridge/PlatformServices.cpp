/*
 * Implements PlatformServices by forwarding to the platform library and the engine. Data folders
 * are resolved on each call from the game name and an optional home folder, while settings are
 * loaded once from the bundle folder. The home folder and the network and rating hooks share one
 * mutex, and the scale factors are plain globals read back by the getters. decodeImageToPng turns
 * downloaded PNG or JPEG bytes into a PNG with straight alpha through the engine's decoder.
 */
#include "PlatformServices.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>

#include "CCFileUtils.h"
#include "CCImage.h"
#include "CCLog.h"
#include "CCSprite.h"
#include "platform/DataFolders.h"
#include "platform/HttpFetch.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/MailComposer.h"
#include "platform/Reachability.h"
#include "platform/Plist.h"
#include "platform/SaveCipher.h"

using engine::CCLog;

namespace {

const char kGame[] = "vexmora";

std::mutex gHookMutex;
std::function<bool()> gNetworkCheck;
std::function<void()> gRatingPrompt;
float gContentScale = 1.0f;
float gIPadScale = 1.0f;

// Empty until setHomeFolder is called; passed to DataFolders::resolve on every lookup.
std::string gHomeFolder;  // --home; guarded by gHookMutex

// Resolved on every call: cheap, and a changed VEXMORA_HOME (tests) is seen at once.
platform::DataFolders folders() {
    std::string home;
    {
        std::lock_guard<std::mutex> lock(gHookMutex);
        home = gHomeFolder;
    }
    return platform::DataFolders::resolve(kGame, home);
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc {};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

bool hasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

}  // namespace

void PlatformServices::setHomeFolder(const std::string& home) {
    std::lock_guard<std::mutex> lock(gHookMutex);
    gHomeFolder = home;
}

std::string PlatformServices::documentsDirectory() { return folders().documents(); }

std::string PlatformServices::libraryDirectory() { return folders().library(); }

std::string PlatformServices::bundleDirectory() { return folders().bundle(); }

// Loaded once on first call, from the bundle folder as resolved at that moment; a later
// setHomeFolder does not reload it.
const platform::Settings& PlatformServices::settings() {
    static const platform::Settings loaded = [] {
        platform::Settings s;
        s.load(bundleDirectory(), "VEXMORA");
        return s;
    }();
    return loaded;
}

// A test hook, when set, decides alone and runs with the lock held, so it must not call
// setNetworkCheck.
bool PlatformServices::isNetworkReachable() {
    {
        std::lock_guard<std::mutex> lock(gHookMutex);
        if (gNetworkCheck) return gNetworkCheck();
    }
    return platform::isNetworkReachable();
}

void PlatformServices::setNetworkCheck(std::function<bool()> check) {
    std::lock_guard<std::mutex> lock(gHookMutex);
    gNetworkCheck = std::move(check);
}

// The path is resolved per call, so it follows the current home folder; a failed open or write is
// only logged.
void PlatformServices::appendAnalyticsLine(const std::string& line) {
    std::string path = libraryDirectory() + "/analytics.log";
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << timestamp() << ' ' << line << '\n';
    if (!out) platform::logLine("Analytics: cannot append to " + path);
}

bool PlatformServices::composeMail(const std::string& subject, const std::string& body,
                                   const std::string& recipient) {
    // A line break in a header would let the text add headers of its own.
    if (hasLineBreak(subject) || hasLineBreak(recipient)) return false;
    return !platform::MailComposer(libraryDirectory()).send({recipient, subject, body}).empty();
}

void PlatformServices::setRatingPromptHandler(std::function<void()> handler) {
    std::lock_guard<std::mutex> lock(gHookMutex);
    gRatingPrompt = std::move(handler);
}

// The handler is copied under the lock and run after release, so it may replace itself without
// deadlock.
void PlatformServices::promptForRating() {
    std::function<void()> handler;
    {
        std::lock_guard<std::mutex> lock(gHookMutex);
        handler = gRatingPrompt;
    }
    if (handler)
        handler();
    else
        platform::logLine("Rating prompt: no prompt installed");
}

float PlatformServices::contentScaleFactor() { return gContentScale; }

float PlatformServices::iPadScaleFactor() { return gIPadScale; }

void PlatformServices::setScaleFactors(float content, float iPad) {
    gContentScale = content;
    gIPadScale = iPad;
}

void PlatformServices::prepareHttp() { platform::prepareHttp(); }

// The size limit and cancel test are passed through unchanged; the result and bytes are
// platform::fetchUrl's.
bool PlatformServices::fetchUrl(const std::string& url, std::string& bytes, std::size_t maxBytes,
                                const std::function<bool()>& cancelled) {
    platform::HttpFetchOptions options;
    options.maxBytes = maxBytes;
    options.cancelled = cancelled;
    return platform::fetchUrl(url, options, bytes);
}

bool PlatformServices::decodeImageToPng(const std::string& bytes, std::string& png) {
    png.clear();
    // Empty input and anything over INT_MAX bytes are refused, because the decoder takes an int
    // length.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return false;
    // The engine's decoder takes PNG and JPEG and refuses oversized or broken pictures (logged).
    engine::CCImage decoded;
    if (!decoded.initWithImageData(bytes.data(), static_cast<int>(bytes.size()))) return false;
    platform::Image picture;
    // The buffer is sized from the decoded width and height, then filled with the decoder's bytes;
    // the loop below reads every fourth byte as alpha.
    picture.resize(decoded.getWidth(), decoded.getHeight());
    std::copy(decoded.getData(), decoded.getData() + decoded.getDataLen(), picture.pixels.begin());
    // The decoder multiplies colours by alpha for the GPU; a PNG file keeps them straight.
    if (decoded.isPremultipliedAlpha()) {
        // Divides each colour by alpha with rounding, capped at 255: alpha 128 and stored 64 give
        // (64*255+64)/128 = 128. Fully clear and fully opaque pixels need no change.
        for (std::size_t i = 0; i + 3 < picture.pixels.size(); i += 4) {
            const unsigned alpha = picture.pixels[i + 3];
            if (alpha == 0 || alpha == 255) continue;
            for (int c = 0; c < 3; ++c)
                picture.pixels[i + c] =
                    static_cast<std::uint8_t>(std::min(255u, (picture.pixels[i + c] * 255u + alpha / 2) / alpha));
        }
    }
    return picture.encodePng(png);
}

engine::CCSprite* PlatformServices::spriteFromTextureCache(const std::string& name) {
    // Only pictures that ship in the bundle; a missing file is no error here.
    struct stat st {};
    // A result equal to the name, a stat failure or a non-regular file means not found.
    std::string path = engine::CCFileUtils::sharedFileUtils()->resolveFullPath(name.c_str());
    if (path.empty() || path == name || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    return engine::CCSprite::create(name.c_str());
}

// Unlike spriteFromTextureCache, the path is used as given, with no existence check.
engine::CCSprite* PlatformServices::spriteFromFile(const std::string& path) { return engine::CCSprite::create(path.c_str()); }
