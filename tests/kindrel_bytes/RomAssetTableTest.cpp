/*
 * Assembles small ROM images with a file table and checks the decompressed image: where each file
 * lands, the rewritten table and the two checksum words at 0x10 and 0x14. RomKit writes the table
 * and file bytes, and Message turns a thrown error into text for comparison. Checksum tests
 * compare with a slow second implementation, with values for zero words and with single-byte
 * changes at the edges of the covered range. The image has to reach 0x101000 for the checksum,
 * which is why most ROMs here carry about a mebibyte of data.
 */
#include "codecs/RomAssetTable.h"
#include "ByteFixtures.h"
#include "CodecInputs.h"
#include "codecs/Mio0.h"
#include "codecs/Yay.h"
#include "utils/Decompressor.h"

#include <array>
#include <gtest/gtest.h>

namespace rom_asset_table_test {

namespace {

using Bytes = std::vector<uint8_t>;
using qztest::PeekBE32;
using qztest::PokeBE32;

// A ROM image with a file table: files placed at ROM offsets, entries listed in order.
class RomKit {
  public:
    // Each ROM opens with byte 0x80 and an entry for its first 0x1050 bytes. The buffer is zeroed,
    // so the space after the last added entry reads as an all-zero entry.
    RomKit(size_t size, uint32_t tableAt) : mRom(size, 0), mTableAt(tableAt) {
        mRom[0] = 0x80;
        AddEntry(0, 0, 0x1050, 0);
    }

    Bytes& Rom() { return mRom; }

    // Nothing checks the room here: start plus the length has to stay within the size given to the
    // constructor.
    void Place(uint32_t start, const Bytes& bytes) { std::copy(bytes.begin(), bytes.end(), mRom.begin() + start); }

    void AddEntry(uint32_t target, uint32_t start, uint32_t end, uint32_t flag) {
        // Entries are 16 bytes, four big-endian words, and the counter moves on with each call.
        // The second entry of a table at 0x1900 is therefore written at 0x1910.
        const uint32_t at = mTableAt + 16 * mEntries++;
        PokeBE32(mRom, at, target);
        PokeBE32(mRom, at + 4, start);
        PokeBE32(mRom, at + 8, end);
        PokeBE32(mRom, at + 12, flag);
    }

    // Places bytes at start and lists them for target.
    void AddFile(uint32_t target, uint32_t start, const Bytes& bytes, uint32_t flag) {
        Place(start, bytes);
        AddEntry(target, start, start + static_cast<uint32_t>(bytes.size()), flag);
    }

  private:
    Bytes mRom;
    uint32_t mTableAt;
    uint32_t mEntries = 0;
};

std::string Message(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    // Returned when the action does not throw. Tests that expect success compare with this exact
    // text.
    return "no error";
}

Bytes Slice(const Bytes& bytes, size_t from, size_t to) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(to));
}

struct TwoFileRom {
    Bytes stored = qztest::TextLikeBytes(0x800);
    Bytes packed = qztest::TextureLikeBytes(0x100000);
    Bytes rom;

    TwoFileRom() {
        const Bytes block = QZ64::Mio0Encode(packed.data(), static_cast<uint32_t>(packed.size()));
        // The table at 0x1900 fits a gap in both layouts: in the ROM the files start at 0x2000,
        // and in the image the first ends at 0x1850 and the second starts at 0x2000.
        RomKit kit(0x3000 + block.size() + 0x100, 0x1900);
        for (size_t i = 0x40; i < 0x1050; i++) {
            // Setting the low bit keeps each byte nonzero, so a part that was not copied cannot
            // pass for the zeros of a fresh image.
            kit.Rom()[i] = static_cast<uint8_t>(i * 7 | 1);
        }
        kit.AddFile(0x1050, 0x2000, stored, 0);
        kit.AddFile(0x2000, 0x3000, block, 1);
        rom = kit.Rom();
    }
};

