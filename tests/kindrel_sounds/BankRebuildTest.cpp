// The rebuild of a walked bank file and what its comparison with the ROM reports.
#include "BankWriter.h"
#include "factories/qz64/SoundfontCtl.h"
#include "factories/qz64/SoundfontRebuild.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace bank_rebuild_test {

namespace {

using namespace soundtest;

// Walks a bank file into records, writes the records back to bytes and checks both the rebuilt
// bytes and the log lines of VerifySoundfont. The tests damage either the bytes before the walk or
// the records after it, because the two are reported differently: stray bytes as belonging to no
// record, changed records as a difference.
QZ64::SoundfontData Walk(const Bytes& ctl) {
    return QZ64::ParseSoundfontCtl(ctl.data(), ctl.size());
}

TEST(BankRebuild, AnUnchangedBankRebuildsByteForByte) {
    const SyntheticBank bank = MakeSyntheticBank();
    const QZ64::CtlRebuild rebuild = QZ64::SerializeSoundfontCtl(Walk(bank.ctl));
    EXPECT_EQ(rebuild.bytes, bank.ctl);
    ASSERT_EQ(rebuild.written.size(), bank.ctl.size());
    // The two bytes behind a wave table's flags are left alone.
    const uint32_t sound = bank.sfxSounds[0];
    // A sound starts with three 4-byte big-endian pointers, envelope, key map and wave table, so
    // the last one is at offset 8.
    const uint32_t table =
        bank.ctl[sound + 8] << 24 | bank.ctl[sound + 9] << 16 | bank.ctl[sound + 10] << 8 | bank.ctl[sound + 11];
    // The written map holds 1 for a byte that some record produced and 0 for one that none did.
    EXPECT_EQ(rebuild.written[table + 9], 1);
    EXPECT_EQ(rebuild.written[table + 10], 0);
    EXPECT_EQ(rebuild.written[table + 11], 0);
    EXPECT_EQ(rebuild.written[table + 12], 1);

    qztest::LogCapture log;
    QZ64::VerifySoundfont(Walk(bank.ctl), 0x18000);
    // Six 18-byte samples take 24 bytes each when aligned, two of 27 take 32, and the last adds
    // 27: 235, or 0xEB. The sound shared by two instruments counts once.
    EXPECT_EQ(log.Text(), "info|Soundfont ctl@0x18000: 1 bank(s), 3 instruments, 9 sounds, 9 wavetables, 1 books, "
                          "1 loops, 1 envelopes, 9 keymaps; sample data ends at 0xEB\n");
}

TEST(BankRebuild, UnreachedBytesAndMisreadRecordsAreReportedNotFatal) {
    const SyntheticBank bank = MakeSyntheticBank();
    Bytes ctl = bank.ctl;
    const uint32_t sound = bank.sfxSounds[0];
    const uint32_t table = ctl[sound + 8] << 24 | ctl[sound + 9] << 16 | ctl[sound + 10] << 8 | ctl[sound + 11];
    ctl[table + 10] = 0x55;
    // A zero outside the records is not counted, so the total is 2: the 0x55 and the 7.
    ctl.push_back(0);
    ctl.push_back(7); // an orphan nothing points to
    qztest::LogCapture log;
    QZ64::VerifySoundfont(Walk(ctl), 0x100);
    EXPECT_TRUE(log.Has("error", fmt::format("Soundfont ctl@0x100: 2 non-zero byte(s) belong to no record, first at "
                                             "0x{:X}",
                                             table + 10)))
        << log.Text();
    // Bytes outside the records do not also count as a rebuild difference.
    EXPECT_FALSE(log.Contains("rebuild differs"));

    // A record changed after the walk no longer matches the bytes it came from.
    QZ64::SoundfontData data = Walk(bank.ctl);
    // The pan byte follows the three pointers, at offset 12, and was 64, so exactly one byte
    // differs.
    data.sounds.at(sound).samplePan = 1;
    log.Clear();
    QZ64::VerifySoundfont(data, 0x100);
    EXPECT_TRUE(log.Has("error", fmt::format("Soundfont ctl@0x100: rebuild differs from the ROM in 1 byte(s), first "
                                             "at 0x{:X}",
                                             sound + 12)))
        << log.Text();
}

TEST(BankRebuild, ARecordPastTheEndIsReportedAsAnUnfinishedRebuild) {
    QZ64::SoundfontData data = Walk(MakeSyntheticBank().ctl);
    // Records are keyed by offset, and a 6-byte key map cannot fit in the last 2 bytes.
    data.keyMaps[static_cast<uint32_t>(data.ctl.size() - 2)] = {};
    EXPECT_THROW(QZ64::SerializeSoundfontCtl(data), std::runtime_error);
    qztest::LogCapture log;
    QZ64::VerifySoundfont(data, 0x40);
    // The exception is turned into this one log line, and no summary follows.
    EXPECT_EQ(log.Text(), "error|Soundfont ctl@0x40: could not rebuild for verification: Soundfont: serialized record "
                          "runs past the end of the ctl\n");
}

TEST(BankRebuild, ABankListedTwiceCountsTwice) {
    BankWriter writer(2);
    const uint32_t table = writer.RawWaveTable(0, 9, 0, 0, 0, 0);
    const uint32_t sound = writer.Sound(0, 0, table, 0, 0, 0);
    const uint32_t instrument = writer.Instrument({ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, 0, { sound });
    const uint32_t bank = writer.Bank(0, 0, 22050, { instrument });
    qztest::LogCapture log;
    QZ64::VerifySoundfont(Walk(writer.Finish({ bank, bank })), 0);
    // Both listings count as banks, while the instrument they share counts once.
    EXPECT_TRUE(log.Contains("0x0: 2 bank(s), 1 instruments")) << log.Text();
    EXPECT_EQ(log.Text().find("error"), std::string::npos) << log.Text();
}

} // namespace

}  // namespace bank_rebuild_test
