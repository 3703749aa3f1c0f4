#pragma once
// What the alternate-asset modules share: the switch, the pool that turns path texts
// into addresses valid for the whole run, the registry of sprite chunk names and the
// test for an "alt/" copy of a path.
//
// Lock order: a module may pool a text while it holds its own mutex (its mutex first,
// then the pool's); the pool takes no other lock.
#include <memory>
#include <mutex>
#include <string>

namespace Yarro {
class Texture;
}

// The "__VRK__" text that marks a resource path kept where an address is expected.
inline constexpr char kAltPathPointerPrefix[] = "__VRK__";

// The texture at path loaded on this thread (exact: without its "alt/" copy); null when
// none loads or it has no image.
std::shared_ptr<Yarro::Texture> AltAssets_LoadTexture(const std::string& path, bool exact);
// Whether the resource manager prefers "alt/" copies; false without a resource manager.
bool AltAssets_IsEnabled();
// Whether a loaded archive holds "alt/" followed by path; false without archives.
bool AltAssets_HasAltFile(const std::string& path);

// A zero-terminated copy of text that lives until the process ends; equal texts
// always give the same address.
const char* HdPathPool_Intern(const std::string& text);

// Sprite chunk header address → pooled chunk name ("__VRK__" and the chunk texture's
// path). Remember does nothing when either is null and replaces an earlier entry.
void ChunkNameRegistry_Remember(const void* chunk, const char* name);
// The pooled name of chunk; null when chunk is null or unknown.
const char* ChunkNameRegistry_Lookup(const void* chunk);
void ChunkNameRegistry_Forget(const void* chunk);
// The registry's mutex, which also guards the caches of the sprite-chunk module; the
// lookup below is for callers that hold it.
std::mutex& ChunkNameRegistry_Mutex();
const char* ChunkNameRegistry_LookupLocked(const void* chunk);