TEST(DecompressRomAssetTable, WritesEveryFileAtItsTargetAndRewritesTheTable) {
    const TwoFileRom input;
    const Bytes image = QZ64::DecompressRomAssetTable(input.rom);

    ASSERT_EQ(image.size(), 0x102000u);
    // The comparison skips bytes 0x10 to 0x17, since the checksum is written there and differs
    // from the ROM.
    EXPECT_EQ(Slice(image, 0, 0x10), Slice(input.rom, 0, 0x10));
    EXPECT_EQ(Slice(image, 0x18, 0x1050), Slice(input.rom, 0x18, 0x1050));
    EXPECT_EQ(Slice(image, 0x1050, 0x1850), input.stored);
    EXPECT_EQ(Slice(image, 0x2000, 0x102000), input.packed);
    EXPECT_EQ(Slice(image, 0x1850, 0x1900), Bytes(0xB0, 0));

    // The table stays at 0x1900, each entry now a stored file at its target.
    const std::vector<std::array<uint32_t, 4>> table = {
        { 0, 0, 0x1050, 0 }, { 0, 0x1050, 0x1850, 0 }, { 0, 0x2000, 0x102000, 0 }, { 0, 0, 0, 0 }
    };
    // In the rewritten entries the first word is 0, start and end are image offsets and the flag
    // is cleared. The packed file now spans 0x2000 to 0x102000, its decoded length.
    for (size_t e = 0; e < table.size(); e++) {
        for (size_t w = 0; w < 4; w++) {
            EXPECT_EQ(PeekBE32(image, 0x1900 + e * 16 + w * 4), table[e][w]) << "entry " << e << " word " << w;
        }
    }
}

TEST(DecompressRomAssetTable, ChecksumsAZeroAreaToTheSeedValues) {
    RomKit kit(0x181000, 0x180000);
    const Bytes zeros = qztest::ZeroBytes(0x100000);
    kit.AddFile(0x1050, 0x2000, QZ64::Mio0Encode(zeros.data(), static_cast<uint32_t>(zeros.size())), 1);
    const Bytes image = QZ64::DecompressRomAssetTable(kit.Rom());
    // Over zero words the first value keeps the seed; the second adds the seed once per word.
    EXPECT_EQ(PeekBE32(image, 0x10), 0xF8CA4DDCu);
    // The area has 0x40000 words, so the result is seed + seed * 0x40000 modulo 2^32: 0xF8CA4DDC +
    // 0x37700000 = 0x303A4DDC after dropping the carry.
    EXPECT_EQ(PeekBE32(image, 0x14), 0x303A4DDCu);
}

// The boot-code checksum over image bytes 0x1000 to 0x100FFF, worked out word by word in
// 64-bit arithmetic: {t6 ^ t4 ^ t3, t5 ^ t2 ^ t1}.
std::array<uint32_t, 2> ReferenceBootChecksum(const Bytes& image) {
    const uint64_t seed = 0xF8CA4DDC;
    uint64_t t1 = seed, t2 = seed, t3 = seed, t4 = seed, t5 = seed, t6 = seed;
    const uint64_t mask = 0xFFFFFFFF;
    for (size_t at = 0x1000; at < 0x101000; at += 4) {
        const uint64_t d = uint64_t { image[at] } << 24 | uint64_t { image[at + 1] } << 16 |
                           uint64_t { image[at + 2] } << 8 | image[at + 3];
        // t4 counts how often the running sum t6 overflows 32 bits. The test has to use t6 before
        // the addition below changes it.
        if (t6 + d > mask) {
            t4 = (t4 + 1) & mask;
        }
        t6 = (t6 + d) & mask;
        t3 ^= d;
        const unsigned turn = static_cast<unsigned>(d % 32);
        // This rotates the word left by its own low five bits: 0x80000001 turns by 1 and becomes
        // 0x00000003.
        const uint64_t r = turn == 0 ? d : ((d << turn) | (d >> (32 - turn))) & mask;
        t5 = (t5 + r) & mask;
        // Order matters in these two steps: t2 is compared with its old value and uses the t6
        // already updated, and t1 uses the t5 already updated.
        t2 ^= t2 > d ? r : (t6 ^ d);
        t1 = (t1 + (t5 ^ d)) & mask;
    }
    return { static_cast<uint32_t>(t6 ^ t4 ^ t3), static_cast<uint32_t>(t5 ^ t2 ^ t1) };
}

