#pragma once
// One archive entry as loaded, with the reader a factory reads it through.
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
}

namespace Bytestream {
class BinaryReader;
}

namespace Corran {

using Bytestream::BinaryReader;

struct File {
    // Every byte of the entry as stored, header included.
    std::shared_ptr<std::vector<char>> Buffer;
    // Where the binary reader made for a factory starts (64 past a binary header).
    uint64_t DataOffset = 0;
    // Set by the loader before a factory runs: index 0 for XML, 1 for binary.
    std::variant<std::shared_ptr<tinyxml2::XMLDocument>, std::shared_ptr<BinaryReader>> Reader;
    // True once Buffer holds the entry; archives never hand out a File without it.
    bool IsLoaded = false;
};

} // namespace Corran
