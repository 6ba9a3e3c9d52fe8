#pragma once
// The TMX tile map format read into plain records: CCTMXMapInfo (the map), CCTMXTilesetInfo (one
// tileset) and CCTMXLayerInfo (one tile layer with its decoded global tile ids).
//
// A global tile id (GID) is a plain 32-bit number: 0 is an empty cell, any other names tile
// (GID - firstGid) of the tileset whose firstGid it reaches; there are no flag bits.
// Tile data must be base64, optionally gzip or zlib compressed, read per "data" element; it
// holds width x height little-endian GIDs, the top row first.
//
// A map that cannot be used is refused whole: the initialiser returns false and logs one line
// naming the file and the reason. Elements whose parent record is missing ("tile" or "image"
// before any "tileset", "data" outside a "layer", "object" outside an "objectgroup") are skipped
// with a log line. External tilesets are read one level deep from relative paths without "..".
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/CCArray.h"
#include "base/CGGeometry.h"
#include "base/NSObject.h"
#include "platform/PlistValue.h"

namespace pugi {
class xml_node;
}

namespace glimward {

class CCTMXObjectGroup;

enum {
    CCTMXOrientationOrtho = 0,
    CCTMXOrientationHex = 1,
    CCTMXOrientationIso = 2,
};

// Encoding bits of the "data" element being read.
enum {
    TMXLayerAttribNone = 1 << 0,
    TMXLayerAttribBase64 = 1 << 1,
    TMXLayerAttribGzip = 1 << 2,
    TMXLayerAttribZlib = 1 << 3,
};

// The record a following "property" element belongs to.
enum {
    TMXPropertyNone = 0,
    TMXPropertyMap,
    TMXPropertyLayer,
    TMXPropertyObjectGroup,
    TMXPropertyObject,
    TMXPropertyTile,
};

// GID to that tile's properties (name to string).
using CCTMXTileProperties = std::map<uint32_t, platform::PlistValue>;

// The one log line of a refused map: "TMX map refused: <file>: <reason>".
void ccLogTMXRefusal(const std::string& file, const std::string& reason);

class CCTMXTilesetInfo : public NSObject {
public:
    // Autoreleased.
    static CCTMXTilesetInfo* tilesetInfo();

    const std::string& name() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    uint32_t firstGid() const { return firstGid_; }
    void setFirstGid(uint32_t gid) { firstGid_ = gid; }
    CGSize tileSize() const { return tileSize_; }
    void setTileSize(CGSize size) { tileSize_ = size; }
    uint32_t spacing() const { return spacing_; }
    void setSpacing(uint32_t spacing) { spacing_ = spacing; }
    uint32_t margin() const { return margin_; }
    void setMargin(uint32_t margin) { margin_ = margin; }
    const std::string& sourceImage() const { return sourceImage_; }
    void setSourceImage(const std::string& path) { sourceImage_ = path; }
    // Pixels; set by the layer once it has loaded the image.
    CGSize imageSize() const { return imageSize_; }
    void setImageSize(CGSize size) { imageSize_ = size; }

    // Whole tiles in one row of the image; 0 when the image is narrower than a tile or the tile
    // size is zero, so that no tile can be placed.
    int tilesPerRow() const;
    // The tile's rectangle in the image, in pixels; the zero rectangle while tilesPerRow() is 0.
    CGRect rectForGID(uint32_t gid) const;

private:
    std::string name_;
    uint32_t firstGid_ = 0;
    CGSize tileSize_;
    uint32_t spacing_ = 0;
    uint32_t margin_ = 0;
    std::string sourceImage_;
    CGSize imageSize_;
};

class CCTMXLayerInfo : public NSObject {
public:
    // Autoreleased.
    static CCTMXLayerInfo* layerInfo();

