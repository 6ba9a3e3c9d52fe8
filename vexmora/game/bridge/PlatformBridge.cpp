/*
 * Carries out the plain platform functions the header declares, mostly by handing them to the
 * game's folders, settings, game-service helper and platform library. Saves go through one
 * process-wide SaveWriter: background saves are queued there, and foreground writes, reads,
 * existence checks, setting aside and the device identifier lookup flush it first, so each sees
 * the newest state. The network check and rating prompt hooks sit in globals under one mutex. The
 * scale factors given to setScaleFactors decide isHighResolution, which in turn picks the "-hd"
 * names loadPromoSprite looks for.
 */
#include "PlatformBridge.h"

#include <cctype>
#include <cerrno>
#include <ctime>
#include <fstream>
#include <mutex>

#include "CCFileUtils.h"
#include "CCLog.h"
#include "CCSprite.h"
#include "GameFolders.h"
#include "GameKitHelper.h"
#include "GameSettings.h"
#include "PromoDownloader.h"
#include "platform/DataFolders.h"
#include "platform/FileIO.h"
#include "platform/Log.h"
#include "platform/MailComposer.h"
#include "platform/Reachability.h"
#include "platform/Uuid.h"
#include "platform/SaveCipher.h"
#include "platform/SaveWriter.h"
#include "platform/Settings.h"

#include <sys/stat.h>

using engine::CCLog;

