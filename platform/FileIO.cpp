/*
 * Implements whole-file reads, atomic writes and the setting aside of damaged files with plain
 * POSIX calls. Reads go through openRegularFile, which rejects anything but a regular file, then
 * either readOpenFile into a string or readExactly into a buffer sized from fstat. Every read
 * failure passes through reportFailure, which logs unless the file is missing and leaves errno for
 * the caller. Writes go to a mkstemp file carrying kTempMarker, which isTempFileName recognises
 * later; aside names carry kAsideMarker and are claimed by renames that never replace.
 */
#include "FileIO.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "platform/Log.h"

namespace platform {
namespace {

const char kTempMarker[] = ".tmp-";
const std::size_t kTempSuffixLength = 6;  // mkstemp's XXXXXX
const char kAsideMarker[] = ".bad-";

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A write may take only part of the data, so it is repeated until every byte is out, and retried
// after a signal interrupts it.
bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Logs a failed read (unless the file is merely missing) and leaves errno set to error.
void reportFailure(const std::string& path, int error, const std::string& why) {
    if (error != ENOENT) logLine("platform: cannot read " + path + ": " + why);
    errno = error;
}

bool refuse(const std::string& path, std::string& bytes, int error, const std::string& why) {
    bytes.clear();
    reportFailure(path, error, why);
    return false;
}

// The fstat size is checked first, so an oversized file is refused before any read. The reads then
// run to end of file rather than to that size, so a file shorter or longer than fstat said is
// still read whole within the cap.
bool readOpenFile(int fd, std::uint64_t size, const std::string& path, std::string& bytes, std::size_t maxBytes) {
    if (size > maxBytes)
        return refuse(path, bytes, EFBIG, "it is larger than " + std::to_string(maxBytes) + " bytes");
    bytes.reserve(static_cast<std::size_t>(size));
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return refuse(path, bytes, errno, std::strerror(errno));
        }
        if (n == 0) return true;
        // A file that grows while it is read is held to the same cap.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes)
            return refuse(path, bytes, EFBIG, "it is larger than " + std::to_string(maxBytes) + " bytes");
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
}

// Fills buffer with the size bytes fstat gave; false (logged) on a read error or when the file
// changed size while it was read.
bool readExactly(int fd, const std::string& path, unsigned char* buffer, std::size_t size) {
    std::size_t done = 0;
    for (;;) {
        unsigned char extra;
        // Once the buffer is full, one more byte is asked for into extra. Example with size 10:
        // after ten bytes, a read of 0 returns true, a read of 1 means the file grew, and a 0
        // before ten bytes means it shrank.
        unsigned char* at = done < size ? buffer + done : &extra;
        ssize_t n = ::read(fd, at, done < size ? size - done : 1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            reportFailure(path, errno, std::strerror(errno));
            return false;
        }
        if (n == 0 && done == size) return true;
        if (n == 0 || done == size) {
            reportFailure(path, EAGAIN, "it changed size while it was read");
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
}

// The numbers n of "<name>.bad-<n>" files in the folder.
std::vector<unsigned long> asideNumbers(const std::string& folder, const std::string& prefix) {
    std::vector<unsigned long> numbers;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return numbers;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // The name must be longer than the prefix, so "<name>.bad-" with no number is skipped.
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        // Only suffixes of one to nine digits count, which keeps each value within what stoul
        // returns without throwing and skips names such as "<name>.bad-2.tmp".
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        numbers.push_back(std::stoul(digits));
    }
    ::closedir(dir);
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Renames without ever replacing what is at `to`; EEXIST when something is there.
bool renameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // EINVAL or ENOSYS mean the flag or the call is unsupported; any other error, EEXIST included,
    // is returned as it is.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: a hard link fails on an existing name just the same.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

bool isTempFileName(const std::string& name) {
    std::size_t at = name.rfind(kTempMarker);
    // at == 0 would leave no base name. rfind takes the last marker, and exactly six letters or
    // digits must follow it, as in "save.tmp-a1b2c3".
    if (at == std::string::npos || at == 0) return false;
    std::size_t suffix = at + std::strlen(kTempMarker);
    if (name.size() != suffix + kTempSuffixLength) return false;
    for (std::size_t i = suffix; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

}  // namespace

int openRegularFile(const std::string& path, Links links, std::uint64_t* size) {
    // Non-blocking, so a FIFO in a file's place cannot stall the game in open().
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (links == Links::Refuse ? O_NOFOLLOW : 0);
    int fd = ::open(path.c_str(), flags);
    int error = fd < 0 ? errno : 0;
    std::string why = fd < 0 ? std::strerror(errno) : "";
    struct stat st {};
    // O_NOFOLLOW makes open fail with ELOOP when the last part of the path is a link, so that
    // error gets its own reason. A folder opens fine read-only and is caught by fstat instead.
    if (fd < 0 && error == ELOOP && links == Links::Refuse) {
        why = "it is a symbolic link";
    } else if (fd >= 0 && ::fstat(fd, &st) != 0) {
        error = errno;
        why = std::strerror(errno);
    } else if (fd >= 0 && S_ISDIR(st.st_mode)) {
        error = EISDIR;
        why = "it is a folder";
    } else if (fd >= 0 && !S_ISREG(st.st_mode)) {
        error = EINVAL;
        why = "it is not a regular file";
    }
    if (error != 0) {
        if (fd >= 0) ::close(fd);
        reportFailure(path, error, why);
        return -1;
    }
    // A regular file's reads never wait anyway; callers get ordinary blocking reads.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (size) *size = static_cast<std::uint64_t>(st.st_size);
    return fd;
}

bool readFile(const std::string& path, std::string& bytes, std::size_t maxBytes, Links links) {
    bytes.clear();
    std::uint64_t size = 0;
    int fd = openRegularFile(path, links, &size);
    if (fd < 0) return false;
    bool ok = readOpenFile(fd, size, path, bytes, maxBytes);
    // close may change errno, so the read's errno is kept across it for the caller.
    int savedErrno = errno;
    ::close(fd);
    errno = savedErrno;
    return ok;
}

bool isReadError(int error) {
    return error != ENOENT && error != EFBIG && error != EISDIR && error != EINVAL && error != ELOOP;
}

std::unique_ptr<unsigned char[]> readFileBuffer(const std::string& path, std::size_t maxBytes, std::size_t& size) {
    size = 0;
    std::uint64_t fileSize = 0;
    int fd = openRegularFile(path, Links::Follow, &fileSize);
    if (fd < 0) return nullptr;
    std::unique_ptr<unsigned char[]> buffer;
    if (fileSize > maxBytes) {
        reportFailure(path, EFBIG, "it is larger than " + std::to_string(maxBytes) + " bytes");
    } else {
        // A nothrow new turns a failed allocation into ENOMEM instead of an exception. An empty
        // file still gets a non-null zero-byte buffer, because readExactly returns true at its
        // first end of file, so the result is non-null with size 0.
        buffer.reset(new (std::nothrow) unsigned char[static_cast<std::size_t>(fileSize)]);
        if (!buffer) reportFailure(path, ENOMEM, std::strerror(ENOMEM));
        else if (!readExactly(fd, path, buffer.get(), static_cast<std::size_t>(fileSize))) buffer.reset();
    }
    int savedErrno = errno;
    ::close(fd);
    errno = savedErrno;
    if (buffer) size = static_cast<std::size_t>(fileSize);
    return buffer;
}

bool writeFileAtomically(const std::string& path, const std::string& bytes, mode_t mode) {
    std::string temp = path + kTempMarker + "XXXXXX";
    int fd = ::mkstemp(&temp[0]);
    if (fd < 0) {
        logLine("Cannot write " + path + ": " + std::strerror(errno));
        return false;
    }
    struct stat old {};
    // mkstemp creates the file as 0600; fchmod then applies mode, or the permission bits of the
    // regular file being replaced.
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) mode = old.st_mode & 07777;
    // fsync runs before the rename, so the new name never points at data held only in memory. The
    // chain stops at the first failing step, and its errno is kept for the log line.
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int savedErrno = errno;
    // A close failure counts only when nothing failed before it, so the first error is the one
    // logged.
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        logLine("Cannot write " + path + ": " + std::strerror(savedErrno));
        return false;
    }
    // The rename itself lives in the folder; sync it so the new name survives a power cut.
    int dirFd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

std::string setFileAside(const std::string& path, int keep) {
    const std::string folder = folderOf(path);
    const std::string prefix = nameOf(path) + kAsideMarker;
    std::vector<unsigned long> numbers = asideNumbers(folder, prefix);
    // The new number follows the highest one present, not the count, so gaps left by removed files
    // are never reused.
    unsigned long number = numbers.empty() ? 1 : numbers.back() + 1;
    std::string aside;
    // Another file may take a number meanwhile; the next one is tried then.
    for (int attempt = 0;; ++attempt, ++number) {
        aside = folder + "/" + prefix + std::to_string(number);
        if (renameNoReplace(path, aside)) break;
        // At most 100 numbers are tried, and any error other than EEXIST stops at once.
        if (errno != EEXIST || attempt == 99) {
            logLine("Cannot set " + path + " aside: " + std::strerror(errno));
            return std::string();
        }
    }
    numbers.push_back(number);
    // numbers stays sorted because the new number exceeds all others, so the oldest come first; a
    // negative keep removes none. Example: bad-3 and bad-7 present and keep 2 gives bad-8, removes
    // bad-3, and keeps bad-7 and bad-8.
    for (std::size_t i = 0; keep >= 0 && i + static_cast<std::size_t>(keep) < numbers.size(); ++i)
        ::unlink((folder + "/" + prefix + std::to_string(numbers[i])).c_str());
    return aside;
}

int removeStaleTempFiles(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!isTempFileName(name)) continue;
        const std::string path = folder + "/" + name;
        struct stat st {};
        // lstat keeps a symbolic link with a temporary name from being followed, so only regular
        // files are removed and counted.
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    if (removed > 0)
        logLine("platform: removed " + std::to_string(removed) + " unfinished temporary file(s) in " + folder);
    return removed;
}

}  // namespace platform
