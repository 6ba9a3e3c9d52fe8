/*
 * Reads a TMX map file into records of tilesets, layers and object groups, plus map, layer, group,
 * object and per-GID tile properties. pugixml parses the file, and walk replays the tree as start,
 * text and end events that dispatch on element name. The parentElement state records which
 * container was opened last, so property elements attach to it. Layer text is collected between
 * the start and end of a base64 "data" element and then decoded into GIDs. Refusal is sticky: the
 * first one logs a line and stops the walk and every enclosing parse, while skip only logs and
 * goes on.
 */
#include "tilemaps/CCTMXMapInfo.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "support/CCFileUtils.h"
#include "tilemaps/CCTMXObjectGroup.h"
#include "support/ZipUtils.h"
#include "base/base64.h"
#include "base/ccCreate.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"

namespace glimward {

namespace {

// A missing attribute reads as 0 here and as an empty string in stringAttribute, so later checks
// see zero sizes or empty names rather than an error.
int intAttribute(const pugi::xml_node& element, const char* name) { return element.attribute(name).as_int(); }

std::string stringAttribute(const pugi::xml_node& element, const char* name) {
    return element.attribute(name).value();
}

// Truncates towards zero, clamped to the 32-bit range; NaN reads as 0.
int64_t truncated(double value) {
    // NaN is the only value that compares unequal to itself.
    if (!(value == value)) return 0;
    if (value > 2147483647.0) return 2147483647;
    if (value < -2147483648.0) return -2147483647 - 1;
    return static_cast<int64_t>(value);
}

}  // namespace

void ccLogTMXRefusal(const std::string& file, const std::string& reason) {
    platform::logLine("TMX map refused: " + file + ": " + reason);
}

// ---- CCTMXTilesetInfo ----

CCTMXTilesetInfo* CCTMXTilesetInfo::tilesetInfo() {
    auto* info = new CCTMXTilesetInfo();
    return ccAutoreleased(info, info->init());
}

// Counts whole tiles across the image after the margins, with one spacing gap between neighbours.
// For example, image 100 wide, margin 2, spacing 1 and tile 32 gives trunc((100 - 4 + 1) / 33) =
// 2. The result is 0 for a non-positive tile size or an image narrower than one tile.
int CCTMXTilesetInfo::tilesPerRow() const {
    const double step = double(tileSize_.width) + spacing_;
    if (tileSize_.width <= 0 || tileSize_.height <= 0 || step <= 0) return 0;
    const double perRow = std::trunc((double(imageSize_.width) - 2.0 * margin_ + spacing_) / step);
    return perRow < 1 ? 0 : static_cast<int>(truncated(perRow));
}

// Tiles are numbered row by row from firstGid. For example, with 2 per row, firstGid 1, gid 4,
// tile 32, spacing 1 and margin 2: n = 3 gives column 1 and row 1, so the origin is (35, 35). A
// zero rect comes back when no tile fits in a row.
CGRect CCTMXTilesetInfo::rectForGID(uint32_t gid) const {
    const int perRow = tilesPerRow();
    if (perRow == 0) return CGRectZero;
    const uint32_t n = gid - firstGid_;
    CGRect rect;
    rect.size = tileSize_;
    rect.origin.x = float(double(n % uint32_t(perRow)) * (tileSize_.width + spacing_) + margin_);
    rect.origin.y = float(double(n / uint32_t(perRow)) * (tileSize_.height + spacing_) + margin_);
    return rect;
}

// ---- CCTMXLayerInfo ----

CCTMXLayerInfo* CCTMXLayerInfo::layerInfo() {
    auto* info = new CCTMXLayerInfo();
    return ccAutoreleased(info, info->init());
}

// ---- CCTMXMapInfo ----

CCTMXMapInfo* CCTMXMapInfo::formatWithTMXFile(const std::string& tmxFile) {
    auto* info = new CCTMXMapInfo();
    return ccAutoreleased(info, info->initWithTMXFile(tmxFile));
}

// The arrays are null when NSObject::init failed before they were made, hence the checks.
CCTMXMapInfo::~CCTMXMapInfo() {
    if (tilesets_) tilesets_->release();
    if (layers_) layers_->release();
    if (objectGroups_) objectGroups_->release();
}

// The arrays must exist before parsing because the start handlers append to them. currentFile_ is
// set back to the map so that the check below names the map and not a tileset file.
bool CCTMXMapInfo::initWithTMXFile(const std::string& tmxFile) {
    if (!NSObject::init()) return false;
    filename_ = tmxFile;
    tilesets_ = new CCArray();
    tilesets_->initWithCapacity(4);
    layers_ = new CCArray();
    layers_->initWithCapacity(4);
    objectGroups_ = new CCArray();
    objectGroups_->initWithCapacity(4);
    currentString.reserve(1024);
    if (!parseXMLFile(filename_)) return false;
    currentFile_ = filename_;
    // A layer whose "data" never decoded keeps an empty tile array; such a map is refused as a
    // whole.
    for (NSObject* object : *layers_) {
        auto* layer = static_cast<CCTMXLayerInfo*>(object);
        if (layer->tiles().empty()) {
            refuse("layer \"" + layer->name() + "\" has no tile data");
            return false;
        }
    }
    return true;
}

// Saves and restores currentFile_ so that a nested external-tileset parse logs under its own name.
// The return value reads the sticky refused_ flag, so a failure inside a nested file also fails
// the outer parse.
bool CCTMXMapInfo::parseXMLFile(const std::string& xmlFilename) {
    const std::string previousFile = currentFile_;
    currentFile_ = xmlFilename;
    unsigned char* bytes = nullptr;
    const long length = ccLoadFileIntoMemory(CCFileUtils::fullPathFromRelativePath(xmlFilename).c_str(), &bytes);
    if (length < 0) {
        refuse("Error parsing file: " + xmlFilename + ". (cannot be read)");
        return false;
    }
    // pugixml reads no DTD, expands no entity beyond the predefined ones and fetches nothing.
    pugi::xml_document document;
    const pugi::xml_parse_result result =
        document.load_buffer(bytes, static_cast<size_t>(length), pugi::parse_default, pugi::encoding_auto);
    // load_buffer copies the buffer, so the file bytes can be freed right after loading, whatever
    // the result.
    std::free(bytes);
    if (!result) {
        refuse("Error parsing file: " + xmlFilename + ". (" + result.description() + " at byte " +
               std::to_string(result.offset) + ")");
        return false;
    }
    walk(document);
    currentFile_ = previousFile;
    return !refused_;
}

// Visits the tree in document order as a stream of start, text and end events, without recursion
// so that deep nesting cannot exhaust the stack.
void CCTMXMapInfo::walk(const pugi::xml_node& document) {
    // The walk goes down to the first child when there is one. Otherwise it climbs through
    // parents, sending each element's end event, until a node with a next sibling is found;
    // reaching the document node ends it. Every handler call is followed by a refused_ check, so
    // no events come after a refusal.
    pugi::xml_node node = document.first_child();
    while (node && !refused_) {
        if (node.type() == pugi::node_element)
            parserDidStartElement(node);
        else if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            parserFoundCharacters(node.value());
        if (refused_) return;
        if (pugi::xml_node child = node.first_child()) {
            node = child;
            continue;
        }
        for (;;) {
            if (node.type() == pugi::node_element) parserDidEndElement(node);
            if (refused_) return;
            if (pugi::xml_node next = node.next_sibling()) {
                node = next;
                break;
            }
            node = node.parent();
            if (!node || node == document) return;
        }
    }
}

// Text is kept only while a base64 layer "data" element is open; all other character data is
// dropped.
void CCTMXMapInfo::parserFoundCharacters(const char* text) {
    if (storingCharacters) currentString += text;
}

// Unknown element names are ignored. Most handlers set parentElement, which decides where later
// "property" elements go.
void CCTMXMapInfo::parserDidStartElement(const pugi::xml_node& element) {
    const char* name = element.name();
    if (std::strcmp(name, "map") == 0)
        startMap(element);
    else if (std::strcmp(name, "tileset") == 0)
        startTileset(element);
    else if (std::strcmp(name, "tile") == 0)
        startTile(element);
    else if (std::strcmp(name, "layer") == 0)
        startLayer(element);
    else if (std::strcmp(name, "objectgroup") == 0)
        startObjectGroup(element);
    else if (std::strcmp(name, "image") == 0)
        startImage(element);
    else if (std::strcmp(name, "data") == 0)
        startData(element);
    else if (std::strcmp(name, "object") == 0)
        startObject(element);
    else if (std::strcmp(name, "property") == 0)
        startProperty(element);
}

// Only these containers reset parentElement. A "tile" end leaves TMXPropertyTile in place, so
// properties that follow still go to that tile until another container starts.
void CCTMXMapInfo::parserDidEndElement(const pugi::xml_node& element) {
    const char* name = element.name();
    if (std::strcmp(name, "data") == 0)
        endData();
    else if (std::strcmp(name, "map") == 0 || std::strcmp(name, "layer") == 0 ||
             std::strcmp(name, "objectgroup") == 0 || std::strcmp(name, "object") == 0)
        parentElement = TMXPropertyNone;
}

// An unknown orientation string leaves orientation_ as it was.
void CCTMXMapInfo::startMap(const pugi::xml_node& element) {
    const std::string orientation = stringAttribute(element, "orientation");
    if (orientation == "orthogonal")
        orientation_ = CCTMXOrientationOrtho;
    else if (orientation == "isometric")
        orientation_ = CCTMXOrientationIso;
    else if (orientation == "hexagonal")
        orientation_ = CCTMXOrientationHex;
    mapSize_ = CGSizeMake(float(intAttribute(element, "width")), float(intAttribute(element, "height")));
    tileSize_ = CGSizeMake(float(intAttribute(element, "tilewidth")), float(intAttribute(element, "tileheight")));
    parentElement = TMXPropertyMap;
}

void CCTMXMapInfo::startTileset(const pugi::xml_node& element) {
    const pugi::xml_attribute source = element.attribute("source");
    if (source) {
        startExternalTileset(element, source.value());
        return;
    }
    const int tileWidth = intAttribute(element, "tilewidth");
    const int tileHeight = intAttribute(element, "tileheight");
    const std::string name = stringAttribute(element, "name");
    if (tileWidth <= 0 || tileHeight <= 0) {
        refuse("tileset \"" + name + "\" has a zero tile size");
        return;
    }
    CCTMXTilesetInfo* tileset = CCTMXTilesetInfo::tilesetInfo();
    tileset->setName(name);
    const pugi::xml_attribute firstGid = element.attribute("firstgid");
    // Precedence makes this (firstGid present or main file) ? attribute : saved value. The map
    // file reads the attribute, 0 when absent; an external file without firstgid takes the value
    // from the map element that named it.
    tileset->setFirstGid(firstGid || fileDepth_ == 0 ? firstGid.as_uint() : externalFirstGid_);
    tileset->setSpacing(element.attribute("spacing").as_uint());
    tileset->setMargin(element.attribute("margin").as_uint());
    tileset->setTileSize(CGSizeMake(float(tileWidth), float(tileHeight)));
    tilesets_->addObject(tileset);
}

// An external tileset file is read into this record; one level only, from below the map's folder.
void CCTMXMapInfo::startExternalTileset(const pugi::xml_node& element, const std::string& source) {
    // The tileset file is parsed into this same record; its own tileset element is handled by
    // startTileset at fileDepth_ 1. Its outcome reaches the caller through the sticky refusal
    // flag.
    if (fileDepth_ > 0) {
        refuse("external tileset names another external tileset (" + source + ")");
        return;
    }
    if (!platform::isSafeRelativeName(source)) {
        refuse("external tileset path must be relative and stay in the map's folder (" + source + ")");
        return;
    }
    // A tileset file made for several maps leaves its first GID to the map that uses it.
    externalFirstGid_ = element.attribute("firstgid").as_uint();
    ++fileDepth_;
    parseXMLFile(mapFolder() + source);
    --fileDepth_;
}

void CCTMXMapInfo::startTile(const pugi::xml_node& element) {
    CCTMXTilesetInfo* tileset = lastTileset();
    if (!tileset) {
        skip("\"tile\" before any \"tileset\"");
        return;
    }
    // Tile ids are relative to the tileset. For example, firstGid 1 and id 5 give GID 6. Assigning
    // an empty dict means a repeated id drops the earlier properties.
    parentGID_ = tileset->firstGid() + element.attribute("id").as_uint();
    tileProperties_[parentGID_] = platform::PlistValue::dict();
    parentElement = TMXPropertyTile;
}

void CCTMXMapInfo::startLayer(const pugi::xml_node& element) {
    CCTMXLayerInfo* layer = CCTMXLayerInfo::layerInfo();
    layer->setName(stringAttribute(element, "name"));
    layer->setLayerSize(CGSizeMake(float(intAttribute(element, "width")), float(intAttribute(element, "height"))));
    // Any value other than "0", including a missing attribute, counts as visible.
    layer->setVisible(stringAttribute(element, "visible") != "0");
    const pugi::xml_attribute opacity = element.attribute("opacity");
    if (opacity) {
        // The fraction is scaled to 0–255 and truncated: 0.5 gives 127, values above 1 give 255,
        // and negative or NaN values give 0, since NaN > 0 is false.
        const double value = 255.0 * opacity.as_double();
        layer->setOpacity(value >= 255.0 ? 255 : value > 0.0 ? static_cast<uint8_t>(value) : 0);
    }
    layer->setOffset(CGPointMake(float(intAttribute(element, "x")), float(intAttribute(element, "y"))));
    layers_->addObject(layer);
    parentElement = TMXPropertyLayer;
}

void CCTMXMapInfo::startObjectGroup(const pugi::xml_node& element) {
    CCTMXObjectGroup* group = CCTMXObjectGroup::objectGroup();
    group->setGroupName(stringAttribute(element, "name"));
    // Group offsets are scaled by the map tile size read in startMap, so x = 2 with 32-pixel tiles
    // gives 64. Before any "map" element the tile size is still zero.
    group->setPositionOffset(CGPointMake(float(intAttribute(element, "x")) * tileSize_.width,
                                         float(intAttribute(element, "y")) * tileSize_.height));
    objectGroups_->addObject(group);
    parentElement = TMXPropertyObjectGroup;
}

void CCTMXMapInfo::startImage(const pugi::xml_node& element) {
    CCTMXTilesetInfo* tileset = lastTileset();
    if (!tileset) {
        skip("\"image\" before any \"tileset\"");
        return;
    }
    // mapFolder comes from the map file name, so an image inside an external tileset still
    // resolves against the map's folder.
    tileset->setSourceImage(mapFolder() + stringAttribute(element, "source"));
}

void CCTMXMapInfo::startData(const pugi::xml_node& element) {
    // Each "data" element states its own encoding; one layer's compression says nothing of the next.
    layerAttribs = TMXLayerAttribNone;
    storingCharacters = false;
    currentString.clear();
    if (std::strcmp(element.parent().name(), "layer") != 0) {
        skip("\"data\" outside a \"layer\"");
        return;
    }
    if (stringAttribute(element, "encoding") == "base64") {
        layerAttribs |= TMXLayerAttribBase64;
        storingCharacters = true;
        const pugi::xml_attribute compression = element.attribute("compression");
        if (compression && std::strcmp(compression.value(), "gzip") == 0) {
            layerAttribs |= TMXLayerAttribGzip;
        } else if (compression && std::strcmp(compression.value(), "zlib") == 0) {
            layerAttribs |= TMXLayerAttribZlib;
        } else if (compression) {
            refuse("TMX: unsupported compression method");
            return;
        }
    }
    // A missing or non-base64 encoding leaves layerAttribs empty and refuses the map.
    if (layerAttribs == TMXLayerAttribNone) refuse("TMX tile map: Only base64 and/or gzip/zlib maps are supported");
}

void CCTMXMapInfo::endData() {
    if (!(layerAttribs & TMXLayerAttribBase64)) return;
    storingCharacters = false;
    std::vector<uint32_t> tiles;
    if (!decodeTiles(tiles)) return;
    // lastLayer is non-null here because startData kept the base64 flag only when the parent
    // element was a "layer".
    lastLayer()->tiles() = std::move(tiles);
    currentString.clear();
}

// The collected text as width x height GIDs; refuses the map when it cannot be that.
bool CCTMXMapInfo::decodeTiles(std::vector<uint32_t>& tiles) {
    CCTMXLayerInfo* layer = lastLayer();
    const CGSize size = layer->layerSize();
    const std::string which = "layer \"" + layer->name() + "\"";
    if (size.width < 1 || size.height < 1) {
        refuse(which + " has no cells");
        return false;
    }
    // The size is computed in double so that a large width times height cannot overflow before the
    // limit check. For example, a 10 x 8 layer needs 320 bytes, which is 80 GIDs.
    const double bytesNeeded = double(size.width) * double(size.height) * 4.0;
    if (bytesNeeded > double(kCCMaxInflatedLength)) {
        refuse(which + " is larger than the data size limit");
        return false;
    }
    const size_t expected = static_cast<size_t>(bytesNeeded);
    unsigned char* bytes = nullptr;
    size_t length = base64Decode(reinterpret_cast<const unsigned char*>(currentString.data()), currentString.size(), &bytes);
    if (!bytes || length == 0) {
        std::free(bytes);
        refuse(which + ": tile data does not decode as base64");
        return false;
    }
    if (layerAttribs & (TMXLayerAttribGzip | TMXLayerAttribZlib)) {
        unsigned char* inflated = nullptr;
        length = ccInflateMemoryWithHint(bytes, length, &inflated, expected);
        std::free(bytes);
        bytes = inflated;
        if (!bytes) {
            refuse(which + ": tile data does not inflate");
            return false;
        }
        // Inflated data must match the expected size exactly. Raw base64 only needs to be at least
        // that long, and any extra bytes are ignored.
        if (length != expected) {
            std::free(bytes);
            refuse(which + ": CCTMXXMLParser: Hint failed!");
            return false;
        }
    } else if (length < expected) {
        std::free(bytes);
        refuse(which + ": base64 tile data holds " + std::to_string(length) + " of " + std::to_string(expected) +
               " bytes");
        return false;
    }
    tiles.resize(expected / 4);
    for (size_t i = 0; i < tiles.size(); ++i) {
        const unsigned char* p = bytes + i * 4;
        // Each GID is four little-endian bytes: 05 00 00 80 reads as 0x80000005, high bits
        // included.
        tiles[i] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    std::free(bytes);
    return true;
}

void CCTMXMapInfo::startObject(const pugi::xml_node& element) {
    CCTMXObjectGroup* group = lastObjectGroup();
    // Objects are accepted only directly inside an "objectgroup", and they join the most recent
    // group.
    if (!group || std::strcmp(element.parent().name(), "objectgroup") != 0) {
        skip("\"object\" outside an \"objectgroup\"");
        return;
    }
    platform::PlistValue object = platform::PlistValue::dict();
    for (const char* key : {"name", "type"})
        if (pugi::xml_attribute attribute = element.attribute(key)) object.set(key, platform::PlistValue::string(attribute.value()));
    const CGPoint offset = group->positionOffset();
    object.set("x", platform::PlistValue::integer(truncated(element.attribute("x").as_double() + offset.x)));
    // The file measures the top edge downwards; objects here give the bottom edge upwards.
    const double mapHeight = double(mapSize_.height) * tileSize_.height;
    const int64_t top = truncated(element.attribute("y").as_double() + offset.y);
    // For example, a map 10 tiles high with 32-pixel tiles is 320 pixels tall; y = 40 and height
    // 16 give 320 - 40 - 16 = 264. A missing height counts as 0.
    object.set("y", platform::PlistValue::integer(truncated(mapHeight - double(top) - intAttribute(element, "height"))));
    // Width and height are stored as the attribute strings, not as numbers.
    for (const char* key : {"width", "height"})
        if (pugi::xml_attribute attribute = element.attribute(key)) object.set(key, platform::PlistValue::string(attribute.value()));
    group->objects().push_back(std::move(object));
    parentElement = TMXPropertyObject;
}

void CCTMXMapInfo::startProperty(const pugi::xml_node& element) {
    const std::string name = stringAttribute(element, "name");
    // Every property value is stored as a string. A property whose target is missing, or that
    // follows an ended container, is dropped.
    platform::PlistValue value = platform::PlistValue::string(stringAttribute(element, "value"));
    platform::PlistValue* target = nullptr;
    switch (parentElement) {
        case TMXPropertyMap: target = &properties_; break;
        case TMXPropertyLayer: target = lastLayer() ? &lastLayer()->properties() : nullptr; break;
        case TMXPropertyObjectGroup: target = lastObjectGroup() ? &lastObjectGroup()->properties() : nullptr; break;
        case TMXPropertyObject:
            if (CCTMXObjectGroup* group = lastObjectGroup(); group && !group->objects().empty())
                target = &group->objects().back();
            break;
        case TMXPropertyTile: target = &tileProperties_[parentGID_]; break;
        default: break;
    }
    if (target) target->set(name, std::move(value));
}

void CCTMXMapInfo::refuse(const std::string& reason) {
    // Only the first reason is logged. Clearing storingCharacters stops any half-collected layer
    // text from growing further.
    if (refused_) return;
    refused_ = true;
    storingCharacters = false;
    ccLogTMXRefusal(currentFile_, reason);
}

// Logs without changing any state, so parsing continues.
void CCTMXMapInfo::skip(const std::string& what) {
    platform::logLine("TMX: " + currentFile_ + ": " + what + " left out");
}

CCTMXTilesetInfo* CCTMXMapInfo::lastTileset() const {
    return static_cast<CCTMXTilesetInfo*>(tilesets_->lastObject());
}

CCTMXLayerInfo* CCTMXMapInfo::lastLayer() const { return static_cast<CCTMXLayerInfo*>(layers_->lastObject()); }

CCTMXObjectGroup* CCTMXMapInfo::lastObjectGroup() const {
    return static_cast<CCTMXObjectGroup*>(objectGroups_->lastObject());
}

std::string CCTMXMapInfo::mapFolder() const {
    // The folder keeps its trailing slash, so "maps/town.tmx" gives "maps/". A bare file name
    // gives an empty prefix.
    const size_t slash = filename_.rfind('/');
    return slash == std::string::npos ? std::string() : filename_.substr(0, slash + 1);
}

}  // namespace glimward
