/*
 * Builds the cache key of a resource from path, owner and parent archive, with the hash computed
 * once at construction.
 */
#include "corran/resource/ResourceIdentifier.h"

#include "corran/resource/archive/Archive.h"
#include "corran/utils/Fnv1a.h"

namespace Corran {

namespace {

uint64_t Combine(uint64_t seed, uint64_t value) {
    return seed ^ (value + 0x517cc1b727220a95ULL + (seed << 6) + (seed >> 2));
}

uint64_t HashOf(const std::string& path, uint64_t owner, const std::shared_ptr<Archive>& parent) {
    uint64_t hash = Combine(Fnv1a64(path), Fnv1a64Integer(owner));
    // The parent is hashed by path but compared by pointer, so two archives with one path may
    // collide yet stay distinct keys.
    if (parent != nullptr) {
        hash = Combine(hash, Fnv1a64(parent->GetPath()));
    }
    return hash;
}

} // namespace

// Hash reads the members, as the parameters are moved from, so it must stay declared after them.
ResourceIdentifier::ResourceIdentifier(std::string path, uint64_t owner, std::shared_ptr<Archive> parent)
    : Path(std::move(path)), Owner(owner), Parent(std::move(parent)), Hash(HashOf(Path, Owner, Parent)) {}

bool ResourceIdentifier::operator==(const ResourceIdentifier& other) const {
    return Owner == other.Owner && Path == other.Path && Parent == other.Parent;
}

} // namespace Corran
