// Blocks of the console save dump: owners, byte order, assignment and clearing.
#include "Save/SaveDump.h"

#include "bytestream/ByteFields.h"

#include <algorithm>
#include <cstring>

namespace SaveConverter {

namespace {

constexpr uint8_t kMaxSlotByte = kSlotCount;

uint8_t* BlockAt(Dump& dump, int32_t block) {
    return dump.data() + block * kBlockSize;
}

void Reverse(uint8_t* bytes, size_t count) {
    std::reverse(bytes, bytes + count);
}

} // namespace

// Folding the two checksum words by xor gives the one 32-bit value a block has room for, in its
// four bytes from 116 to 119.
uint32_t BlockCheckWord(const uint8_t* begin, const uint8_t* end) {
    uint32_t words[2];
    savedata_block_checksum(begin, end, words);
    return words[0] ^ words[1];
}


int32_t BlockSlotIndex(const Dump& dump, int32_t block) {
    // The negative test must come first: the size test mixes a signed block with size_t, and the
    // reads below rely on both having passed.
    if (block < 0 || block >= kBlockCount || dump.size() < (block + 1) * kBlockSize) {
        return -1;
    }
    const uint8_t* bytes = dump.data() + block * kBlockSize;
    // The slot byte counts from 1, so 1 to 3 become 0 to 2. A zeroed block gives -1 here and
    // counts as unowned before its check word is looked at.
    const int32_t slot = bytes[1] - 1;
    if (slot < 0 || slot >= kMaxSlotByte) {
        return -1;
    }
    if (BlockCheckWord(bytes, bytes + kBlockCheckOffset) != Bytestream::LoadBigEndian<uint32_t>(bytes + kBlockCheckOffset)) {
        return -1;
    }
    return slot;
}

// Reversing twice restores the input, which is why one function serves both directions. The check
// word at 116 is not touched and stays big-endian, as BlockSlotIndex reads it.
void SwapBlockBytes(uint8_t* block) {
    // Note scores as one 64-bit value, best times as eleven 16-bit values, the learned
    // and used abilities as two 32-bit values.
    Reverse(block + 34, 8);
    for (size_t offset = 42; offset < 64; offset += 2) {
        Reverse(block + offset, 2);
    }
    Reverse(block + 106, 4);
    Reverse(block + 110, 4);
}

// Every slot goes through one pass before the next begins, so an earlier slot cannot take a block
// that a later selected slot owns. With owners 0, 0, 1, 1 and all three slots selected, slot 0
// gets block 0, slot 1 block 2, and slot 2 falls through to the last pass and gets block 1.
std::array<int32_t, kSlotCount> AssignDumpBlocks(const Dump& dump, const std::array<bool, kSlotCount>& selected) {
    std::array<int32_t, kSlotCount> assigned = { -1, -1, -1 };
    std::array<bool, kBlockCount> taken = {};
    std::array<int32_t, kBlockCount> owners;
    for (int32_t block = 0; block < kBlockCount; block++) {
        owners[block] = BlockSlotIndex(dump, block);
    }
    const auto assign = [&](int32_t slot, auto&& fits) {
        if (!selected[slot] || assigned[slot] != -1) {
            return;
        }
        for (int32_t block = 0; block < kBlockCount; block++) {
            if (!taken[block] && fits(owners[block])) {
                assigned[slot] = block;
                taken[block] = true;
                return;
            }
        }
    };
    for (int32_t slot = 0; slot < kSlotCount; slot++) {
        assign(slot, [slot](int32_t owner) { return owner == slot; });
    }
    for (int32_t slot = 0; slot < kSlotCount; slot++) {
        assign(slot, [](int32_t owner) { return owner == -1; });
    }
    for (int32_t slot = 0; slot < kSlotCount; slot++) {
        assign(slot, [](int32_t) { return true; });
    }
    return assigned;
}

// A keep of -1 matches no block, so everything the slot owns is cleared. The dump must reach past
// the retention areas: that of block 3 runs from 512 + 3 * 320 = 1472 up to 1792.
void ClearDumpSlot(Dump& dump, int32_t slot, int32_t keep) {
    for (int32_t block = 0; block < kBlockCount; block++) {
        if (block != keep && BlockSlotIndex(dump, block) == slot) {
            std::memset(BlockAt(dump, block), 0, kBlockSize);
            std::memset(dump.data() + kRetentionOffset + block * kRetentionSize, 0, kRetentionSize);
        }
    }
}

void WriteEmptyGlobalBlock(Dump& dump) {
    uint8_t* global = dump.data() + kGlobalBlockOffset;
    std::memset(global, 0, kGlobalDataSize);
    // The check word fills bytes 508 to 511, directly before the first retention area at 512.
    Bytestream::StoreBigEndian<uint32_t>(global + kGlobalDataSize, BlockCheckWord(global, global + kGlobalDataSize));
}

} // namespace SaveConverter
