#pragma once
// The width tables of the fonts texts are laid out in, one per font file and scale, parsed once
// for the life of the process. Locked: the level loader builds texts while the main thread does.
#include <mutex>
#include <string>

#include "base/NSObject.h"
#include "base/ccRetainedMap.h"

namespace glimward {

class FontObject;

class BitmapFontCache : public NSObject {
public:
    static BitmapFontCache* sharedFontCache();
    static void purgeSharedFontCache();

    // A second instance while the shared one lives is a programming error.
    BitmapFontCache();
    ~BitmapFontCache() override;

    // The cached table, parsed on the first request for the pair.
    FontObject* fontWithConfigFile(const std::string& fntFile, float scale);

private:
    std::mutex lock_;
    ccRetainedMap<FontObject> addedFiles_{10};
};

}  // namespace glimward