TEST(DecompressRomAssetTable, ChecksumsVariedWordsAsTheBootCodeDoes) {
    // Random words, and runs of large words whose sum overflows and of words with no
    // rotation (a multiple of 32 in the low five bits).
    RomKit kit(0x104000, 0x103000);
    Bytes area = qztest::RandomBytes(0x102000 - 0x1050);
    // File offset 0 is word-aligned in the image, so byte i is a word's top byte and byte i + 3
    // its lowest. A top byte of 0xFF makes the sum overflow often, and a low byte of 0xE0 gives
    // 0xE0 % 32 = 0, no rotation.
    for (size_t i = 0; i < 0x4000; i += 4) {
        area[i] = 0xFF;
        area[0x8000 + i + 3] = 0xE0;
    }
    kit.Place(0x1050, area);
    // Start equals target and the flag is 0, so the data keeps its ROM offsets in the image. The
    // table at 0x103000 stays clear of the checksummed range.
    kit.AddEntry(0x1050, 0x1050, 0x102000, 0);
    const Bytes image = QZ64::DecompressRomAssetTable(kit.Rom());
    const std::array<uint32_t, 2> expected = ReferenceBootChecksum(image);
    EXPECT_EQ(PeekBE32(image, 0x10), expected[0]);
    EXPECT_EQ(PeekBE32(image, 0x14), expected[1]);
}

TEST(DecompressRomAssetTable, OnlyBytes0x1000To0x100FFFEnterTheChecksum) {
    RomKit kit(0x104000, 0x103000);
    const Bytes noise = qztest::RandomBytes(0x102000 - 0x1050);
    kit.Place(0x1050, noise);
    kit.AddEntry(0x1050, 0x1050, 0x102000, 0);
    const Bytes base = kit.Rom();
    const Bytes checksum = Slice(QZ64::DecompressRomAssetTable(base), 0x10, 0x18);

    struct Change {
        uint32_t at;
        bool counts;
    };
    // The positions straddle both ends of the range: 0x0FFF and 0x1000, then 0x100FFF and
    // 0x101000. Flipping bits with 0x5A changes the byte whatever the random value was.
    for (const Change change : { Change { 0x30, false }, Change { 0x0FFF, false }, Change { 0x1000, true },
                                 Change { 0x5000, true }, Change { 0x100FFF, true }, Change { 0x101000, false } }) {
        Bytes rom = base;
        rom[change.at] ^= 0x5A;
        const Bytes changed = Slice(QZ64::DecompressRomAssetTable(rom), 0x10, 0x18);
        EXPECT_EQ(changed != checksum, change.counts) << std::hex << change.at;
    }
}

