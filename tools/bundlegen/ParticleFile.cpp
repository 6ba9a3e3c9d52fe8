/*
 * Builds a particle emitter property list from a ParticleSpec. A named preset fills fixed numeric
 * fields, the texture name comes from the spec, and a small sprite drawn through FrameArt is
 * embedded. The sprite is encoded as PNG, gzipped by gzipCompress and stored as base64 text, so
 * the plist carries its own image.
 */
#include "tools/bundlegen/ParticleFile.h"

#include <zlib.h>

#include "platform/Base64.h"

namespace bundlegen {

using platform::PlistValue;

// Compresses in one deflate call at level 9, with the output buffer sized from deflateBound so
// that Z_FINISH can complete without a second pass.
bool gzipCompress(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& out) {
    z_stream stream{};
    // 15 + 16 asks zlib for a gzip wrapper rather than a zlib one.
    if (deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    // The extra 32 bytes give slack beyond deflateBound's estimate.
    out.resize(deflateBound(&stream, uLong(bytes.size())) + 32);
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = uInt(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    int status = deflate(&stream, Z_FINISH);
    // total_out is the number of bytes written, so the buffer is trimmed to the stream.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    // Only a finished stream counts as success; anything short of Z_STREAM_END leaves the output
    // incomplete.
    return status == Z_STREAM_END;
}

namespace {

// A double argument writes a real and an int argument writes an integer, so 90.0 and 40 land as
// different plist types.
void put(PlistValue& d, const char* key, double v) { d.set(key, PlistValue::real(v)); }
void put(PlistValue& d, const char* key, int v) { d.set(key, PlistValue::integer(v)); }

// Writes four keys, the prefix plus Red, Green, Blue and Alpha, each holding a channel in 0..1 as
// a real.
void colour(PlistValue& d, const std::string& prefix, Color c) {
    put(d, (prefix + "Red").c_str(), double(c.r));
    put(d, (prefix + "Green").c_str(), double(c.g));
    put(d, (prefix + "Blue").c_str(), double(c.b));
    put(d, (prefix + "Alpha").c_str(), double(c.a));
}

// A steady preset: 40 particles over one second, spread 40 degrees either side of 90, with gravity
// -120 on y and a finish alpha of zero.
void fallPreset(PlistValue& d) {
    put(d, "maxParticles", 40);
    put(d, "angle", 90.0);
    put(d, "angleVariance", 40.0);
    put(d, "duration", 1.0);
    put(d, "blendFuncSource", 770);
    put(d, "blendFuncDestination", 1);
    colour(d, "startColor", Color{1.0f, 0.9f, 0.35f, 1.0f});
    colour(d, "startColorVariance", Color{0, 0.1f, 0.1f, 0});
    colour(d, "finishColor", Color{1.0f, 0.55f, 0.1f, 0.0f});
    colour(d, "finishColorVariance", Color{0, 0, 0, 0});
    put(d, "startParticleSize", 14.0);
    put(d, "startParticleSizeVariance", 6.0);
    put(d, "finishParticleSize", 4.0);
    put(d, "finishParticleSizeVariance", 2.0);
    put(d, "sourcePositionx", 0.0);
    put(d, "sourcePositiony", 0.0);
    put(d, "sourcePositionVariancex", 6.0);
    put(d, "sourcePositionVariancey", 6.0);
    put(d, "rotationStart", 0.0);
    put(d, "rotationStartVariance", 180.0);
    put(d, "rotationEnd", 0.0);
    put(d, "rotationEndVariance", 360.0);
    put(d, "emitterType", 0);
    put(d, "gravityx", 0.0);
    put(d, "gravityy", -120.0);
    put(d, "speed", 30.0);
    put(d, "speedVariance", 15.0);
    put(d, "radialAcceleration", 0.0);
    put(d, "radialAccelVariance", 0.0);
    put(d, "tangentialAcceleration", 0.0);
    put(d, "tangentialAccelVariance", 0.0);
    put(d, "particleLifespan", 0.6);
    put(d, "particleLifespanVariance", 0.25);
}

// A short preset: 60 particles emitted over 0.15 seconds in every direction (variance 180), at
// speed 120 with a negative radial acceleration and a finish alpha of zero.
void burstPreset(PlistValue& d) {
    put(d, "maxParticles", 60);
    put(d, "angle", 90.0);
    put(d, "angleVariance", 180.0);
    put(d, "duration", 0.15);
    put(d, "blendFuncSource", 770);
    put(d, "blendFuncDestination", 1);
    colour(d, "startColor", Color{1.0f, 0.95f, 0.6f, 1.0f});
    colour(d, "startColorVariance", Color{0, 0.05f, 0.3f, 0});
    colour(d, "finishColor", Color{1.0f, 0.75f, 0.2f, 0.0f});
    colour(d, "finishColorVariance", Color{0, 0, 0, 0});
    put(d, "startParticleSize", 18.0);
    put(d, "startParticleSizeVariance", 8.0);
    put(d, "finishParticleSize", 2.0);
    put(d, "finishParticleSizeVariance", 0.0);
    put(d, "sourcePositionx", 0.0);
    put(d, "sourcePositiony", 0.0);
    put(d, "sourcePositionVariancex", 0.0);
    put(d, "sourcePositionVariancey", 0.0);
    put(d, "rotationStart", 0.0);
    put(d, "rotationStartVariance", 90.0);
    put(d, "rotationEnd", 180.0);
    put(d, "rotationEndVariance", 90.0);
    put(d, "emitterType", 0);
    put(d, "gravityx", 0.0);
    put(d, "gravityy", -60.0);
    put(d, "speed", 120.0);
    put(d, "speedVariance", 40.0);
    put(d, "radialAcceleration", -80.0);
    put(d, "radialAccelVariance", 20.0);
    put(d, "tangentialAcceleration", 0.0);
    put(d, "tangentialAccelVariance", 30.0);
    put(d, "particleLifespan", 0.7);
    put(d, "particleLifespanVariance", 0.2);
}

}  // namespace

bool particlePlist(const ParticleSpec& spec, FrameArt& art, PlistValue& out, std::string& error) {
    out = PlistValue::dict();
    // An unset preset means "burst"; any name other than "fall" or "burst" fails.
    std::string preset = spec.params.text("preset", "burst");
    // The config name drops the last extension. A name without a dot is kept whole, because substr
    // up to npos takes the rest.
    out.set("configName", PlistValue::string(spec.name.substr(0, spec.name.rfind('.'))));
    if (preset == "fall")
        fallPreset(out);
    else if (preset == "burst")
        burstPreset(out);
    else {
        error = spec.name + ": unknown particle preset '" + preset + "'";
        return false;
    }
    out.set("textureFileName", PlistValue::string(spec.params.text("texture")));
    // The embedded image is a soft star the size of the largest particle.
    FrameSpec sprite;
    sprite.name = spec.name;
    // The sprite is 32 by 32 points drawn at scale 1, so the embedded PNG is 32 pixels square.
    sprite.width = sprite.height = 32;
    sprite.kind = spec.params.text("embed", "spot");
    sprite.params.set("icon", "star");
    sprite.params.set("color", "#ffffff");
    sprite.params.set("fill", "0.95");
    Image image;
    std::vector<uint8_t> png, packed;
    // Each step runs only if the one before it succeeded.
    if (!art.draw(sprite, 1, image, error) || !image.encodePng(png) || !gzipCompress(png, packed)) {
        // A message set by draw is kept, and only failures that set none get the generic one.
        if (error.empty()) error = spec.name + ": cannot embed its texture";
        return false;
    }
    out.set("textureImageData", PlistValue::string(platform::base64Encode(packed.data(), packed.size())));
    return true;
}

}  // namespace bundlegen
