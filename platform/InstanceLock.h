#pragma once
// One running game per home: two processes saving into the same Documents would overwrite each
// other's progress. The lock is an flock on "<home>/instance.lock", held while the object lives and
// dropped by the kernel when the process ends, however it ends.
#include <string>

namespace platform {

// Exit code of a game that finds its home in use by another instance.
constexpr int kHomeInUseExitCode = 3;

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False, with one log line, when another process holds the home's lock. A lock file that
    // cannot be made (a read-only home) is logged and not held: saving fails there anyway.
    bool acquire(const std::string& homeFolder);
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace platform
