#pragma once
// Console sequences written by the tests themselves: the 68-byte big-endian header
// and track bytes laid out one after another in slot order.
#include "factories/qz64/MusicData.h"
#include "factories/qz64/MusicFactory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace musictest {

using Bytes = std::vector<uint8_t>;

inline void PutU32(Bytes& out, size_t at, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) {
        out[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
    }
}

// Tracks by slot, placed from byte 0x44 on in slot order.
inline Bytes MakeSequence(const std::map<uint32_t, Bytes>& tracks, uint32_t division = 96) {
    Bytes sequence(68, 0);
    PutU32(sequence, 64, division);
    for (const auto& [slot, bytes] : tracks) {
        PutU32(sequence, slot * 4, static_cast<uint32_t>(sequence.size()));
        sequence.insert(sequence.end(), bytes.begin(), bytes.end());
    }
    return sequence;
}

// Parses the bytes as a music asset at offset 0; null when the factory gives none.
inline std::shared_ptr<QZ64::MusicData> ParseMusic(Bytes bytes, YAML::Node node = {}) {
    if (!node.IsDefined() || node.IsNull()) {
        node = YAML::Load("{offset: 0, symbol: gMusic}");
    }
    node["size"] = bytes.size();
    QZ64::MusicFactory factory;
    const auto parsed = factory.parse(bytes, node);
    return parsed ? std::static_pointer_cast<QZ64::MusicData>(*parsed) : nullptr;
}

inline QZ64::SequenceEvent Note(uint32_t delta, uint8_t status, uint8_t key, uint8_t velocity, int32_t length) {
    return { delta, QZ64::SequenceEventKind::ChannelMessage, status, key, velocity, length };
}

inline QZ64::SequenceEvent Message(uint32_t delta, uint8_t status, uint8_t data1, uint8_t data2 = 0) {
    return { delta, QZ64::SequenceEventKind::ChannelMessage, status, data1, data2, 0 };
}

inline QZ64::SequenceEvent Tempo(uint32_t delta, int32_t tempo) {
    return { delta, QZ64::SequenceEventKind::Tempo, 0, 0, 0, tempo };
}

inline QZ64::SequenceEvent Loop(QZ64::SequenceEventKind kind, uint32_t delta, uint8_t data1 = 0, uint8_t data2 = 0,
                                int32_t value = 0) {
    return { delta, kind, 0, data1, data2, value };
}

inline QZ64::SequenceEvent End(uint32_t delta = 0) {
    return { delta, QZ64::SequenceEventKind::TrackEnd };
}

} // namespace musictest

namespace QZ64 {

inline bool operator==(const SequenceEvent& a, const SequenceEvent& b) {
    return a.delta == b.delta && a.kind == b.kind && a.status == b.status && a.data1 == b.data1 &&
           a.data2 == b.data2 && a.value == b.value;
}

inline void PrintTo(const SequenceEvent& e, std::ostream* out) {
    *out << "{delta " << e.delta << " kind " << int(e.kind) << " status " << int(e.status) << " data " << int(e.data1)
         << "," << int(e.data2) << " value " << e.value << "}";
}

} // namespace QZ64