TEST(DecompressRomAssetTable, RefusesWhatItCannotRead) {
    qztest::LogCapture log;

    EXPECT_EQ(Message([] { QZ64::DecompressRomAssetTable(qztest::TextLikeBytes(0x2000)); }),
              "Failed to find file table");

    RomKit badFlag(0x3000, 0x1900);
    badFlag.AddFile(0x1050, 0x2000, { 1, 2, 3 }, 2);
    EXPECT_EQ(Message([&] { QZ64::DecompressRomAssetTable(badFlag.Rom()); }),
              "Invalid compression flag. There may be a problem with your ROM.");

    RomKit notMio0(0x3000, 0x1900);
    notMio0.AddFile(0x1050, 0x2000, qztest::TextLikeBytes(64), 1);
    EXPECT_EQ(Message([&] { QZ64::DecompressRomAssetTable(notMio0.Rom()); }), "Failed to decode MIO0 header");

    RomKit backwards(0x3000, 0x1900);
    backwards.AddEntry(0x1050, 0x2100, 0x2000, 0);
    EXPECT_NE(Message([&] { QZ64::DecompressRomAssetTable(backwards.Rom()); }).find("below its start"),
              std::string::npos);

    RomKit outside(0x3000, 0x1900);
    // The end offset is exclusive, so 0x3001 is the smallest value that lies past a ROM of 0x3000
    // bytes.
    outside.AddEntry(0x1050, 0x2000, 0x3001, 0);
    EXPECT_NE(Message([&] { QZ64::DecompressRomAssetTable(outside.Rom()); }).find("past the ROM"), std::string::npos);

    RomKit tooShort(0x3000, 0x1900);
    // With only the first 0x1050 bytes listed, the image ends far before 0x101000 and the checksum
    // has too little to read.
    EXPECT_NE(Message([&] { QZ64::DecompressRomAssetTable(tooShort.Rom()); }).find("checksummed area"),
              std::string::npos);

    // Six refusals leave three error lines in total, so half of them are reported by the exception
    // alone.
    EXPECT_EQ(log.CountContaining(spdlog::level::err, ""), 3u) << log.Text();
}

TEST(DecompressRomAssetTable, TheImageCannotOutgrowEightTimesItsRom) {
    // A 16-byte entry asks for a file at 0x0FFFFFF0: 256 MiB of image from 16 bytes.
    RomKit far(0x3000, 0x1900);
    // Eight times 0x3000 is only 0x18000, so for a ROM this small the fixed minimum of 0x808000
    // named in the message is what applies.
    far.AddFile(0x0FFFFFF0, 0x2000, qztest::TextLikeBytes(16), 0);
    qztest::LogCapture log;
    const std::string error = Message([&] { QZ64::DecompressRomAssetTable(far.Rom()); });
    EXPECT_NE(error.find("would end at 0x10000000, past the 0x808000 bytes a ROM of 0x3000 bytes may decompress to"),
              std::string::npos)
        << error;
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "would end at"), 1u);

    // A larger ROM may reach eight times its size, and no further.
    const size_t size = 0x200000;
    // Sixteen bytes at the first target end exactly at 0x1000000, eight times the ROM, and are
    // accepted. The second target ends one byte later and is refused.
    for (const uint32_t target : { static_cast<uint32_t>(size * 8 - 16), static_cast<uint32_t>(size * 8 - 15) }) {
        RomKit large(size, 0x1900);
        large.AddFile(0x1050, 0x2000, Bytes(0x100000, 0), 0);
        // Both entries read from 0x2000, so these 16 bytes overwrite the start of the zero file.
        // Only the error text is checked, so the overlap does not matter.
        large.AddFile(target, 0x2000, qztest::TextLikeBytes(16), 0);
        const std::string result = Message([&] { QZ64::DecompressRomAssetTable(large.Rom()); });
        EXPECT_EQ(result == "no error", target + 16 <= size * 8) << std::hex << target << ": " << result;
    }
}

TEST(DecompressRomAssetTable, ItsPrivateDecodesLeaveTheSharedCacheAlone) {
    QZ64::Decompressor::ClearCache();
    const Bytes text = qztest::TextLikeBytes(400);
    const Bytes other = QZ64::Yay0Encode(text.data(), static_cast<uint32_t>(text.size()));
    const auto cached = QZ64::Decompressor::Decode(other, 0, QZ64::CompressionType::YAY0);

    const TwoFileRom input;
    const Bytes image = QZ64::DecompressRomAssetTable(input.rom);
    EXPECT_EQ(Slice(image, 0x2000, 0x102000), input.packed);

    // A second decode has to give the same handle as the first. Had decompressing the ROM cleared
    // the shared cache, this call would have decoded the block again.
    const auto again = QZ64::Decompressor::Decode(other, 0, QZ64::CompressionType::YAY0);
    EXPECT_EQ(again, cached);
    EXPECT_EQ(Bytes(again->data, again->data + again->size), text);
    QZ64::Decompressor::ClearCache();
}

} // namespace

}  // namespace rom_asset_table_test
