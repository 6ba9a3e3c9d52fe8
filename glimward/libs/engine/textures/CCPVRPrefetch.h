#pragma once
// A level's PVR sheets read and inflated on worker threads, side by side, while its loader goes on
// with other work; the texture made from one of these files then only waits for it and uploads.
#include <string>
#include <vector>

namespace glimward {

class CCPVRPrefetch {
public:
    // Starts reading the files (full paths; repeats read once) on up to one worker per usable core,
    // dropping an earlier batch first.
    static void start(const std::vector<std::string>& fullPaths);
    // A started file's bytes as CCTexturePVR::readFileData gives them (waiting for its worker), taken
    // over by the caller; false when no batch holds the file or it could not be read (the caller
    // reads it again and says why).
    static bool take(const std::string& fullPath, unsigned char** data, long* length);
    // Waits for the workers and frees every file not taken.
    static void drop();
};

}  // namespace glimward
