#pragma once
// The bundle manifest: one line per generated file or frame.
//
//   sheet  NAME format=0|1|2|3                  starts a sprite sheet (NAME.plist + NAME.png, and -hd);
//          texture=pvr.ccz [pixels=8888|4444|5551|565] [dither=1]
//                                               ... with its texture as NAME.pvr.ccz instead
//   frame  NAME WxH KIND key=value ...          one frame of the last sheet (size in points)
//   image  NAME WxH KIND key=value ...          a standalone PNG (and its -hd twin); a NAME ending in
//                                               ".pvr.ccz" is a PVR texture (pixels, dither as a sheet's)
//   font   NAME face=FILE size=N key=value ...  a bitmap font (.fnt + page PNG, and -hd)
//   sound  NAME KIND key=value ...              a short 16-bit PCM effect (.caf)
//   music  NAME key=value ...                   a Vorbis music loop (.ogg)
//   particle NAME key=value ...                 a particle property list
//   copy   NAME                                 a hand-written file copied from the resources folder
//   settings NAME key=value ...                 a settings property list of string values
// Values holding blanks are quoted: text="Play Now". '#' starts a comment outside quotes.
#include <map>
#include <string>
#include <vector>

#include "tools/bundlegen/Image.h"
#include "tools/bundlegen/PvrFile.h"

namespace bundlegen {

class Params {
public:
    void set(const std::string& key, const std::string& value) { values_[key] = value; }
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    std::string text(const std::string& key, const std::string& fallback = "") const;
    float number(const std::string& key, float fallback = 0) const;
    Color color(const std::string& key, Color fallback) const;
    const std::map<std::string, std::string>& all() const { return values_; }

private:
    std::map<std::string, std::string> values_;
};

struct FrameSpec {
    std::string name;
    float width = 0, height = 0;  // points
    std::string kind;
    Params params;
    int line = 0;
};

struct SheetSpec {
    std::string name;  // without extension
    int format = 3;
    std::string textureExtension = ".png";  // or ".pvr.ccz"
    PvrPixels pvrPixels = PvrPixels::RGBA8888;
    bool dither = false;  // ordered dithering into a 16-bit form
    std::vector<FrameSpec> frames;
};

struct FontSpec {
    std::string name;  // with ".fnt"
    Params params;
};

struct SoundSpec {
    std::string name;
    std::string kind;  // effect kind, or "music"
    Params params;
};

struct ParticleSpec {
    std::string name;
    Params params;
};

struct SettingsSpec {
    std::string name;
    Params params;
};

struct Manifest {
    std::vector<SheetSpec> sheets;
    std::vector<FrameSpec> images;
    std::vector<FontSpec> fonts;
    std::vector<SoundSpec> sounds;
    std::vector<ParticleSpec> particles;
    std::vector<std::string> copies;
    std::vector<SettingsSpec> settings;

    // Every file name the bundle will hold, -hd twins included.
    std::vector<std::string> outputs() const;
};

// "name.png" + "-hd" -> "name-hd.png".
std::string withSuffix(const std::string& name, const std::string& suffix);

// Parses manifest text; on failure `error` names the line and the problem.
bool parseManifest(const std::string& text, Manifest& out, std::string& error);
bool loadManifest(const std::string& path, Manifest& out, std::string& error);

}  // namespace bundlegen
