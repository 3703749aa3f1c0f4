// The walk of a console bank file into records, and the checks that stop it.
#include "BankWriter.h"
#include "factories/qz64/SoundfontCtl.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace bank_walk_test {

namespace {

using namespace soundtest;

// Builds bank files with BankWriter, walks them with ParseSoundfontCtl and checks either the
// records or the message of the refusal. WalkError turns a walk into its message, empty when the
// walk succeeds; an exception other than a runtime_error escapes and fails the test. The refusal
// cases each damage a fresh copy of the synthetic bank in place, using offsets read from the file
// itself or returned by the writer.
std::string WalkError(const Bytes& ctl) {
    try {
        QZ64::ParseSoundfontCtl(ctl.data(), ctl.size());
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "";
}

// Overwrites four bytes in the file's big-endian order without growing it, so at + 3 must lie
// inside the vector.
void PutBE32(Bytes& bytes, size_t at, uint32_t value) {
    bytes[at] = static_cast<uint8_t>(value >> 24);
    bytes[at + 1] = static_cast<uint8_t>(value >> 16);
    bytes[at + 2] = static_cast<uint8_t>(value >> 8);
    bytes[at + 3] = static_cast<uint8_t>(value);
}

TEST(BankWalk, EveryStructureBecomesOneRecordKeyedByItsOffset) {
    const SyntheticBank bank = MakeSyntheticBank();
    const QZ64::SoundfontData data = QZ64::ParseSoundfontCtl(bank.ctl.data(), bank.ctl.size());
    EXPECT_EQ(data.ctl, bank.ctl);
    EXPECT_EQ(data.revision, 0x4231);
    ASSERT_EQ(data.banks.size(), 1u);
    const QZ64::SoundfontBank& record = data.bankRecords.at(data.banks[0]);
    EXPECT_EQ(record.sampleRate, 22050u);
    ASSERT_EQ(record.instruments.size(), 6u);
    // An empty slot stays in the list as offset 0, which keeps the later instruments at their own
    // numbers.
    EXPECT_EQ(record.instruments[2], 0u);
    EXPECT_EQ(data.instruments.size(), 3u);
    EXPECT_EQ(data.sounds.size(), 9u); // the shared sound once
    // Nine sounds point at the one envelope, and the offset as key folds them into one record.
    EXPECT_EQ(data.envelopes.size(), 1u);
    EXPECT_EQ(data.keyMaps.size(), 9u);
    EXPECT_EQ(data.waveTables.size(), 9u);
    EXPECT_EQ(data.books.size(), 1u);
    EXPECT_EQ(data.loops.size(), 1u);
    EXPECT_TRUE(data.tbl.empty());

    const QZ64::SoundfontInstrument& flute = data.instruments.at(record.instruments[5]);
    // Stored as the unsigned 16-bit pattern 0xFED4, so this checks that the sign comes back.
    EXPECT_EQ(flute.bendRange, -300);
    EXPECT_EQ(flute.vibratoDelay, 9);
    EXPECT_EQ(flute.sounds, bank.programSounds);
    const QZ64::SoundfontSound& sound = data.sounds.at(bank.programSounds[1]);
    // The second program sound covers keys 36 to 47; byte 3 is the upper end.
    EXPECT_EQ(data.keyMaps.at(sound.keyMap).bytes[3], 47);
    // The byte is 0xFB, which is -5 when read as signed.
    EXPECT_EQ(static_cast<int8_t>(data.keyMaps.at(sound.keyMap).bytes[5]), -5);
    const QZ64::SoundfontAdpcmLoop& loop = data.loops.begin()->second;
    EXPECT_EQ(loop.count, 0xFFFFFFFFu);
    EXPECT_EQ(loop.state.front(), -3);
    // The 16 state values climb by one from -3, so the last is -3 + 15 = 12.
    EXPECT_EQ(loop.state.back(), 12);
    // Order 2 times 1 predictor times 8 values.
    EXPECT_EQ(data.books.begin()->second.coefficients.size(), 16u);
    // Nine samples, each on an 8-byte boundary: the last 27 bytes start at 6 * 24 + 2 * 32.
    EXPECT_EQ(QZ64::SoundfontSampleEnd(data), 6u * 24 + 2 * 32 + 27);
}

TEST(BankWalk, EmptyEntriesAndRepeatedBanksWalkNothingTwice) {
    BankWriter writer(3);
    const uint32_t table = writer.RawWaveTable(0, 9, 0, 0, 0, 0);
    const uint32_t sound = writer.Sound(0, 0, table, 64, 127, 0);
    const uint32_t instrument = writer.Instrument({ 1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0 }, 0, { 0, sound, sound });
    const uint32_t bankAt = writer.Bank(0, 0, 8000, { instrument, 0 });
    const Bytes ctl = writer.Finish({ bankAt, 0, bankAt });
    const QZ64::SoundfontData data = QZ64::ParseSoundfontCtl(ctl.data(), ctl.size());
    // The list keeps its order, its gap and its repeat, while the records hold the bank once.
    EXPECT_EQ(data.banks, (std::vector<uint32_t> { bankAt, 0, bankAt }));
    EXPECT_EQ(data.bankRecords.size(), 1u);
    EXPECT_EQ(data.instruments.at(instrument).sounds, (std::vector<uint32_t> { 0, sound, sound }));
    EXPECT_EQ(data.sounds.size(), 1u);
    // Offset 0 means that the sound has no envelope or key map, so no record is made for it.
    EXPECT_TRUE(data.envelopes.empty());
    EXPECT_TRUE(data.keyMaps.empty());
    EXPECT_EQ(data.waveTables.at(table).book, 0u);
    EXPECT_TRUE(data.books.empty());
}

TEST(BankWalk, ATwentyBankFileWalksEveryBank) {
    BankWriter writer(20);
    std::vector<uint32_t> banks;
    for (int i = 0; i < 20; ++i) {
        // A different rate for each bank; the empty instrument lists leave just the 12-byte bank
        // headers to walk.
        banks.push_back(writer.Bank(0, 0, 1000 + i, {}));
    }
    const Bytes ctl = writer.Finish(banks);
    EXPECT_EQ(QZ64::ParseSoundfontCtl(ctl.data(), ctl.size()).bankRecords.size(), 20u);
}

// A bank file with one sound whose wave table uses a book of order 2 and 4
// predictors, its 64 coefficients at the end of the file, less cut bytes.
Bytes BookBank(size_t cut) {
    BankWriter writer;
    const uint32_t table = writer.RawWaveTable(0, 9, 0, 0, 0, 0);
    const uint32_t sound = writer.Sound(0, 0, table, 0, 0, 0);
    const uint32_t instrument = writer.Instrument({ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, 0, { sound });
    const uint32_t bankAt = writer.Bank(0, 0, 22050, { instrument });
    // The book is appended last so that the file can be cut inside it. Its offset is not known
    // when the wave table is written, so that pointer starts as 0.
    const uint32_t book = writer.Book(2, 4, std::vector<int16_t>(64, 7));
    Bytes ctl = writer.Finish({ bankAt });
    // The book pointer follows base, length, the type and flags word and the loop pointer, 4 bytes
    // each.
    PutBE32(ctl, table + 16, book);
    // 8 bytes of order and predictor count, then 64 coefficients of 2 bytes. This also drops the
    // padding that Finish added, without which a cut of 1 might remove nothing but padding.
    ctl.resize(book + 8 + 128 - cut);
    return ctl;
}

TEST(BankWalk, ABookNeedsAllItsCoefficients) {
    // A table that ends exactly at the end of the file is accepted; one byte less splits the last
    // coefficient and is refused.
    EXPECT_EQ(WalkError(BookBank(0)), "");
    EXPECT_EQ(WalkError(BookBank(1)), "Soundfont: ctl walk ran past the end reading ALADPCMBook table");
}

// One damaged file: what names the case when it fails, damage edits the bytes, and message is the
// full text expected from the walk.
struct Refusal {
    const char* what;
    std::function<void(Bytes&, const SyntheticBank&)> damage;
    std::string message;
};

class BankWalkRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(BankWalkRefusal, StopsWithItsMessage) {
    const SyntheticBank bank = MakeSyntheticBank();
    Bytes ctl = bank.ctl;
    GetParam().damage(ctl, bank);
    EXPECT_EQ(WalkError(ctl), GetParam().message) << GetParam().what;
}

// The first bank's offset follows the 2-byte revision and the 2-byte bank count.
uint32_t BankOffset(const Bytes& ctl) {
    return static_cast<uint32_t>(ctl[4]) << 24 | ctl[5] << 16 | ctl[6] << 8 | ctl[7];
}

// The instrument list starts after the 12-byte bank header: count, flags, pad, rate and percussion
// pointer.
uint32_t FirstInstrument(const Bytes& ctl) {
    const uint32_t bank = BankOffset(ctl);
    return static_cast<uint32_t>(ctl[bank + 12]) << 24 | ctl[bank + 13] << 16 | ctl[bank + 14] << 8 | ctl[bank + 15];
}

// The synthetic bank's book follows the 8-byte header and the 14-byte envelope.
constexpr uint32_t kBookOffset = 24;
const std::string kPast = "Soundfont: ctl walk ran past the end reading ";

// Each case changes as little as it can, so that the walk gets as far as the check meant to stop
// it. Counts are signed 16-bit values: 0x80 in the high byte of the bank count makes 0x8001, which
// is negative, while 0x10 makes 0x1001, or 4097 banks, whose list would need 16388 bytes. The
// first is refused for its sign, the second for running past the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, BankWalkRefusal,
    testing::Values(
        Refusal { "header", [](Bytes& c, const SyntheticBank&) { c.resize(3); }, kPast + "ALBankFile header" },
        Refusal { "no bank", [](Bytes& c, const SyntheticBank&) { c[3] = 0; }, "Soundfont: bankCount <= 0" },
        Refusal { "negative bank count", [](Bytes& c, const SyntheticBank&) { c[2] = 0x80; },
                  "Soundfont: bankCount <= 0" },
        Refusal { "bank list", [](Bytes& c, const SyntheticBank&) { c[2] = 0x10; }, kPast + "ALBankFile bankArray" },
        Refusal { "bank past the end", [](Bytes& c, const SyntheticBank&) { PutBE32(c, 4, c.size() - 8); },
                  kPast + "ALBank header" },
        Refusal { "truncated instrument list",
                  [](Bytes& c, const SyntheticBank&) { c.resize(BankOffset(c) + 12 + 4 * 6 - 1); },
                  kPast + "ALBank instArray" },
        Refusal { "instrument list longer than the file",
                  [](Bytes& c, const SyntheticBank&) {
                      // The count becomes 0x7F06, or 32518 instruments, whose list needs 130072
                      // bytes.
                      c[BankOffset(c)] = 0x7F;
                      PutBE32(c, BankOffset(c) + 8, 1); // percussion too: the bounds come first
                  },
                  kPast + "ALBank instArray" },
        Refusal { "negative instrument count", [](Bytes& c, const SyntheticBank&) { c[BankOffset(c)] = 0xFF; },
                  "Soundfont: negative bank instCount" },
        Refusal { "percussion", [](Bytes& c, const SyntheticBank&) { PutBE32(c, BankOffset(c) + 8, 0x10); },
                  "Soundfont: percussion instruments are not supported" },
        Refusal { "negative sound count", [](Bytes& c, const SyntheticBank&) { c[FirstInstrument(c) + 14] = 0x80; },
                  "Soundfont: negative instrument soundCount" },
        Refusal { "sound list past the end", [](Bytes& c, const SyntheticBank&) { c[FirstInstrument(c) + 14] = 0x7F; },
                  kPast + "ALInstrument soundArray" },
        // A sound list that points back at its own instrument reads the instrument's
        // parameter bytes as the envelope pointer.
        Refusal { "sound list pointing at its instrument",
                  [](Bytes& c, const SyntheticBank&) { PutBE32(c, FirstInstrument(c) + 16, FirstInstrument(c)); },
                  kPast + "ALEnvelope" },
        Refusal { "wave table type",
                  [](Bytes& c, const SyntheticBank& b) {
                      // The writer returned this offset, and Finish moves nothing, so it is valid
                      // in the finished file.
                      const uint32_t sound = b.sfxSounds[0];
                      const uint32_t table =
                          c[sound + 8] << 24 | c[sound + 9] << 16 | c[sound + 10] << 8 | c[sound + 11];
                      // The type byte follows base and length; the synthetic bank has 0 there, the
                      // type the walk accepts.
                      c[table + 8] = 1;
                  },
                  "Soundfont: only ADPCM wavetables are supported" },
        Refusal { "negative wave table length",
                  [](Bytes& c, const SyntheticBank& b) {
                      const uint32_t sound = b.sfxSounds[0];
                      const uint32_t table =
                          c[sound + 8] << 24 | c[sound + 9] << 16 | c[sound + 10] << 8 | c[sound + 11];
                      // Sets the top bit of the length, turning 18 into 0x80000012, which is
                      // negative as a signed 32-bit value.
                      c[table + 4] = 0x80;
                  },
                  "Soundfont: negative wavetable len" },
        Refusal { "book order", [](Bytes& c, const SyntheticBank&) { PutBE32(c, kBookOffset, 0); },
                  "Soundfont: ALADPCMBook order/npredictors not positive" },
        Refusal { "book of absurd size",
                  [](Bytes& c, const SyntheticBank&) {
                      // Both factors are positive and so pass the sign check, but their table
                      // would take about 2^66 bytes, more than 64 bits can count. The walk must
                      // still report it as too long and not let the product wrap to a small size.
                      PutBE32(c, kBookOffset, 0x7FFFFFFF);
                      PutBE32(c, kBookOffset + 4, 0x7FFFFFFF);
                  },
                  kPast + "ALADPCMBook table" }));

} // namespace

}  // namespace bank_walk_test
