#pragma once
// Where an engine looks a resource up and finds nothing (a file, a sheet frame, a texture, a font,
// a sound), it reports the name here; a bundle check listens and lists what the bundle lacks.
// Reports come from any thread; with no listener they cost one lock.
#include <functional>
#include <string>

namespace platform {

enum class ResourceKind { kFile, kFrame, kTexture, kFont, kSound };

const char* resourceKindName(ResourceKind kind);

using ResourceMissListener = std::function<void(ResourceKind kind, const std::string& name)>;
// Returns the listener it replaces; an empty one stops the reports.
ResourceMissListener setResourceMissListener(ResourceMissListener listener);
void reportResourceMiss(ResourceKind kind, const std::string& name);

}  // namespace platform