namespace {

// File name, under Library, of the stored device UUID.
const char kDeviceIdentifierFile[] = "DeviceIdentifier";
// Default of the saveKey setting; settings.plist or VEXMORA_SAVE_KEY replace it.
const char kDefaultSaveKey[] = "Vx7mR2qL9wT4zK8pN3hJ6cB5dF1gS0yA";

// One lock for both hooks below. The network check is called while it is held, so a check must not
// call setNetworkCheck; the rating handler is copied out and run after release.
std::mutex gHookMutex;
std::function<bool()> gNetworkCheck;  // guarded by gHookMutex
std::function<void()> gRatingPrompt;  // guarded by gHookMutex
// Written by setScaleFactors without the lock and read by isHighResolution; both start at 1, so
// nothing counts as high resolution until the application reports its scales.
float gContentScale = 1.0f;
float gIPadScale = 1.0f;

// Only an empty value falls back to the default; any other text is passed to the cipher as it
// stands.
std::string saveKey() {
    std::string key = GameSettings::shared().get("saveKey", kDefaultSaveKey);
    if (!key.empty()) return key;
    // An empty key would encrypt with zeros: a save nobody else can read, and a good one set aside.
    platform::logLine("The saveKey setting is empty; the default save key is used");
    return kDefaultSaveKey;
}

// fileName is joined as given, without the name checks fileExistsInBundleOrLibrary makes.
std::string documentsPath(const std::string& fileName) { return GameFolders::documentsDirectory() + "/" + fileName; }

// One writer thread for every save of the process.
platform::SaveWriter& saveWriter() {
    // Built on first call (function-local static initialisation is thread-safe) and destroyed at
    // exit; finishSaveWrites ends its thread before that.
    static platform::SaveWriter writer;
    return writer;
}

// stat follows links, so a link to a regular file counts; any stat error, a directory or another
// kind of file gives false.
bool isFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Checks the 8-4-4-4-12 shape: 36 characters, dashes at 8, 13, 18 and 23, hex digits of either
// case elsewhere. Version and variant digits are not checked; e.g. 32 hex digits without dashes
// fail the size test.
bool isUUID(const std::string& text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

// UTC in ISO 8601 form ending in "Z", 20 characters, well inside the 32-byte buffer.
std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Opened, appended to and closed on each call, so no handle stays open; an open or write failure
// is only logged.
void appendAnalyticsLine(const std::string& line) {
    std::string path = GameFolders::libraryDirectory() + "/analytics.log";
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << timestamp() << ' ' << line << '\n';
    if (!out) platform::logLine("Analytics: cannot append to " + path);
}

bool hasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// Only pictures that ship in the bundle; a missing file is no error here.
engine::CCSprite* bundleSprite(const std::string& name) {
    // A result equal to the name, or one that is not a regular file, is taken as not found.
    std::string path = engine::CCFileUtils::sharedFileUtils()->resolveFullPath(name.c_str());
    if (path.empty() || path == name || !isFile(path)) return nullptr;
    return engine::CCSprite::create(name.c_str());
}

// One to 64 letters or digits; wider than MoreGamesManager's 32, so any code it accepts also
// passes here.
bool isPromoCode(const std::string& code) {
    if (code.empty() || code.size() > 64) return false;
    for (char c : code)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// The "-hd.png" suffix is tried first: "promo_ab-hd.png" gives the code "ab", whereas matching
// ".png" would give "ab-hd" and fail on the dash. The strict ">" keeps the code non-empty.
bool isPromoFileName(const std::string& fileName) {
    const std::string prefix = "promo_";
    for (const std::string suffix : {"-hd.png", ".png"}) {
        if (fileName.size() > prefix.size() + suffix.size() && fileName.compare(0, prefix.size(), prefix) == 0 &&
            fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) == 0)
            return isPromoCode(fileName.substr(prefix.size(), fileName.size() - prefix.size() - suffix.size()));
    }
    return false;
}

}  // namespace

// --- identifiers and network ---

std::string createUUIDString() { return platform::newUUIDString(); }

std::string getDeviceIdentifier() {
    std::string path = GameFolders::libraryDirectory() + "/" + kDeviceIdentifierFile;
    // A new identifier handed to the writer is read back, not made twice.
    saveWriter().flush();
    std::string stored;
    // Trailing line breaks are removed because the identifier is written with one; a missing or
    // unreadable file falls through to a new identifier.
    if (platform::readFile(path, stored, platform::kMaxSmallFileBytes)) {
        while (!stored.empty() && (stored.back() == '\n' || stored.back() == '\r')) stored.pop_back();
        if (isUUID(stored)) return stored;
        platform::logLine("Device identifier in " + path + " is not a UUID; making a new one");
    }
    // The new UUID is returned at once, before the write is done; if that write fails, the next
    // call makes another.
    std::string identifier = createUUIDString();
    // Its disk syncs are the writer's, not the launch's.
    saveWriter().writePlain(path, identifier + "\n", [shown = platform::redact(identifier)](bool written) {
        if (written) platform::logLine("New device identifier " + shown);
    });
    return identifier;
}

// A test hook, when set, decides alone and runs with the lock held; otherwise the platform's
// reachability answers.
bool isNetworkAvailable() {
    {
        std::lock_guard<std::mutex> lock(gHookMutex);
        if (gNetworkCheck) return gNetworkCheck();
    }
    return platform::isNetworkReachable();
}

void setNetworkCheck(std::function<bool()> check) {
    std::lock_guard<std::mutex> lock(gHookMutex);
    gNetworkCheck = std::move(check);
}

// --- hooks ---

void notifyLoadingFinished() {}
void notifyEnteredBackground() {}
void notifyWillEnterForeground() {}
void notifyDidEnterForeground() {}
void notifyLoadingCircle(bool shown) {}
bool shouldResumeAudio() { return true; }

// --- analytics ---

void startAnalyticsSession(const std::string& key) { appendAnalyticsLine("session " + platform::redact(key)); }

void logAnalyticsEvent(const std::string& name) {
    std::string clean = name;
    // One event per line, whatever the name holds.
    for (char& c : clean)
        if (c == '\n' || c == '\r') c = ' ';
    appendAnalyticsLine("event " + clean);
}

// --- game service ---

// The game's helper keeps failed reports until the next sign-in.
void authenticateGameCenter() { GameKitHelper::sharedInstance()->authenticateLocalPlayer(); }

bool isGameCenterAuthenticated() { return GameKitHelper::sharedInstance()->isLocalPlayerAuthenticated(); }

// The percent is passed on as a float unchanged; nothing clamps it to 0-100 here.
void reportGameCenterAchievement(const std::string& achievementId, int percent) {
    GameKitHelper::sharedInstance()->reportAchievementWithID(achievementId, static_cast<float>(percent));
}

void showGameCenterAchievements() { GameKitHelper::sharedInstance()->showAchievements(); }

// --- mail and rating ---

bool composeMail(const std::string& subject, const std::string& body, const std::string& recipient) {
    // A line break in a header would let the text add headers of its own.
    if (hasLineBreak(subject) || hasLineBreak(recipient)) return false;
    // An empty result from send means the mail was not prepared; any non-empty one counts as
    // success.
    return !platform::MailComposer(GameFolders::libraryDirectory()).send({recipient, subject, body}).empty();
}

void sendMail(const std::string& subject, const std::string& body, const std::string& recipient) {
    if (!composeMail(subject, body, recipient)) CCLog("Send mail failed");
}

// The handler is copied under the lock and run after release, so it may itself call
// setRatingPromptHandler without deadlock.
void showRatingPrompt() {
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

void setRatingPromptHandler(std::function<void()> handler) {
    std::lock_guard<std::mutex> lock(gHookMutex);
    gRatingPrompt = std::move(handler);
}

// --- save files ---

bool writeEncryptedFile(const std::string& text, const std::string& fileName) {
    // After any save still on its way, so an older state never lands over this one.
    saveWriter().flush();
    // The encryption and write run on the calling thread, not the writer's.
    return platform::SaveCipher::writeEncryptedFile(documentsPath(fileName), text, saveKey());
}

// The path and key are fixed when the call is made, so a settings change afterwards does not
// affect this save.
void writeEncryptedFileInBackground(std::string text, const std::string& fileName,
                                    std::function<void(SaveWriteResult)> done) {
    const std::string path = documentsPath(fileName);
    saveWriter().write(path, std::move(text), saveKey(), [path, done = std::move(done)](bool written) {
        // On failure, a regular file still at the path means the earlier save survived; e.g. a
        // failed first-ever save leaves none and reports Failed.
        if (done)
            done(written        ? SaveWriteResult::Written
                 : isFile(path) ? SaveWriteResult::FailedPreviousKept
                                : SaveWriteResult::Failed);
    });
}

void finishSaveWrites() { saveWriter().finish(); }

// An empty string stands for failure, so a save that decrypts to no text is reported Damaged like
// a broken one.
std::string decryptSaveText(const std::string& bytes) {
    std::string text;
    if (!platform::SaveCipher::decrypt(bytes, saveKey(), text)) return std::string();
    if (!platform::isValidUtf8(text)) {
        platform::logLine("Save file does not decrypt to UTF-8 text");
        return std::string();
    }
    return text;
}

std::string readEncryptedFile(const std::string& fileName, SaveFileState* state) {
    // Flushed first so a save queued for this file is read, not the one before it.
    saveWriter().flush();
    std::string bytes, text;
    SaveFileState found = SaveFileState::Read;
    // A link is refused: the save is ours, and writing would replace the link, not what it names.
    if (!platform::readFile(documentsPath(fileName), bytes, platform::kMaxSaveFileBytes, platform::Links::Refuse)) {
        // errno is the one readFile left: ENOENT means no file, EFBIG a file over
        // kMaxSaveFileBytes (Damaged, so it may be set aside), anything else, such as a refused
        // link, Unreadable.
        found = errno == ENOENT  ? SaveFileState::Missing
                : errno == EFBIG ? SaveFileState::Damaged
                                 : SaveFileState::Unreadable;
    } else {
        text = decryptSaveText(bytes);
        if (text.empty()) found = SaveFileState::Damaged;
    }
    // state may be null when only the text is wanted.
    if (state) *state = found;
    return text;
}

bool saveFileExists(const std::string& fileName) {
    saveWriter().flush();
    return isFile(documentsPath(fileName));
}

bool setAsideBadSaveFile(const std::string& fileName) {
    saveWriter().flush();
    // An empty result means nothing was renamed; the cap on how many set-aside copies stay is
    // passed along.
    std::string aside = platform::setFileAside(documentsPath(fileName), kKeptAsideSaves);
    if (aside.empty()) return false;
    platform::logLine("Unreadable save kept aside as " + aside);
    return true;
}

// --- files and screen ---

void setScaleFactors(float content, float iPad) {
    gContentScale = content;
    gIPadScale = iPad;
}

// True only when either factor is exactly 2.0; 1 and any other value count as standard resolution.
bool isHighResolution() { return gContentScale == 2.0f || gIPadScale == 2.0f; }

bool fileExistsInBundleOrLibrary(const std::string& name) {
    // The name is checked once before it is joined with either folder.
    if (!platform::isSafeRelativeName(name)) return false;
    return isFile(GameFolders::bundleDirectory() + "/" + name) || isFile(GameFolders::libraryDirectory() + "/" + name);
}

// --- promotion images ---

void downloadPromoImage(const std::string& fileName, const std::string& code) {
    // The file name goes into the URL and, with the code, to the downloader, so both are checked
    // before anything starts.
    if (!isPromoFileName(fileName) || !isPromoCode(code)) {
        platform::logLine("Promo download refused: file names and codes are letters and digits only");
        return;
    }
    CCLog("Starting download %s", fileName.c_str());
    // Without a serverHost setting nothing is fetched and nothing further is logged.
    std::string server = GameSettings::shared().get("serverHost");
    if (server.empty()) return;
    while (!server.empty() && server.back() == '/') server.pop_back();
    PromoDownloader::shared().start(server + "/promo/" + fileName, fileName, code);
}

engine::CCSprite* loadPromoSprite(std::string& name) {
    if (isHighResolution()) {
        // Each search resumes 7 characters past the match, the length of "-hd.png", so inserted
        // text is not matched again; e.g. "a.png" becomes "a-hd.png".
        for (std::size_t at = name.find(".png"); at != std::string::npos; at = name.find(".png", at + 7))
            name.replace(at, 4, "-hd.png");
    }
    // The bundle is tried first by the relative name; a Library copy is only used when the bundle
    // has none.
    if (engine::CCSprite* sprite = bundleSprite(name)) return sprite;
    // The name is checked only here, just before it is joined to the Library folder.
    if (!platform::isSafeRelativeName(name)) return nullptr;
    std::string path = GameFolders::libraryDirectory() + "/" + name;
    return isFile(path) ? engine::CCSprite::create(path.c_str()) : nullptr;
}
