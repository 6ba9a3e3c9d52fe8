#pragma once
// The shop catalogue: every item the game knows with its properties, read from "ShopItems.plist"
// in the bundle at every start, its groups dissolved into one flat dictionary, and kept in the
// encrypted store "CCData.dat" (which is never read back as the source).
#include "GManager.h"
#include "platform/PlistValue.h"

namespace glimward {

class FileSaveManager : public GManager {
public:
    static constexpr const char* kDataFile = "CCData.dat";
    static constexpr const char* kCatalogueFile = "ShopItems.plist";

    // Made on the first call (the start-up loader thread's); lives for the process.
    static FileSaveManager* sharedState();

    bool init() override;
    const platform::PlistValue& shopItems() const { return shopItems_; }

    // Every group (an entry whose "category" is "group") replaced by its dictionary values, each
    // under its own key; groups are dissolved in sorted key order, so the later group wins an id.
    static platform::PlistValue dissolveGroups(const platform::PlistValue& catalogue);

protected:
    void dataLoaded(const KeyedUnarchiver& coder) override;
    void firstLoad() override;
    void encodeDataTo(KeyedArchiver& coder) override;

private:
    platform::PlistValue shopItems_ = platform::PlistValue::dict();
};

}  // namespace glimward
