#pragma once
// Base of the saved managers: a singleton whose state lives in one encrypted file in Documents.
// The subclass names the file and fills the four hooks; save and load do the rest.
#include <string>

#include "CCObject.h"

class PlistDictionary;

class GManager : public engine::CCObject {
public:
    // The subclass's start-up entry; it sets fileName and calls load.
    virtual void setup() = 0;
    virtual void encodeDataTo(PlistDictionary* document) = 0;
    virtual void dataLoaded(PlistDictionary* document) = 0;
    // Defaults when there is no usable save.
    virtual void firstLoad() = 0;

    void load();
    // Ignored while a save is under way (for example when called from encodeDataTo), and after a
    // load that could not read the file.
    void save();
    void saveGMTo(const std::string& fileName);
    // Hands the document's text to the save writer's thread; a failed write leaves the old file
    // untouched. Either outcome is logged when the write has run.
    void saveData(PlistDictionary* document, const std::string& fileName);
    // A damaged file is kept aside as "<name>.bad-<n>" before the defaults are set. A file that
    // cannot be read at all is left as it is, and save() then writes nothing until a load reads it.
    void loadDataFromFile(const std::string& fileName);

protected:
    std::string fileName;
    bool saving = false;
    bool savingAllowed = true;
};
