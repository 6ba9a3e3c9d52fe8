/*
 * Holds an exclusive, non-blocking flock on instance.lock in a home folder while the object lives;
 * the destructor closes the descriptor, which drops the lock.
 */
#include "InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/DataFolders.h"
#include "platform/Log.h"

namespace platform {

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool InstanceLock::acquire(const std::string& homeFolder) {
    const std::string path = homeFolder + "/instance.lock";
    makeDirectories(homeFolder);
    // O_NOFOLLOW refuses a symbolic link at the lock path, and O_CLOEXEC keeps the lock descriptor
    // out of child processes.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        logLine("platform: cannot lock " + path + ": " + std::strerror(errno) + "; running unlocked");
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // A second successful acquire replaces the earlier descriptor and closes it.
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
        return true;
    }
    int error = errno;
    ::close(fd);
    // With LOCK_NB, EWOULDBLOCK means another open file holds the lock; any other failure runs
    // unlocked.
    if (error == EWOULDBLOCK) {
        logLine("Another instance of the game is running with the home " + homeFolder + "; this one stops");
        return false;
    }
    logLine("platform: cannot lock " + path + ": " + std::strerror(error) + "; running unlocked");
    return true;
}

}  // namespace platform
