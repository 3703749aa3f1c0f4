// The asset table's entries, the kinds of its slots and the decoding ahead of them.
#include "bytestream/ByteFields.h"
#include "factories/qz64/AssetNames.h"
#include "factories/qz64/QZAssetFactory.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace QZ64 {

// An entry's position is the kind number ClassifyAssetSlot returns, so reordering these entries
// means changing the numbers there, the kAssetKind constants and IsTextAssetKind as well.
const std::array<AssetKind, 10> AssetKindNames = { {
    { "QZ64:ANIM", AssetNames::kAnimFolder, "ANIM" },
    { "BLOB", AssetNames::kBlobFolder, "BIN" },
    { "QZ64:DEMO", AssetNames::kDemoFolder, "DEMO" },
    { "QZ64:DIALOG", AssetNames::kDialogFolder, "DIALOG" },
    { "QZ64:MODEL", AssetNames::kModelFolder, "MODEL" },
    { "QZ64:SPRITE", AssetNames::kSpriteFolder, "SPRITE" },
    { "QZ64:MAP", AssetNames::kMapFolder, "MAP" },
    { "QZ64:MUSIC", AssetNames::kMusicFolder, "MIDI" },
    { "QZ64:JELVYQ", AssetNames::kVillainQuestionFolder, "JELVYQ" },
    { "QZ64:QUIZQ", AssetNames::kQuizQuestionFolder, "QUIZQ" },
} };

bool IsTextAssetKind(uint32_t kind) {
    return kind == kAssetKindDialog || kind == 8 || kind == 9;
}

std::vector<QZAssetTableEntry> ReadAssetTableEntries(const uint8_t* table, size_t size) {
    if (size < 8) {
        throw std::runtime_error("Asset table too short for its header");
    }
    const uint32_t count = Bytestream::LoadBigEndian<uint32_t>(table);
    if (count == 0) {
        throw std::runtime_error("Asset table has no entries");
    }
    // Checked before reserve, so a corrupt count can't ask for a huge allocation; dividing avoids
    // a product that could overflow 32 bits. A table of 28 bytes has 20 after its header, room for
    // 2 entries, so a count of 3 is refused.
    if ((size - 8) / 8 < count) {
        throw std::runtime_error("Asset table of " + std::to_string(count) + " entries runs past its data");
    }
    std::vector<QZAssetTableEntry> entries;
    entries.reserve(count);
    // A run of the table starts where bit 1 of tFlag changes; empty slots (4) and
    // tFlag 2 stay in the run before them.
    uint32_t mode = 0;
    // Bit 1 is set in 3, so a table opening with tFlag 3 starts in mode 0, one opening with 1 in
    // mode 1. The flags 3, 4, 1, 2, 3 give the modes 0, 0, 1, 1, 2.
    uint16_t reference = 3;
    for (uint32_t i = 0; i < count; i++) {
        const uint8_t* at = table + 8 + 8 * static_cast<size_t>(i);
        const uint16_t tFlag = Bytestream::LoadBigEndian<uint16_t>(at + 6);
        if (tFlag != 4 && tFlag != 2 && (tFlag & 2) != (reference & 2)) {
            mode++;
            reference = tFlag;
        }
        entries.push_back({ Bytestream::LoadBigEndian<uint32_t>(at), Bytestream::LoadBigEndian<uint16_t>(at + 4), tFlag, mode, i });
    }
    return entries;
}

// These are the modes whose cases in ClassifyAssetSlot look at data; the two lists have to change
// together.
bool AssetModeNeedsData(uint32_t mode) {
    return mode == 1 || mode == 3 || mode == 7 || mode == 4;
}

namespace {

struct TextSignature {
    uint8_t bytes[5];
    // How many of the bytes must match. The five-byte 01 03 00 05 00 has to stand before the
    // three-byte 01 03 00, which would otherwise claim its slots.
    size_t compared;
    uint32_t kind;
};

// The first five bytes of a text slot, first match wins; anything else is a demo.
constexpr TextSignature kTextSignatures[] = {
    { { 0x01, 0x01, 0x02, 0x05, 0x00 }, 5, 9 },
    { { 0x01, 0x03, 0x00, 0x05, 0x00 }, 5, 8 },
    { { 0x01, 0x03, 0x00 }, 3, 3 },
    { { 0x03, 0x01, 0x02 }, 3, 9 },
    { { 0x03, 0x03, 0x00 }, 3, 8 },
    { { 0x03, 0x07, 0x00 }, 3, 3 },
};

} // namespace

uint32_t ClassifyAssetSlot(uint32_t mode, const uint8_t* data, size_t size) {
    switch (mode) {
        case 0:
            return 0;
        case 1:
        case 3:
        case 7:
            // The size test comes first, so a slot of under four bytes isn't read and counts as a
            // sprite.
            return size >= 4 && data[0] == 0 && data[1] == 0 && data[2] == 0 && data[3] == 0x0B ? kAssetKindModel : 5;
        case 2:
            return 6;
        case 4:
            for (const TextSignature& signature : kTextSignatures) {
                if (size >= signature.compared && std::equal(data, data + signature.compared, signature.bytes)) {
                    return signature.kind;
                }
            }
            return kAssetKindDemo;
        case 5:
            return kAssetKindModel;
        case 6:
            return 7;
        default:
            return kAssetKindBlob;
    }
}

size_t PredecompressionThreads() {
    // May be 0 when the number is unknown; testing for more than 1 keeps the unsigned subtraction
    // from wrapping.
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware > 1 ? hardware - 1 : 1;
}

size_t RunPredecompression(const std::vector<PredecompressJob>& jobs, size_t threads,
                           const std::function<void(const PredecompressJob&)>& decode) {
    threads = std::max<size_t>(threads, 1);
    // Rounded up so that no job is left over: 10 jobs on 4 threads split into 3, 3, 3 and 1. With
    // 5 jobs the ranges are 2, 2 and 1, and the loop stops after three workers; no jobs start
    // none.
    const size_t chunk = (jobs.size() + threads - 1) / threads;
    std::vector<std::thread> workers;
    for (size_t k = 0; k < threads; k++) {
        const size_t first = k * chunk;
        const size_t last = std::min(jobs.size(), first + chunk);
        if (first >= last) {
            break;
        }
        // first and last are copied because they end with each pass of the loop; jobs and decode
        // are shared by reference, which holds because the workers are joined before returning.
        // decode runs on several threads at once and must allow for that.
        workers.emplace_back([&, first, last] {
            for (size_t j = first; j < last; j++) {
                // An exception leaving a thread's function would end the program through
                // std::terminate.
                try {
                    decode(jobs[j]);
                } catch (...) {
                    // The slot's own parse decodes it again and reports the failure.
                }
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    return workers.size();
}

} // namespace QZ64
