#pragma once
// The save document: a property-list-style XML tree with typed values, nested dictionaries,
// arrays stored as dictionaries ("_isArr" plus "k_0", "k_1"...) and objects that encode themselves.
// All key and value operations work on the current dictionary (the top of the node stack).
// Large dictionaries get a hash index of their keys, so reads and writes stay constant time while
// the pairs keep their order in the file.
// Not a CCObject: its user creates it with new and deletes it.
#include <pugixml.hpp>

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class CCArray;
class CCDictionary;
class CCObject;
}  // namespace engine

// Collects the serialiser's output into one byte string.
class xml_string_writer : public pugi::xml_writer {
public:
    void write(const void* data, size_t size) override;

    std::string result;
};

class PlistDictionary {
public:
    // Sub-dictionaries nested deeper than this are not entered, so a hostile file cannot exhaust the stack.
    static constexpr size_t kMaxDepth = 128;

    PlistDictionary();

    // False for empty or malformed text (logged "ERROR ALERT ..."); true otherwise, even when the
    // plist or dict element is missing (then every read gives its default).
    bool loadRootSubDictFromString(const std::string& text);
    std::string saveRootSubDictToString();

    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setBoolForKey(const std::string& key, bool value);
    // An empty string writes nothing and keeps what the key held.
    void setStringForKey(const std::string& key, const std::string& value);
    void setSubDictForKey(const std::string& key);
    void setDictForKey(const std::string& key, engine::CCDictionary* dictionary);
    void setArrayForKey(const std::string& key, engine::CCArray* array);
    // Strings, dictionaries, arrays and encodable objects; anything else writes nothing.
    void setObjectForKey(const std::string& key, engine::CCObject* object);
    void removeKey(const std::string& key);

    int getIntegerForKey(const std::string& key);
    float getFloatForKey(const std::string& key);
    bool getBoolForKey(const std::string& key);
    std::string getStringForKey(const std::string& key);
    // Autoreleased; scalars come back as CCStrings.
    engine::CCObject* getObjectForKey(const std::string& key);
    // Autoreleased; an empty dictionary when the key holds none.
    engine::CCDictionary* getDictForKey(const std::string& key);
    // The current dictionary itself.
    engine::CCDictionary* getDictForKey();
    // Autoreleased, or NULL. The "_isArr" marker is skipped, not removed: reading changes nothing.
    engine::CCArray* getArrayForKey(const std::string& key);
    engine::CCObject* decodeObjectForKey(const std::string& key);

    bool stepIntoSubDictWithKey(const std::string& key);
    void stepOutOfSubDict();
    int getNumKeys();
    std::string getKey(int index);

private:
    // What a typed read accepts as a key's value; a repeated key answers with its first value of the kind.
    enum ValueKind { kNumber, kBoolean, kString, kAnyObject, kSubDict, kValueKindCount };
    // One key of one dictionary: its first pair, and its first value of each kind.
    struct KeyEntry {
        pugi::xml_node key;
        pugi::xml_node values[kValueKindCount];
        bool repeated = false;
    };
    using KeyIndex = std::unordered_map<std::string, KeyEntry>;
    // Dictionaries with more pairs than this are indexed the first time a key is looked up in them.
    static constexpr size_t kIndexedSize = 16;

    static bool isOfKind(pugi::xml_node value, ValueKind kind);
    // Adds one pair of the entry's key, in document order.
    static void notePair(KeyEntry& entry, pugi::xml_node keyNode);

    pugi::xml_node current() const { return nodeStack.back(); }
    pugi::xml_node findValue(const std::string& key, ValueKind kind);
    const KeyEntry* findEntry(const std::string& key);
    KeyIndex& buildIndex(pugi::xml_node dict);
    void forgetIndexesUnder(pugi::xml_node node);
    pugi::xml_node appendPair(const std::string& key, const char* element);
    void setTextValue(const std::string& key, const char* element, const std::string& text);
    void resetToEmpty();
    void readEntriesInto(engine::CCDictionary* dictionary);

    pugi::xml_document document;
    std::vector<pugi::xml_node> nodeStack;
    std::unordered_map<const pugi::xml_node_struct*, KeyIndex> indexes;
    KeyEntry scratch;  // the answer for a small dictionary, which has no index
};

// Builds the object of an encoded kind ("kCEK") from the current dictionary. No kinds exist in this
// game, so it always returns NULL and such entries read as absent.
engine::CCObject* decodeObjectFromDictionary(int kind, PlistDictionary* dictionary);
