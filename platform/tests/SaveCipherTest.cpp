/*
 * Checks the save-file cipher and its file helpers against fixed expectations. It covers
 * ciphertext matching command-line AES-256-ECB output, ciphertext lengths, the single log line and
 * emptied output on a failed decrypt, encrypted file round trips, the UTF-8 check, atomic file
 * replacement under a racing reader and a killed writer, and loading the crypto library only when
 * first used. Each file test works in an emptied folder under the build tree, so files from an
 * earlier run cannot satisfy a check. The library-loading cases rely on a process of their own,
 * since a library once opened stays in the process.
 */
#include "platform/SaveCipher.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <dlfcn.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/CryptoLibrary.h"
#include "platform/Log.h"
#include "platform/LogCapture.h"

using platform::LogCapture;

using platform::SaveCipher;

namespace {

// Turns each pair of hex digits into one byte; the loop stops once fewer than two digits remain,
// so a five-digit string yields two bytes and its last digit is dropped.
std::string fromHex(const std::string& hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

// Returns entry names in the order readdir gives them, skipping every name that starts with a dot
// (so "." and ".."); a folder that cannot be opened yields an empty list rather than an error.
std::vector<std::string> listDir(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d))
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        ::closedir(d);
    }
    return names;
}

// An empty folder of that name under the build folder (files left by an earlier run removed).
std::string freshDir(const std::string& name) {
    // mkdir failing because the folder already exists is ignored; the loop below then empties it.
    std::string dir = std::string(TEST_BINARY_DIR) + "/" + name;
    ::mkdir(dir.c_str(), 0700);
    // unlink removes plain files only, so a subfolder left inside would survive.
    for (const std::string& f : listDir(dir)) ::unlink((dir + "/" + f).c_str());
    return dir;
}

// Sixteen characters, shorter than a 32-byte AES-256 key, so every test using it relies on the
// cipher's zero-fill of short keys.
const char kKey[] = "TestSaveKey-0123";

}  // namespace

// Expected bytes from: openssl enc -aes-256-ecb -K <key bytes zero-filled to 32> (PKCS#7 is its default).
TEST(SaveCipher, MatchesOpenSslCommandLine) {
    struct Case { std::string key, plain, cipherHex; };
    // The second key is 40 characters and only its first 32 reach the cipher; its 20-byte text
    // encrypts to 32 bytes and "x" to 16.
    const Case cases[] = {
        {kKey, "hello, save file!!!!", "e3a073455540f50a2f323aa41855b1aeca746865461c04258496f6a4ae4fa580"},
        // Keys longer than 32 bytes are cut to their first 32.
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345-ignored", "x", "f1c1ffedb2af85b1a80d8dd0ce7dc59e"},
    };
    // Each case checks both directions: the exact ciphertext bytes, then that decrypting them
    // gives the plain text back.
    for (const Case& c : cases) {
        std::string cipher, plain;
        ASSERT_TRUE(SaveCipher::encrypt(c.plain, c.key, cipher));
        EXPECT_EQ(cipher, fromHex(c.cipherHex));
        ASSERT_TRUE(SaveCipher::decrypt(cipher, c.key, plain));
        EXPECT_EQ(plain, c.plain);
    }
}

// PKCS#7 always adds 1 to 16 bytes, so the length is the plain size rounded down to a multiple of
// 16, plus 16: 15 gives 16, 16 gives 32 (a whole block of padding), 1000 gives 992 + 16 = 1008.
TEST(SaveCipher, CiphertextIsPlaintextRoundedUpToAWholeExtraBlock) {
    struct Case { std::size_t plain, cipher; };
    for (const Case& c : {Case{0, 16}, {1, 16}, {15, 16}, {16, 32}, {32, 48}, {33, 48}, {1000, 1008}}) {
        std::string cipher;
        ASSERT_TRUE(SaveCipher::encrypt(std::string(c.plain, 'p'), kKey, cipher));
        EXPECT_EQ(cipher.size(), c.cipher) << "plain=" << c.plain;
    }
}

