/*
 * tmxMap joins the XML prologue, the map element, the tileset text and each layer from tmxLayer
 * into one document. Callers join their tmxTileset results into a single string before passing
 * them in. tmxLayer turns a layer's GIDs into little-endian bytes and then into base64 with
 * base64Of. Layer width and height are written as given and are not checked against the number of
 * GIDs.
 */
#pragma once
// TMX map texts built for tests: plain base64 layers from GID arrays, tilesets and properties as
// XML snippets.
#include <cstdint>
#include <string>
#include <vector>

namespace glimward::test {

inline std::string base64Of(const std::vector<uint8_t>& bytes) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Every 3 input bytes become 4 characters, and a short final group is padded with '='. For
    // example, bytes 1,0 give group 0x010000, which encodes as "AQA=".
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t group = uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) group |= uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) group |= bytes[i + 2];
        out += alphabet[group >> 18 & 63];
        out += alphabet[group >> 12 & 63];
        out += i + 1 < bytes.size() ? alphabet[group >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[group & 63] : '=';
    }
    return out;
}

struct TmxLayer {
    std::string name;
    int width, height;
    std::vector<uint32_t> gids;  // top row first
    std::string attributes = "";  // extra attributes of the layer element
    std::string properties = "";  // <property .../> elements
};

inline std::string tmxLayer(const TmxLayer& layer) {
    std::vector<uint8_t> bytes;
    for (uint32_t gid : layer.gids)
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(gid >> shift));
    std::string text = " <layer name=\"" + layer.name + "\" width=\"" + std::to_string(layer.width) + "\" height=\"" +
                       std::to_string(layer.height) + "\" " + layer.attributes + ">\n";
    if (!layer.properties.empty()) text += "  <properties>" + layer.properties + "</properties>\n";
    return text + "  <data encoding=\"base64\">" + base64Of(bytes) + "</data>\n </layer>\n";
}

inline std::string tmxTileset(uint32_t firstGid, int tileWidth, int tileHeight, const std::string& image) {
    // The tileset is named "t" plus its first GID, so tilesets in one map get distinct names as
    // long as their first GIDs differ.
    return " <tileset firstgid=\"" + std::to_string(firstGid) + "\" name=\"t" + std::to_string(firstGid) +
           "\" tilewidth=\"" + std::to_string(tileWidth) + "\" tileheight=\"" + std::to_string(tileHeight) +
           "\">\n  <image source=\"" + image + "\"/>\n </tileset>\n";
}

inline std::string tmxMap(const std::string& orientation, int width, int height, int tileWidth, int tileHeight,
                          const std::string& tilesets, const std::vector<TmxLayer>& layers) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.0\" orientation=\"" + orientation +
                       "\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
                       "\" tilewidth=\"" + std::to_string(tileWidth) + "\" tileheight=\"" +
                       std::to_string(tileHeight) + "\">\n" + tilesets;
    for (const TmxLayer& layer : layers) text += tmxLayer(layer);
    return text + "</map>\n";
}

}  // namespace glimward::test