    const std::string& name() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    // In tiles.
    CGSize layerSize() const { return layerSize_; }
    void setLayerSize(CGSize size) { layerSize_ = size; }
    // width x height GIDs, row by row from the top; empty until the layer's data is decoded.
    // The tiled map's layer takes the array over (moves it out).
    std::vector<uint32_t>& tiles() { return tiles_; }
    const std::vector<uint32_t>& tiles() const { return tiles_; }
    bool visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    uint8_t opacity() const { return opacity_; }
    void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint32_t minGID() const { return minGID_; }
    void setMinGID(uint32_t gid) { minGID_ = gid; }
    uint32_t maxGID() const { return maxGID_; }
    void setMaxGID(uint32_t gid) { maxGID_ = gid; }
    platform::PlistValue& properties() { return properties_; }
    const platform::PlistValue& properties() const { return properties_; }
    // In tiles.
    CGPoint offset() const { return offset_; }
    void setOffset(CGPoint offset) { offset_ = offset; }

private:
    std::string name_;
    CGSize layerSize_;
    std::vector<uint32_t> tiles_;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    uint32_t minGID_ = 100000;
    uint32_t maxGID_ = 0;
    platform::PlistValue properties_ = platform::PlistValue::dict();
    CGPoint offset_;
};

class CCTMXMapInfo : public NSObject {
public:
    // Autoreleased; null when the map is refused.
    static CCTMXMapInfo* formatWithTMXFile(const std::string& tmxFile);
    ~CCTMXMapInfo() override;
    bool initWithTMXFile(const std::string& tmxFile);

    const std::string& filename() const { return filename_; }
    int orientation() const { return orientation_; }
    void setOrientation(int orientation) { orientation_ = orientation; }
    // In tiles.
    CGSize mapSize() const { return mapSize_; }
    void setMapSize(CGSize size) { mapSize_ = size; }
    // In pixels.
    CGSize tileSize() const { return tileSize_; }
    void setTileSize(CGSize size) { tileSize_ = size; }
    // CCTMXTilesetInfo, CCTMXLayerInfo and CCTMXObjectGroup records in file order.
    CCArray* tilesets() const { return tilesets_; }
    CCArray* layers() const { return layers_; }
    CCArray* objectGroups() const { return objectGroups_; }
    platform::PlistValue& properties() { return properties_; }
    const platform::PlistValue& properties() const { return properties_; }
    CCTMXTileProperties& tileProperties() { return tileProperties_; }
    const CCTMXTileProperties& tileProperties() const { return tileProperties_; }

    // Parses one file into this record: the map file, or an external tileset named by it.
    // False (with the one log line) when the map is refused.
    bool parseXMLFile(const std::string& xmlFilename);

private:
    void walk(const pugi::xml_node& document);
    void parserDidStartElement(const pugi::xml_node& element);
    void parserDidEndElement(const pugi::xml_node& element);
    void parserFoundCharacters(const char* text);

    void startMap(const pugi::xml_node& element);
    void startTileset(const pugi::xml_node& element);
    void startExternalTileset(const pugi::xml_node& element, const std::string& source);
    void startTile(const pugi::xml_node& element);
    void startLayer(const pugi::xml_node& element);
    void startObjectGroup(const pugi::xml_node& element);
    void startImage(const pugi::xml_node& element);
    void startData(const pugi::xml_node& element);
    void startObject(const pugi::xml_node& element);
    void startProperty(const pugi::xml_node& element);
    void endData();
    bool decodeTiles(std::vector<uint32_t>& tiles);

    // Logs the one line and stops the parse.
    void refuse(const std::string& reason);
    // Logs an element that is left out; the parse goes on.
    void skip(const std::string& what);
    CCTMXTilesetInfo* lastTileset() const;
    CCTMXLayerInfo* lastLayer() const;
    CCTMXObjectGroup* lastObjectGroup() const;
    // The map file's folder, with its slash; external files and images are relative to it.
    std::string mapFolder() const;

    std::string filename_;
    int orientation_ = CCTMXOrientationOrtho;
    CGSize mapSize_;
    CGSize tileSize_;
    CCArray* tilesets_ = nullptr;
    CCArray* layers_ = nullptr;
    CCArray* objectGroups_ = nullptr;
    platform::PlistValue properties_ = platform::PlistValue::dict();
    CCTMXTileProperties tileProperties_;

    std::string currentString;
    bool storingCharacters = false;
    int layerAttribs = TMXLayerAttribNone;
    int parentElement = TMXPropertyNone;
    uint32_t parentGID_ = 0;
    // The file being read, for log lines, and how deep in external tilesets it is.
    std::string currentFile_;
    int fileDepth_ = 0;
    // The first GID the map gives an external tileset whose file names none.
    uint32_t externalFirstGid_ = 0;
    bool refused_ = false;
};

}  // namespace glimward
