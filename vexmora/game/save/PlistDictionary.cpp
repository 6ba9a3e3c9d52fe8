/*
 * Keeps a property-list XML document in memory and reads and writes typed values in the dictionary
 * on top of a stack of nested dict nodes. Each pair is a key element followed by its value
 * element. Arrays are stored as dicts holding an array marker and items keyed k_0, k_1 and so on,
 * and encodable objects as dicts filled by their own encoder. Lookups in a small dict scan its
 * keys each time; a dict with more than kIndexedSize pairs gets a lasting index, which writes
 * update or drop. Each step into a sub dict must be matched by a step out.
 */
#include "PlistDictionary.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>

#include "CCArray.h"
#include "CCDictionary.h"
#include "CCLog.h"
#include "CCString.h"

using namespace engine;

namespace {

// Bool pair set to true in a dict that stands for an array; getObjectForKey tests it, and
// getArrayForKey skips it when collecting items.
const char kArrayMarker[] = "_isArr";
// A nonzero integer under this key marks a dict as an encoded object, and it wins over the array
// marker.
const char kEncodedKind[] = "kCEK";

bool hasName(pugi::xml_node node, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (std::strcmp(node.name(), name) == 0) return true;
    return false;
}

template <typename T>
std::string streamText(T value) {
    std::ostringstream out;
    // The classic locale writes numbers with a '.' decimal point and no digit grouping, whatever
    // the global locale is.
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

}  // namespace

void xml_string_writer::write(const void* data, size_t size) { result.append(static_cast<const char*>(data), size); }

PlistDictionary::PlistDictionary() { resetToEmpty(); }

void PlistDictionary::resetToEmpty() {
    indexes.clear();
    document.reset();
    pugi::xml_node plist = document.append_child("plist");
    plist.append_attribute("version") = "1.0";
    // The stack is reset to the root dict alone, so writes go to the top level.
    nodeStack.assign(1, plist.append_child("dict"));
}

bool PlistDictionary::loadRootSubDictFromString(const std::string& text) {
    // Empty text fails without touching the current document.
    if (text.empty()) return false;
    nodeStack.clear();
    indexes.clear();
    pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
    if (!result) {
        CCLog("ERROR ALERT %s", result.description());
        // After a parse error the document is an empty plist again, so later writes still have a
        // root dict.
        resetToEmpty();
        return false;
    }
    // A missing plist or dict gives a null node: every read on it falls back to its default.
    nodeStack.push_back(document.child("plist").child("dict"));
    return true;
}

std::string PlistDictionary::saveRootSubDictToString() {
    xml_string_writer writer;
    document.save(writer, "\t", pugi::format_indent, pugi::encoding_auto);
    return writer.result;
}

// --- writing ---

pugi::xml_node PlistDictionary::appendPair(const std::string& key, const char* element) {
    // Each write first drops any pair with the same key, so setting "a" twice leaves one pair
    // holding the second value.
    removeKey(key);
    pugi::xml_node keyNode = current().append_child("key");
    keyNode.text().set(key.c_str());
    pugi::xml_node value = current().insert_child_after(element, keyNode);
    auto index = indexes.find(current().internal_object());
    // Only an indexed dict is updated in place; an unindexed one is scanned again on the next
    // read.
    if (index != indexes.end()) notePair(index->second[key], keyNode);
    return value;
}

void PlistDictionary::setTextValue(const std::string& key, const char* element, const std::string& text) {
    appendPair(key, element).text().set(text.c_str());
}

void PlistDictionary::setIntegerForKey(const std::string& key, int value) {
    setTextValue(key, "integer", streamText(value));
}

void PlistDictionary::setFloatForKey(const std::string& key, float value) {
    setTextValue(key, "real", streamText(value));
}

void PlistDictionary::setBoolForKey(const std::string& key, bool value) { appendPair(key, value ? "true" : "false"); }

void PlistDictionary::setStringForKey(const std::string& key, const std::string& value) {
    // An empty value adds no pair.
    if (value.empty()) return;
    setTextValue(key, "string", value);
}

// Adds an empty dict but does not step into it.
void PlistDictionary::setSubDictForKey(const std::string& key) { appendPair(key, "dict"); }

void PlistDictionary::setDictForKey(const std::string& key, CCDictionary* dictionary) {
    // Pushing the new dict sends the nested writes into it until stepOutOfSubDict pops it.
    nodeStack.push_back(appendPair(key, "dict"));
    CCDICT_FOREACH(dictionary, element) setObjectForKey(element->getStrKey(), element->getObject());
    stepOutOfSubDict();
}

void PlistDictionary::setArrayForKey(const std::string& key, CCArray* array) {
    nodeStack.push_back(appendPair(key, "dict"));
    setBoolForKey(kArrayMarker, true);
    char itemKey[32];
    for (unsigned int i = 0; array && i < array->count(); ++i) {
        // Item 2 is written under "k_2"; any int fits in the 32-byte buffer.
        std::snprintf(itemKey, sizeof itemKey, "k_%i", static_cast<int>(i));
        setObjectForKey(itemKey, array->objectAtIndex(i));
    }
    stepOutOfSubDict();
}

void PlistDictionary::setObjectForKey(const std::string& key, CCObject* object) {
    // A null object writes nothing, and so does an object matching none of the branches that
    // cannot encode.
    if (!object) return;
    if (auto* string = dynamic_cast<CCString*>(object)) {
        setStringForKey(key, string->m_sString);
    } else if (auto* dictionary = dynamic_cast<CCDictionary*>(object)) {
        setDictForKey(key, dictionary);
    } else if (auto* array = dynamic_cast<CCArray*>(object)) {
        setArrayForKey(key, array);
    } else if (object->canEncode()) {
        nodeStack.push_back(appendPair(key, "dict"));
        object->encodeWithDictionary(this);
        stepOutOfSubDict();
    }
}

void PlistDictionary::removeKey(const std::string& key) {
    // The entry may point at scratch, so its fields are copied out before anything else calls
    // findEntry.
    const KeyEntry* entry = findEntry(key);
    if (!entry) return;
    pugi::xml_node keyNode = entry->key;
    pugi::xml_node value = keyNode.next_sibling();
    pugi::xml_node dict = current();
    auto index = indexes.find(dict.internal_object());
    if (index != indexes.end()) {
        // A repeated key, or a key next to another key, changes other entries: index again on the next read.
        if (entry->repeated || std::strcmp(value.name(), "key") == 0 ||
            std::strcmp(keyNode.previous_sibling().name(), "key") == 0)
            indexes.erase(index);
        else
            index->second.erase(key);
    }
    // Indexes for dicts inside the value are dropped first, because their nodes are about to be
    // removed and recycled.
    forgetIndexesUnder(value);
    dict.remove_child(keyNode);
    // The value is null when the key is the dict's last child.
    if (value) dict.remove_child(value);
}

// --- key lookup ---

bool PlistDictionary::isOfKind(pugi::xml_node value, ValueKind kind) {
    switch (kind) {
        case kNumber: return hasName(value, {"integer", "real"});
        // Element names 1 and 0 count as booleans here but not as kAnyObject.
        case kBoolean: return hasName(value, {"true", "1", "false", "0"});
        case kString: return hasName(value, {"string"});
        case kAnyObject: return hasName(value, {"integer", "real", "true", "false", "string", "dict"});
        default: return hasName(value, {"dict"});
    }
}

// The first key node is kept and later ones only mark the entry as repeated; each kind keeps its
// first value. With "a" holding an integer and then a string, the number comes from the first pair
// and the string from the second.
void PlistDictionary::notePair(KeyEntry& entry, pugi::xml_node keyNode) {
    if (entry.key)
        entry.repeated = true;
    else
        entry.key = keyNode;
    pugi::xml_node value = keyNode.next_sibling();
    // A key with no element after it records only the key.
    if (value.type() != pugi::node_element) return;
    for (int kind = 0; kind < kValueKindCount; ++kind)
        if (!entry.values[kind] && isOfKind(value, static_cast<ValueKind>(kind))) entry.values[kind] = value;
}

PlistDictionary::KeyIndex& PlistDictionary::buildIndex(pugi::xml_node dict) {
    KeyIndex& index = indexes[dict.internal_object()];
    index.clear();
    for (pugi::xml_node node = dict.child("key"); node; node = node.next_sibling("key"))
        notePair(index[node.child_value()], node);
    return index;
}

const PlistDictionary::KeyEntry* PlistDictionary::findEntry(const std::string& key) {
    pugi::xml_node dict = current();
    if (!dict) return nullptr;
    auto indexed = indexes.find(dict.internal_object());
    if (indexed == indexes.end()) {
        scratch = KeyEntry();
        size_t pairs = 0;
        for (pugi::xml_node node = dict.child("key"); node; node = node.next_sibling("key")) {
            // Past kIndexedSize pairs the scan stops and a lasting index of the whole dict answers
            // this and later lookups.
            if (++pairs > kIndexedSize) {
                KeyIndex& index = buildIndex(dict);
                auto found = index.find(key);
                return found == index.end() ? nullptr : &found->second;
            }
            if (key == node.child_value()) notePair(scratch, node);
        }
        // Points at scratch, which the next unindexed lookup overwrites.
        return scratch.key ? &scratch : nullptr;
    }
    auto found = indexed->second.find(key);
    return found == indexed->second.end() ? nullptr : &found->second;
}

pugi::xml_node PlistDictionary::findValue(const std::string& key, ValueKind kind) {
    const KeyEntry* entry = findEntry(key);
    // Null when the key is present but has no value of the asked kind.
    return entry ? entry->values[kind] : pugi::xml_node();
}

void PlistDictionary::forgetIndexesUnder(pugi::xml_node node) {
    if (indexes.empty() || !node) return;
    indexes.erase(node.internal_object());
    // Removed nodes are recycled by the document, so no index may outlive its dictionary.
    for (pugi::xml_node at = node.first_child(); at && at != node;) {
        if (at.type() == pugi::node_element) indexes.erase(at.internal_object());
        if (at.first_child()) {
            at = at.first_child();
            continue;
        }
        while (at != node && !at.next_sibling()) at = at.parent();
        if (at != node) at = at.next_sibling();
    }
}

// --- reading ---

int PlistDictionary::getIntegerForKey(const std::string& key) {
    pugi::xml_node value = findValue(key, kNumber);
    // Parses up to the first non-digit, so a real "2.7" reads as 2 and non-numeric text as 0.
    return value ? static_cast<int>(std::strtol(value.child_value(), nullptr, 10)) : 0;
}

float PlistDictionary::getFloatForKey(const std::string& key) {
    pugi::xml_node value = findValue(key, kNumber);
    return value ? static_cast<float>(std::strtod(value.child_value(), nullptr)) : 0.0f;
}

bool PlistDictionary::getBoolForKey(const std::string& key) {
    pugi::xml_node value = findValue(key, kBoolean);
    // Only true and 1 elements read as true; a missing key gives false.
    return value && hasName(value, {"true", "1"});
}

std::string PlistDictionary::getStringForKey(const std::string& key) { return findValue(key, kString).child_value(); }

CCObject* PlistDictionary::getObjectForKey(const std::string& key) {
    pugi::xml_node value = findValue(key, kAnyObject);
    if (!value) return nullptr;
    const char* name = value.name();
    const char* text = value.child_value();
    // Formatted on the stack: a large save reads thousands of these.
    char formatted[64];
    if (std::strcmp(name, "integer") == 0) {
        // Integers are parsed and printed again, so "007" becomes "7".
        std::snprintf(formatted, sizeof formatted, "%i", static_cast<int>(std::strtol(text, nullptr, 10)));
        return CCString::create(formatted);
    }
    if (std::strcmp(name, "real") == 0) {
        const float value = static_cast<float>(std::strtod(text, nullptr));
        // Reals become six-decimal text, 0.5 as "0.500000".
        std::snprintf(formatted, sizeof formatted, "%f", static_cast<double>(value));
        return CCString::create(formatted);
    }
    if (std::strcmp(name, "true") == 0) return CCString::create("1");
    if (std::strcmp(name, "false") == 0) return CCString::create("0");
    if (std::strcmp(name, "string") == 0) return CCString::create(text);

    // Steps in only to read the marker and kind, then steps out, because each getter below steps
    // in again by key.
    nodeStack.push_back(value);
    bool isArray = getBoolForKey(kArrayMarker);
    int kind = getIntegerForKey(kEncodedKind);
    stepOutOfSubDict();
    if (kind != 0) return decodeObjectForKey(key);
    if (isArray) return getArrayForKey(key);
    return getDictForKey(key);
}

void PlistDictionary::readEntriesInto(CCDictionary* dictionary) {
    // Walks two children at a time on the basis that keys and values alternate; node is each key
    // element.
    for (pugi::xml_node node = current().first_child(); node; node = node.next_sibling().next_sibling()) {
        std::string key = node.child_value();
        if (CCObject* object = getObjectForKey(key)) dictionary->setObject(object, key);
    }
}

CCDictionary* PlistDictionary::getDictForKey(const std::string& key) {
    CCDictionary* dictionary = CCDictionary::create();
    // A missing key, or the depth limit, gives an empty dictionary, unlike getArrayForKey, which
    // returns null.
    if (!stepIntoSubDictWithKey(key)) return dictionary;
    readEntriesInto(dictionary);
    stepOutOfSubDict();
    return dictionary;
}

// Reads the current dict in place, without stepping into a sub dict.
CCDictionary* PlistDictionary::getDictForKey() {
    CCDictionary* dictionary = CCDictionary::create();
    readEntriesInto(dictionary);
    return dictionary;
}

CCArray* PlistDictionary::getArrayForKey(const std::string& key) {
    if (!stepIntoSubDictWithKey(key)) return nullptr;
    CCArray* array = CCArray::create();
    for (pugi::xml_node node = current().first_child(); node; node = node.next_sibling().next_sibling()) {
        std::string itemKey = node.child_value();
        if (itemKey == kArrayMarker) continue;
        // Items are added in document order, and one that reads as null is skipped, so later items
        // move up one place.
        if (CCObject* object = getObjectForKey(itemKey)) array->addObject(object);
    }
    stepOutOfSubDict();
    return array;
}

CCObject* PlistDictionary::decodeObjectForKey(const std::string& key) {
    if (!stepIntoSubDictWithKey(key)) return nullptr;
    // The kind is read inside the sub dict, after stepping in.
    CCObject* object = decodeObjectFromDictionary(getIntegerForKey(kEncodedKind), this);
    stepOutOfSubDict();
    return object;
}

bool PlistDictionary::stepIntoSubDictWithKey(const std::string& key) {
    // Bounds the recursion through getObjectForKey: at kMaxDepth open dicts no further dict can be
    // entered, so anything deeper reads as empty or null.
    if (nodeStack.size() >= kMaxDepth) return false;
    pugi::xml_node value = findValue(key, kSubDict);
    if (!value) return false;
    nodeStack.push_back(value);
    return true;
}

void PlistDictionary::stepOutOfSubDict() {
    // The root dict is never popped, so an extra step out does nothing.
    if (nodeStack.size() >= 2) nodeStack.pop_back();
}

int PlistDictionary::getNumKeys() {
    int children = 0;
    for (pugi::xml_node node = current().first_child(); node; node = node.next_sibling()) ++children;
    // A trailing key with no value still counts: five children give three keys.
    return (children + 1) / 2;
}

std::string PlistDictionary::getKey(int index) {
    if (index < 0) return std::string();
    pugi::xml_node node = current().first_child();
    // Moves two children per step; an index past the end gives a null node and so an empty string.
    for (int i = 0; node && i < index; ++i) node = node.next_sibling().next_sibling();
    return node.child_value();
}

CCObject* decodeObjectFromDictionary(int kind, PlistDictionary* dictionary) { return nullptr; }