// Each failure must empty the output, log exactly one line with a fixed message, and never put the
// key in that line.
TEST(SaveCipher, DamagedInputOrWrongKeyFailsWithItsMessageAndNoKey) {
    std::string good;
    ASSERT_TRUE(SaveCipher::encrypt("<plist version=\"1.0\"><dict/></plist>", kKey, good));
    struct Case { const char* what; std::string cipher, key, message; };
    // The 36-byte text encrypts to 48 bytes. Cutting 3 gives 45, not a multiple of 16, so
    // decryption stops at alignment. Dropping a block keeps 32 aligned bytes, but ordinary text
    // then sits where the padding is checked, so it fails later, at decoding.
    const Case cases[] = {
        {"wrong key", good, "AnotherKey-98765", "Error: NSData: Could not decrypt data: Decode error"},
        {"truncated", good.substr(0, good.size() - 3), kKey, "Error: NSData: Could not decrypt data: Alignment error"},
        {"block dropped", good.substr(0, good.size() - 16), kKey, "Error: NSData: Could not decrypt data: Decode error"},
        {"empty", "", kKey, "Error: NSData: Could not decrypt data: Unknown error"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // Pre-filled so the emptiness check proves decrypt clears its output on failure rather
        // than leaving it as it was.
        std::string plain = "stale";
        EXPECT_FALSE(SaveCipher::decrypt(c.cipher, c.key, plain)) << c.what;
        EXPECT_TRUE(plain.empty()) << c.what;
        ASSERT_EQ(log.lines.size(), 1u) << c.what;
        EXPECT_EQ(log.lines[0], c.message) << c.what;
        // The empty-cipher case is checked for the key too, though its message has nothing to
        // decrypt.
        EXPECT_EQ(log.lines[0].find(c.key), std::string::npos);
    }
}

// One good round trip, then four ways a read yields "": a missing file, a file cut to 20 bytes, a
// file whose text is not UTF-8, and the wrong key.
TEST(SaveCipher, EncryptedFileRoundTripsAndBadFilesReadEmpty) {
    std::string dir = freshDir("savecipher-files");
    std::string text = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n\t<dict />\n</plist>\n";
    ASSERT_TRUE(SaveCipher::writeEncryptedFile(dir + "/CCGameManager.dat", text, kKey));
    EXPECT_EQ(SaveCipher::readEncryptedFile(dir + "/CCGameManager.dat", kKey), text);

    LogCapture log;
    // A missing file reads as empty without any log line; the damaged files below are not checked
    // for logging.
    EXPECT_EQ(SaveCipher::readEncryptedFile(dir + "/missing.dat", kKey), "");
    EXPECT_TRUE(log.lines.empty());

    std::string cipher;
    ASSERT_TRUE(platform::readFile(dir + "/CCGameManager.dat", cipher, platform::kMaxSaveFileBytes));
    // Twenty bytes is not a multiple of 16, so decrypting this file fails.
    ASSERT_TRUE(platform::writeFileAtomically(dir + "/cut.dat", cipher.substr(0, 20)));
    EXPECT_EQ(SaveCipher::readEncryptedFile(dir + "/cut.dat", kKey), "");

    // A lone 0xE9 byte is not valid UTF-8; the file encrypts and decrypts correctly yet reads back
    // as "", so the reader checks the text as well as the cipher.
    ASSERT_TRUE(SaveCipher::writeEncryptedFile(dir + "/latin1.dat", "caf\xe9", kKey));
    EXPECT_EQ(SaveCipher::readEncryptedFile(dir + "/latin1.dat", kKey), "");
    EXPECT_EQ(SaveCipher::readEncryptedFile(dir + "/CCGameManager.dat", "wrong"), "");
}

TEST(SaveCipher, Utf8CheckRejectsMalformedSequences) {
    struct Case { std::string text; bool valid; };
    // The valid cases cover 1-, 2- and 4-byte forms. The invalid ones are a lone high byte, an
    // overlong encoding, a UTF-16 surrogate, a code point above U+10FFFF and a sequence cut short.
    const Case cases[] = {
        {"plain", true}, {"caf\xc3\xa9", true}, {"\xf0\x9f\x8e\xae", true},
        {"caf\xe9", false}, {"\xc0\xaf", false}, {"\xed\xa0\x80", false}, {"\xf4\x90\x80\x80", false},
        {"\xe2\x82", false},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::isValidUtf8(c.text), c.valid) << c.text;
}

// Overwriting must leave only the final file in the folder, since any leftover temporary would
// appear in listDir; writing into a missing folder fails with one log line.
TEST(AtomicWrite, ReplacesWholeFileAndLeavesNoTemporaries) {
    std::string dir = freshDir("atomic-basic");
    std::string path = dir + "/save.dat";
    ASSERT_TRUE(platform::writeFileAtomically(path, "old"));
    ASSERT_TRUE(platform::writeFileAtomically(path, "new contents"));
    std::string back;
    ASSERT_TRUE(platform::readFile(path, back, platform::kMaxSaveFileBytes));
    EXPECT_EQ(back, "new contents");
    EXPECT_EQ(listDir(dir), std::vector<std::string>{"save.dat"});

    LogCapture log;
    EXPECT_FALSE(platform::writeFileAtomically(dir + "/no-such-folder/save.dat", "x"));
    EXPECT_EQ(log.lines.size(), 1u);
}

// A writer killed at any moment, and a reader racing it, only ever see one whole version.
TEST(AtomicWrite, ReaderAndCrashSeeEitherOldOrNewFile) {
    std::string dir = freshDir("atomic-race");
    std::string path = dir + "/save.dat";
    // Different sizes and letters, so a reader that catches part of one version mixed with the
    // other, or a short file, matches neither.
    const std::string a(256 * 1024, 'a'), b(300 * 1024, 'b');
    ASSERT_TRUE(platform::writeFileAtomically(path, a));
    for (int round = 0; round < 3; ++round) {
        // The child writes in an endless loop until killed, so SIGKILL lands at an arbitrary point
        // inside some write.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // i % 2 picks b first (i = 0), so the file changes on the very first write even though
            // it starts as a.
            for (int i = 0;; ++i) platform::writeFileAtomically(path, i % 2 ? a : b);
        }
        // The reader races the writer through twenty replacements, however slowly a loaded machine runs the writer.
        bool allWhole = true;
        int replacements = 0;
        std::string previous;
        // The round ends after 30 seconds even with fewer than 20 replacements seen; only a torn
        // or missing read fails it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (allWhole && replacements < 20 && std::chrono::steady_clock::now() < until) {
            std::string seen;
            // A failed read, such as the file briefly not existing, fails the round just like
            // mixed content.
            allWhole = platform::readFile(path, seen, platform::kMaxSaveFileBytes) && (seen == a || seen == b);
            if (allWhole && seen != previous) {
                // The first version seen only replaces the empty start; each later change counts,
                // so 20 replacements means 21 observations in a row that differ from the one
                // before.
                replacements += !previous.empty();
                previous = std::move(seen);
            }
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        EXPECT_TRUE(allWhole) << "a reader saw a torn or missing file";
        std::string last;
        // After the kill, the file left behind must still be one whole version.
        ASSERT_TRUE(platform::readFile(path, last, platform::kMaxSaveFileBytes));
        EXPECT_TRUE(last == a || last == b);
    }
}

