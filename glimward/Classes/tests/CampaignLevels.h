#pragma once
// The level files the generated bundle ships (every Level*.plist and the title's LevelCave.plist),
// found by name so that each new level is checked the day it lands, and what each file says of
// itself, read on its own without the game's loader.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "platform/Plist.h"

namespace glimward::test {

inline const std::string& campaignBundle() {
    static const std::string dir = GLIMWARD_BUNDLE_DIR;
    return dir;
}

// Level001.plist, Level002.plist, ...: the levels a player walks through on the map.
inline bool isCampaignLevel(const std::string& file) {
    static const std::regex pattern("Level[0-9]{3}\\.plist");
    return std::regex_match(file, pattern);
}

// Every level file in the bundle (sheets such as LevelObjectsSheet.plist are not levels), sorted,
// the title backdrop last.
inline std::vector<std::string> bundledLevelFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(campaignBundle())) {
        const std::string name = entry.path().filename().string();
        static const std::regex level("Level[0-9]+\\.plist");
        if (std::regex_match(name, level)) files.push_back(name);
    }
    std::sort(files.begin(), files.end());
    if (std::filesystem::exists(std::filesystem::path(campaignBundle()) / "LevelCave.plist"))
        files.push_back("LevelCave.plist");
    return files;
}

inline int campaignLevelCount() {
    int count = 0;
    for (const std::string& file : bundledLevelFiles()) count += isCampaignLevel(file);
    return count;
}

inline platform::PlistValue readBundledLevel(const std::string& file) {
    return platform::Plist::loadFile(campaignBundle() + "/" + file);
}

// The level's own counts: its container sizes and the section grid its "levelSize" asks for.
struct LevelFileCounts {
    int blocks = 0;
    int triggers = 0;
    int npcs = 0;
    int sections = 0;
};

// "{w, h}" -> the two numbers; zeros when the text is not a point.
inline void parsePoint(const std::string& text, double* x, double* y) {
    *x = *y = 0;
    std::sscanf(text.c_str(), " { %lf , %lf }", x, y);
}

inline LevelFileCounts countsOf(const platform::PlistValue& level) {
    LevelFileCounts counts;
    auto dicts = [&](const char* key) {
        int n = 0;
        const platform::PlistValue& container = level.get(key);
        for (size_t i = 0; i < container.size(); ++i) n += container.at(i).isDict();
        return n;
    };
    counts.blocks = dicts("blockContainer");
    counts.triggers = dicts("triggerContainer");
    counts.npcs = dicts("npcContainer");
    double width = 0, height = 0;
    parsePoint(level.getString("levelSize"), &width, &height);
    // Square cells of 200 over the level and one spare cell each way.
    counts.sections = static_cast<int>(std::ceil((width + 200) / 200) * std::ceil((height + 200) / 200));
    return counts;
}

}  // namespace glimward::test
