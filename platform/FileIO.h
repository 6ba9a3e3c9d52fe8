#pragma once
// Whole-file reads and writes for both games: reads take regular files only and at most a stated
// size, so a FIFO, a device or a huge sparse file never blocks or exhausts the game; writes replace
// files atomically; damaged files are set aside under names that never overwrite each other.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// The most each kind of file may hold; a larger one is refused as if it were damaged.
constexpr std::size_t kMaxSaveFileBytes = 16u << 20;     // a save holds thousands of values, in kilobytes
constexpr std::size_t kMaxPlistFileBytes = 32u << 20;    // settings, sheets, levels and data lists
constexpr std::size_t kMaxImageFileBytes = 128u << 20;   // a 4096 x 4096 RGBA texture is 64 MB
constexpr std::size_t kMaxInputScriptBytes = 4u << 20;   // hours of scripted touches
constexpr std::size_t kMaxSmallFileBytes = 64u << 10;    // identifiers and markers of a few lines

enum class Links { Follow, Refuse };

// The whole regular file, if it holds at most maxBytes. On failure: false, bytes empty and errno
// set: ENOENT when the file is missing (not logged, as that is often normal); every other failure
// is logged once here: EISDIR or EINVAL when it is a folder, FIFO, device or socket, ELOOP when it
// is a symbolic link and links are refused, EFBIG when it is larger than maxBytes, and the error
// of open or read (EACCES, EIO...). Opening never blocks.
bool readFile(const std::string& path, std::string& bytes, std::size_t maxBytes, Links links = Links::Follow);

// Whether errno after a failed read means the file could not be read (permissions, I/O, no memory):
// a fault that may pass, so the file is kept as it is. Missing (ENOENT), too large (EFBIG) or no
// regular file in its place (EISDIR, EINVAL, ELOOP) is not a read error.
bool isReadError(int error);

// The same read into a buffer of exactly the file's size, for loaders that hand such buffers on;
// NULL (errno set, logged as readFile logs) on failure, also when the file changes size meanwhile.
std::unique_ptr<unsigned char[]> readFileBuffer(const std::string& path, std::size_t maxBytes, std::size_t& size);

// An open read-only descriptor of the regular file at path, for readers that stream it; -1 with
// errno set and the same log lines as readFile otherwise. size, when given, gets the file's size.
// The caller closes it.
int openRegularFile(const std::string& path, Links links = Links::Follow, std::uint64_t* size = nullptr);

// Writes to a temporary file "<path>.tmp-XXXXXX" in the same folder, syncs it and renames it over
// the old file, so a reader (or a crash) sees either the whole old file or the whole new one. A new
// file gets `mode` (private to the user by default); a replaced file keeps the mode it had.
// False and one log line on failure, with the old file untouched.
bool writeFileAtomically(const std::string& path, const std::string& bytes, mode_t mode = 0600);

// Renames a damaged file to "<path>.bad-<n>", n one more than the highest kept before, and then
// removes the oldest of them beyond `keep`. The new name, or "" (logged) when it cannot be renamed.
std::string setFileAside(const std::string& path, int keep);

// Removes the temporary files writeFileAtomically leaves behind when the process is killed
// mid-write ("*.tmp-XXXXXX" regular files directly in `folder`). Call at start, while no write
// runs. The number removed; one log line when it is not 0.
int removeStaleTempFiles(const std::string& folder);


}  // namespace platform
