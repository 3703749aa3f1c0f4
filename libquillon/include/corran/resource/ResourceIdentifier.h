#pragma once
// The key under which the resource manager caches a resource: its path, an owner
// tag and the archive it is bound to.
#include <cstdint>
#include <memory>
#include <string>

namespace Corran {

class Archive;

struct ResourceIdentifier {
    // Computes Hash from the other fields; change none of them afterwards.
    ResourceIdentifier(std::string path, uint64_t owner, std::shared_ptr<Archive> parent);

    // Equal when path, owner and parent (as a pointer) are equal; Hash is not compared.
    bool operator==(const ResourceIdentifier& other) const;

    std::string Path;
    uint64_t Owner;
    std::shared_ptr<Archive> Parent;
    uint64_t Hash;
};

struct ResourceIdentifierHash {
    size_t operator()(const ResourceIdentifier& identifier) const { return identifier.Hash; }
};

} // namespace Corran
