#pragma once
// The 64-byte header in front of every binary archive entry. The framework's
// resource loader reads it back: byte 0 is the entry's byte order (0 little-endian,
// 1 big-endian), byte 1 the is-custom flag, bytes 4-7 the type code, bytes 8-11 the
// version, bytes 12-19 the id; the payload starts at byte 64.
#include "streams/BinaryWriter.h"

#include <cstdint>

namespace QZ64 {

// Four ASCII letters read as a big-endian number ("OTEX" is 0x4F544558).
constexpr uint32_t FourCC(const char (&letters)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(letters[0])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(letters[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(letters[2])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(letters[3]));
}

// The type codes of the entries the extractor writes.
enum class ResourceType : uint32_t {
    Texture = FourCC("OTEX"),
    Vertex = FourCC("OVTX"),
    DisplayList = FourCC("ODLT"),
    Matrix = FourCC("OMTX"),
    Lights = 0x46669697,
    Viewport = FourCC("OVPT"),
    FloatArray = FourCC("OFLT"),
    Vec3fArray = FourCC("VC3F"),
    Vec3sArray = FourCC("VC3S"),
    GenericArray = FourCC("GARR"),
    AssetArray = FourCC("AARR"),
    Blob = FourCC("OBLB"),
    Map = FourCC("QZMP"),
    DemoInput = FourCC("QZDI"),
    Animation = FourCC("QZAN"),
    Dialog = FourCC("QZDL"),
    VillainQuiz = FourCC("QZJQ"),
    Quiz = FourCC("QZQQ"),
    Sprite = FourCC("QZSP"),
    Model = FourCC("QZMO"),
    Music = FourCC("QZMU"),
    SoundBank = FourCC("QZSB"),
    Sounds = FourCC("QZSN"),
};

struct BinaryResourceHeader {
    static constexpr uint64_t Size = 64;
    static constexpr uint64_t Id = 0xDEADBEEFDEADBEEFull;
};

// Writes the header at the writer's position in the writer's byte order: byte order 0,
// is-custom 0, two reserved bytes, type, version, the id, then zeros up to byte 64.
// Binary exporters call it first on a fresh writer with version 0.
void WriteResourceHeader(QLN::BinaryWriter& writer, uint32_t type, uint32_t version);

inline void WriteResourceHeader(QLN::BinaryWriter& writer, ResourceType type, uint32_t version) {
    WriteResourceHeader(writer, static_cast<uint32_t>(type), version);
}

} // namespace QZ64
