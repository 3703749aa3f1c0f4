/*
 * Checks an element count against the bytes at hand, then opens a big-endian reader over just
 * those elements.
 */
#include "factories/ElementReader.h"

#include "utils/ByteFault.h"

#include <fmt/format.h>

namespace QZ64 {

QLN::BinaryReader OpenElementReader(const DataChunk& chunk, uint64_t count, uint64_t elementSize,
                                    const std::string& what) {
    // Dividing avoids overflow in count * elementSize: 10 bytes hold 10 / 4 = 2 four-byte
    // elements, so 3 fail.
    if (elementSize != 0 && count > chunk.size / elementSize) {
        ThrowByteFault(fmt::format("{}: {} elements of {} bytes do not fit in the 0x{:X} bytes of the asset", what,
                                   count, elementSize, chunk.size));
    }
    QLN::BinaryReader reader(reinterpret_cast<const char*>(chunk.data), count * elementSize);
    reader.SetEndianness(QLN::Big);
    return reader;
}

} // namespace QZ64
