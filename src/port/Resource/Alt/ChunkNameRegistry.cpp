/*
 * Maps chunk addresses to pooled names under one mutex, which a caller may hold itself across the
 * locked lookup and work of its own, while the other calls take it themselves.
 */
#include "Resource/Alt/AltAssets.h"

#include <unordered_map>

namespace {

std::unordered_map<const void*, const char*>& Names() {
    static std::unordered_map<const void*, const char*> names;
    return names;
}

} // namespace

std::mutex& ChunkNameRegistry_Mutex() {
    static std::mutex mutex;
    return mutex;
}

const char* ChunkNameRegistry_LookupLocked(const void* chunk) {
    const auto found = Names().find(chunk);
    return found != Names().end() ? found->second : nullptr;
}

void ChunkNameRegistry_Remember(const void* chunk, const char* name) {
    if (chunk == nullptr || name == nullptr) {
        return;
    }
    const char* pooled = HdPathPool_Intern(name);
    std::lock_guard lock(ChunkNameRegistry_Mutex());
    // Assignment replaces an older entry, so a new chunk at a reused address gets its own name.
    Names()[chunk] = pooled;
}

const char* ChunkNameRegistry_Lookup(const void* chunk) {
    if (chunk == nullptr) {
        return nullptr;
    }
    std::lock_guard lock(ChunkNameRegistry_Mutex());
    return ChunkNameRegistry_LookupLocked(chunk);
}

void ChunkNameRegistry_Forget(const void* chunk) {
    if (chunk == nullptr) {
        return;
    }
    std::lock_guard lock(ChunkNameRegistry_Mutex());
    Names().erase(chunk);
}
