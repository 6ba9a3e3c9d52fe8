#pragma once
// The engine's key-value store in "UserDefault.xml" in the writable folder. Only its life cycle
// is used here: find or create the file, load it, save it, tear it down.
#include <string>

namespace engine {

class CCUserDefault {
public:
    // Created on first use; NULL when the file neither exists nor can be created.
    static CCUserDefault* sharedUserDefault();
    // Does nothing (and writes nothing) when no store exists.
    static void purgeSharedUserDefault();
    // Full path of the file; fixed by the first call.
    static const std::string& getXMLFilePath();

    // Saves the loaded document to the file.
    void flush();

    ~CCUserDefault();

private:
    CCUserDefault() = default;
};

}  // namespace engine
