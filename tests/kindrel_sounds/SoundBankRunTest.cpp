// A sound bank extracted from a ROM by a driver run: found at its offset or where a
// modified ROM moved it, checked, and written as the bank descriptor and its sounds.
#include "SoundBankRun.h"
#include "factories/qz64/SoundfontData.h"
#include "factories/qz64/SoundfontFactory.h"

#include <gtest/gtest.h>

namespace sound_bank_run_test {

namespace {

using namespace soundtest;
using QZ64::ExportType;

// Little-endian reads of an archive entry's payload, refusing to pass its end.
class PayloadReader {
  public:
    // The payload starts behind a 64-byte header. The entry is held by reference and has to
    // outlive the reader.
    explicit PayloadReader(const Bytes& entry) : mBytes(entry), mAt(64) {}
    // Reads up to four bytes, lowest first. Running past the end throws, which fails the test
    // instead of reading foreign memory.
    uint32_t Number(size_t width) {
        if (mAt + width > mBytes.size()) {
            throw std::out_of_range("payload ends early");
        }
        uint32_t value = 0;
        for (size_t i = 0; i < width; ++i) {
            value |= static_cast<uint32_t>(mBytes[mAt + i]) << (8 * i);
        }
        mAt += width;
        return value;
    }
    std::string Text(size_t length) {
        if (mAt + length > mBytes.size()) {
            throw std::out_of_range("payload ends early");
        }
        mAt += length;
        // The position has already moved on, so the text starts length bytes before it. Zero bytes
        // are kept, which lets this read raw data too.
        return std::string(mBytes.begin() + static_cast<ptrdiff_t>(mAt - length), mBytes.begin() + mAt);
    }
    bool AtEnd() const { return mAt == mBytes.size(); }