// ctest runs each case in a process of its own, so nothing has loaded the library before this one.
TEST(SaveCipherLibrary, LibcryptoIsOpenedByTheFirstCipherCallNotAtLaunch) {
    // With RTLD_NOLOAD, dlopen returns a handle only if the library is already in the process, so
    // nullptr proves it was neither linked in nor opened at startup.
    EXPECT_EQ(dlopen("libcrypto.so.3", RTLD_NOW | RTLD_NOLOAD), nullptr) << "linked into the program";
    // ifLoaded reports nothing before any cipher call and a library right after the first encrypt.
    EXPECT_EQ(platform::CryptoLibrary::ifLoaded(), nullptr);
    std::string cipher, plain;
    ASSERT_TRUE(SaveCipher::encrypt("launch", "key", cipher));
    EXPECT_NE(platform::CryptoLibrary::ifLoaded(), nullptr);
    ASSERT_TRUE(SaveCipher::decrypt(cipher, "key", plain));
    EXPECT_EQ(plain, "launch");
}

// Prepared on a thread of its own, as the game does while its window opens: silent, and the ciphers
// that follow on other threads answer as before.
TEST(SaveCipherLibrary, PreparingOnAnotherThreadLoadsTheLibraryQuietly) {
    platform::LogCapture log;
    // Joined before the checks, so loading has finished; the capture must still hold no lines.
    std::thread([] { SaveCipher::prepare(); }).join();
    EXPECT_NE(platform::CryptoLibrary::ifLoaded(), nullptr);
    EXPECT_TRUE(log.lines.empty()) << log.all();
    std::string cipher, plain;
    // Encrypt and decrypt on the test thread then use the library the other thread loaded.
    ASSERT_TRUE(SaveCipher::encrypt("launch", "key", cipher));
    ASSERT_TRUE(SaveCipher::decrypt(cipher, "key", plain));
    EXPECT_EQ(plain, "launch");
}
