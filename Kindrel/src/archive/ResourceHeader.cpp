/*
 * Writes the fixed 64-byte prefix field by field and lets the writer's position decide how much
 * zero padding follows.
 */
#include "archive/ResourceHeader.h"

namespace QZ64 {

void WriteResourceHeader(QLN::BinaryWriter& writer, uint32_t type, uint32_t version) {
    writer.Write(static_cast<uint8_t>(0)); // byte order: the entry is little-endian
    writer.Write(static_cast<uint8_t>(0)); // is-custom
    writer.Write(static_cast<uint8_t>(0));
    writer.Write(static_cast<uint8_t>(0));
    writer.Write(type);
    writer.Write(version);
    writer.Write(BinaryResourceHeader::Id);
    writer.Write(static_cast<uint32_t>(0));
    writer.Write(static_cast<uint64_t>(0));
    // The fields above take 32 bytes, so a fresh writer gets eight more zero words here.
    do {
        writer.Write(static_cast<uint32_t>(0));
    } while (writer.GetPosition() < BinaryResourceHeader::Size);
}

} // namespace QZ64
