#pragma once
// The game's way to the platform: identifiers, network, analytics, game service, mail, rating,
// encrypted save files, file checks and promotion images, as plain functions. Main thread only;
// promotion images are fetched on a background thread and finished on the main thread.
#include <functional>
#include <string>

namespace engine {
class CCSprite;
}

// A new random UUID in its standard text form on every call.
std::string createUUIDString();
// The installation's identifier: a UUID made on first use and kept in Library.
std::string getDeviceIdentifier();
// True when a network interface other than loopback is up.
bool isNetworkAvailable();
// Tests replace the interface check; null restores it.
void setNetworkCheck(std::function<bool()> check);

// Hooks another platform fills; nothing happens here.
void notifyLoadingFinished();
void notifyEnteredBackground();
void notifyWillEnterForeground();
void notifyDidEnterForeground();
void notifyLoadingCircle(bool shown);
bool shouldResumeAudio();

// Events go to Library/analytics.log; the key is never written or logged whole.
void startAnalyticsSession(const std::string& key);
void logAnalyticsEvent(const std::string& name);

void authenticateGameCenter();
bool isGameCenterAuthenticated();
void reportGameCenterAchievement(const std::string& achievementId, int percent);
void showGameCenterAchievements();

// The mail is written as an .eml file into Library/Outbox; the recipient may be empty. False when it
// cannot be prepared (a line break in the subject or recipient is refused).
bool composeMail(const std::string& subject, const std::string& body, const std::string& recipient);
// The same, logging "Send mail failed" when the mail cannot be prepared.
void sendMail(const std::string& subject, const std::string& body, const std::string& recipient);
void showRatingPrompt();
// The rating prompt's delegate (the application controller) installs its entry here.
void setRatingPromptHandler(std::function<void()> handler);

// Save files in Documents, AES-256-ECB with the key of the saveKey setting (an empty setting is
// refused with a log line and the default key used). The write replaces the file atomically and is
// false (nothing written) when encryption or the write fails.
bool writeEncryptedFile(const std::string& text, const std::string& fileName);
// The same on the save writer's thread: the call returns at once and `done` runs on that thread
// when the file is written. A second save of the file before the first was written replaces it.
// Reading, checking or setting aside a save file first waits for its writes.
enum class SaveWriteResult { Written, FailedPreviousKept, Failed };
void writeEncryptedFileInBackground(std::string text, const std::string& fileName,
                                    std::function<void(SaveWriteResult)> done);
// Waits until every save handed over is on disk and ends the writer's thread: the way out calls it.
void finishSaveWrites();

// What reading a save found. A damaged file (read whole but not decryptable, or larger than a save
// can be) may be set aside; an unreadable one (a read error, a symbolic link, no regular file) is
// left where it is and must not be saved over.
enum class SaveFileState { Read, Missing, Unreadable, Damaged };
// The text; "" when the file is missing, cannot be read or decrypted, or is not UTF-8.
std::string readEncryptedFile(const std::string& fileName, SaveFileState* state = nullptr);
// What readEncryptedFile does once the bytes are read.
std::string decryptSaveText(const std::string& bytes);
bool saveFileExists(const std::string& fileName);
// Renames a damaged save to "<name>.bad-<n>" with a number no earlier one has, so nothing is ever
// overwritten; the newest kKeptAsideSaves stay.
constexpr int kKeptAsideSaves = 5;
bool setAsideBadSaveFile(const std::string& fileName);

// The director's scales, given by the application once its view exists; 1 before.
void setScaleFactors(float content, float iPad);
bool isHighResolution();
// The bundle is looked at first, then Library. Names that climb out of the folder are refused.
bool fileExistsInBundleOrLibrary(const std::string& name);

// fileName must be "promo_<code>.png" or "promo_<code>-hd.png" and code letters and digits only.
void downloadPromoImage(const std::string& fileName, const std::string& code);
// On a high-resolution screen every ".png" in name becomes "-hd.png" (the caller's string too).
engine::CCSprite* loadPromoSprite(std::string& name);