  private:
    const Bytes& mBytes;
    size_t mAt;
};

// The descriptor's sound paths, instrument by instrument ("-" for an empty slot).
std::vector<std::vector<std::string>> DescriptorPaths(const Bytes& entry) {
    PayloadReader in(entry);
    std::vector<std::vector<std::string>> instruments;
    for (uint32_t banks = in.Number(4); banks > 0; --banks) {
        // Three bank fields are read just to step over them. The comma operator guarantees their
        // order from left to right.
        in.Number(4), in.Number(1), in.Number(1);
        for (uint32_t count = in.Number(4); count > 0; --count) {
            std::vector<std::string> paths;
            // An empty slot consists of this one byte, so none of the fields below may be read for
            // it.
            if (in.Number(1) == 0) {
                instruments.push_back({ "-" });
                continue;
            }
            in.Text(12), in.Number(2);
            for (uint32_t sounds = in.Number(4); sounds > 0; --sounds) {
                // The inner call runs first, as its result is the argument: the length is read,
                // then that many characters.
                paths.push_back(in.Text(in.Number(4)));
            }
            instruments.push_back(paths);
        }
    }
    // Leftover bytes would mean that the layout read here and the one written have drifted apart.
    EXPECT_TRUE(in.AtEnd());
    return instruments;
}

using SoundBankRun = SoundBankRunTest;

TEST_F(SoundBankRun, WritesTheDescriptorAndOneResourcePerSound) {
    Place(0);
    Describe();
    Run(ExportType::Binary, false);
    const Bytes descriptor = ArchiveEntry("assets/sfx_bank");
    ASSERT_FALSE(descriptor.empty()) << log.Text();
    EXPECT_EQ(std::string(descriptor.begin() + 4, descriptor.begin() + 8), "BSZQ");
    // Sound effects are named by hexadecimal id, counting up from 160 = 0xA0. The sounds of the
    // named instrument carry its program number and key range instead. Instrument 1 repeats a path
    // of instrument 0, so ten references lead to nine resources.
    const std::vector<std::vector<std::string>> expected = {
        { "assets/sfx/0A0_UNNAMED", "assets/sfx/0A1_UNNAMED", "assets/sfx/0A2_UNNAMED", "assets/sfx/0A3_UNNAMED",
          "assets/sfx/0A4_UNNAMED", "assets/sfx/0A5_UNNAMED" },
        { "assets/sfx/0A2_UNNAMED" },
        { "-" },
        { "-" },
        { "-" },
        { "assets/music/program5_Flute_keys24-35", "assets/music/program5_Flute_keys36-47",
          "assets/music/program5_Flute_keys48-59" },
    };
    EXPECT_EQ(DescriptorPaths(descriptor), expected);

    // The last sound effect: pan, volume, flags, the envelope, the key map, the wave
    // table without a loop and with its book, its 18 sample bytes, no user value.
    const Bytes sound = ArchiveEntry("assets/sfx/0A5_UNNAMED");
    ASSERT_FALSE(sound.empty());
    EXPECT_EQ(std::string(sound.begin() + 4, sound.begin() + 8), "NSZQ");
    PayloadReader in(sound);
    EXPECT_EQ(in.Number(1), 64u);
    EXPECT_EQ(in.Number(1), 105u);
    EXPECT_EQ(in.Number(1), 0u);
    // A presence byte: the envelope's three times and two volumes follow because it is 1. The key
    // map, the wave table and the book are introduced the same way.
    EXPECT_EQ(in.Number(1), 1u);
    EXPECT_EQ(in.Number(4), 1000u);
    EXPECT_EQ(in.Number(4), 200000u);
    EXPECT_EQ(in.Number(4), 30000u);
    EXPECT_EQ(in.Text(2), "\x7F\x64");
    EXPECT_EQ(in.Number(1), 1u);
    // The explicit length is needed because the text holds zero bytes, at which a plain literal
    // would be cut off. 0x41 is the key base, 65.
    EXPECT_EQ(in.Text(6), std::string("\0\0\0\x7F\x41\0", 6));
    EXPECT_EQ(in.Number(1), 1u);                     // wave table
    EXPECT_EQ(in.Text(3), std::string("\0\0\0", 3)); // ADPCM, flags, no loop
    EXPECT_EQ(in.Number(1), 1u);                     // book
    EXPECT_EQ(in.Number(4), 2u);
    EXPECT_EQ(in.Number(4), 1u);
    EXPECT_EQ(in.Number(4), 16u);
    // Stored in two bytes, so it has to be narrowed to a signed 16-bit value before it can compare
    // as negative.
    EXPECT_EQ(static_cast<int16_t>(in.Number(2)), -1200);
    // Steps over the other 15 coefficients at two bytes apiece.
    in.Text(30);
    EXPECT_EQ(in.Number(4), 18u);
    const Bytes sample = SampleBytes(5, 18);
    EXPECT_EQ(in.Text(18), std::string(sample.begin(), sample.end()));
    EXPECT_EQ(in.Number(4), 0u);
    EXPECT_TRUE(in.AtEnd());

    // The looped sound carries its loop and state words.
    const Bytes looped = ArchiveEntry("assets/sfx/0A1_UNNAMED");
    // In order: the loop is present, start 16, end 32, the endless count, 16 state words, and the
    // first of them, 0xFFFD = -3. The block is searched for as a whole, so its position in the
    // entry doesn't matter.
    const Bytes loopBlock = { 1, 16, 0, 0, 0, 32, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 16, 0, 0, 0, 0xFD, 0xFF };
    EXPECT_NE(std::search(looped.begin(), looped.end(), loopBlock.begin(), loopBlock.end()), looped.end());

    // No warning and no error; the run's banner is logged at the critical level.
    for (const auto& message : log.Messages()) {
        EXPECT_NE(message.level, spdlog::level::warn) << message.text;
        EXPECT_NE(message.level, spdlog::level::err) << message.text;
    }
    EXPECT_TRUE(log.Has("info", "Soundfont ctl@0x18000: tbl@0x19000 size 0xF0")) << log.Text();
    EXPECT_TRUE(log.Has("info", "Soundfont 'assets/sfx_bank': wrote 9 sound resources under 'assets'")) << log.Text();
    EXPECT_FALSE(log.Contains("rebuild differs"));
    EXPECT_FALSE(log.Contains("belong to no record"));
}

TEST_F(SoundBankRun, FindsABankThatMovedAndItsSamplesWithIt) {
    // The bank now lies at 0x19000, where the description expects the samples, and the samples lie
    // at 0x1A000. Both described offsets are therefore wrong by the same distance.
    Place(0x1000);
    Describe();
    Run(ExportType::Binary, false);
    EXPECT_TRUE(log.Has("warning", "SoundfontCtl: ctl not at vanilla offset 0x18000; relocated to 0x19000 (delta "
                                   "0x1000, 1 candidates)"))
        << log.Text();
    // The distance found for the bank is applied to the samples as well: 0x19000 + 0x1000 =
    // 0x1A000.
    EXPECT_TRUE(log.Has("info", "Soundfont ctl@0x19000: tbl@0x1A000 size 0xF0")) << log.Text();
    const Bytes sound = ArchiveEntry("assets/sfx/0A5_UNNAMED");
    const Bytes sample = SampleBytes(5, 18);
    // Finding the sample's bytes in the entry proves that they were read from the moved place and
    // not from the described one.
    EXPECT_NE(std::search(sound.begin(), sound.end(), sample.begin(), sample.end()), sound.end());
}

TEST_F(SoundBankRun, ARomWithoutABankFailsTheAsset) {
    // Place is not called, so the asset is described but its bank is not in the image.
    Describe();
    EXPECT_THROW(Run(ExportType::Binary, false), std::runtime_error);
    EXPECT_TRUE(log.Has("error", "SoundfontCtl: no valid ALBankFile found anywhere in ROM (vanilla ctl@0x18000 "
                                 "size=0x" +
                                     fmt::format("{:X}", bank.ctl.size()) + ")"))
        << log.Text();
    EXPECT_TRUE(log.Contains("SoundfontCtl: soundfont ctl not found in ROM")) << log.Text();
    EXPECT_TRUE(ArchiveEntry("assets/sfx_bank").empty());
}

// The smallest bank the search accepts: one instrument with one 9-byte sample.
Bytes TinyBank(uint32_t rate) {
    // Records are built from the inside out, since each call returns the reference that the
    // enclosing record needs.
    BankWriter writer;
    const uint32_t table = writer.RawWaveTable(0, 9, 0, 0, 0, 0);
    const uint32_t sound = writer.Sound(0, 0, table, 0, 0, 0);
    const uint32_t instrument = writer.Instrument({ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, 0, { sound });
    return writer.Finish({ writer.Bank(0, 0, rate, { instrument }) });
}

TEST(SoundBankSearch, OfTwoAsNearTheLowerWinsAndTheVanillaOffsetNeedsNoSearch) {
    const Bytes tiny = TinyBank(22050);
    // The copies at 0x1FC0 and 0x2040 are 0x80 bytes apart, so a larger bank would have its end
    // overwritten by the next copy.
    ASSERT_LE(tiny.size(), 0x80u);
    Bytes rom(0x4000, 0);
    std::copy(tiny.begin(), tiny.end(), rom.begin() + 0x2000 - 0x40);
    std::copy(tiny.begin(), tiny.end(), rom.begin() + 0x2000 + 0x40);
    // A third copy, much farther away at a lower address. A search that settled for the first
    // match in the ROM would return this one.
    std::copy(tiny.begin(), tiny.end(), rom.begin() + 0x100);
    const uint32_t size = static_cast<uint32_t>(tiny.size());
    qztest::LogCapture log;
    EXPECT_EQ(QZ64::LocateSoundfontCtl(rom, 0x2000, size), 0x2000u - 0x40);
    // The distance is printed as an unsigned 32-bit number: 0xFFFFFFC0 stands for -0x40.
    EXPECT_TRUE(log.Has("warning", "SoundfontCtl: ctl not at vanilla offset 0x2000; relocated to 0x1FC0 (delta "
                                   "0xFFFFFFC0, 3 candidates)"))
        << log.Text();
    log.Clear();
    // A valid bank at the expected offset is taken at once. The other two copies are not reported,
    // and the log stays empty.
    EXPECT_EQ(QZ64::LocateSoundfontCtl(rom, 0x2040, size), 0x2040u);
    EXPECT_EQ(log.Text(), "");
}

TEST(SoundBankSearch, CandidatesMustLookLikeABankFile) {
    const Bytes tiny = TinyBank(22050);
    EXPECT_TRUE(QZ64::IsPlausibleBankFile(tiny.data(), tiny.size()));
    Bytes seventeen = tiny;
    // Byte 3 is the low byte of the big-endian bank count. The buffer grows by 17 offsets of four
    // bytes, so the refusal can't be blamed on a list that runs past the end.
    seventeen[3] = 17;
    seventeen.resize(seventeen.size() + 17 * 4);
    EXPECT_FALSE(QZ64::IsPlausibleBankFile(seventeen.data(), seventeen.size()));
    Bytes firstInsideList = tiny;
    // With one bank the offset list takes up bytes 4 to 7, so a bank at offset 4 would overlap the
    // list itself.
    firstInsideList[7] = 4;
    EXPECT_FALSE(QZ64::IsPlausibleBankFile(firstInsideList.data(), firstInsideList.size()));
    // One byte short of the smallest header, four bytes and a single offset.
    EXPECT_FALSE(QZ64::IsPlausibleBankFile(tiny.data(), 7));
    // A bank whose only wave table holds no sample bytes.
    BankWriter writer;
    const uint32_t table = writer.RawWaveTable(0, 0, 0, 0, 0, 0);
    const uint32_t sound = writer.Sound(0, 0, table, 0, 0, 0);
    const uint32_t instrument = writer.Instrument({ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, 0, { sound });
    const Bytes silent = writer.Finish({ writer.Bank(0, 0, 22050, { instrument }) });
    EXPECT_FALSE(QZ64::IsPlausibleBankFile(silent.data(), silent.size()));
}

TEST(SoundBankSearch, TheSamplesMustFitTheRom) {
    const Bytes tiny = TinyBank(22050);
    std::vector<uint8_t> rom(0x1000, 0);
    std::copy(tiny.begin(), tiny.end(), rom.begin());
    // The doubled braces are how fmt writes a literal brace. The bank sits at offset 0, and the
    // ROM ends at 0x1000.
    YAML::Node node = YAML::Load(fmt::format("{{offset: 0, size: {}, tbl_offset: 0xFF8}}", tiny.size()));
    QZ64::SoundfontFactory factory;
    // 9 sample bytes make a 16-byte sample area, 8 bytes past the end.
    EXPECT_THROW(
        {
            try {
                factory.parse(rom, node);
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "SoundfontFactory: computed tbl size exceeds ROM bounds");
                // Thrown on so that the surrounding check sees the exception. The text is compared
                // here because that check looks only at the type.
                throw;
            }
        },
        std::runtime_error);
    // 0xFF0 + 16 = 0x1000 ends exactly at the end of the ROM, which is still allowed.
    node["tbl_offset"] = 0xFF0;
    const auto parsed = factory.parse(rom, node);
    ASSERT_TRUE(parsed.has_value());
    // The sample's 9 bytes, rounded up to a multiple of 16.
    EXPECT_EQ(std::static_pointer_cast<QZ64::SoundfontData>(*parsed)->tbl.size(), 16u);
}

} // namespace

}  // namespace sound_bank_run_test
