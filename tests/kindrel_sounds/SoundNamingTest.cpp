// The names of a bank's sounds, and what the naming settings read.
#include "BankWriter.h"
#include "Companion.h"
#include "factories/qz64/SoundfontCtl.h"
#include "factories/qz64/SoundfontNaming.h"

#include <gtest/gtest.h>

namespace sound_naming_test {

namespace {

using namespace soundtest;

// Gives each test its own driver and a freshly parsed synthetic bank, so a test may change data
// without touching the others.
class SoundNaming : public testing::Test {
  protected:
    // Read points the global Instance at mDriver, which dies with the fixture, so the pointer must
    // be cleared here or it would dangle into the next test.
    void TearDown() override { QZ64::Companion::Instance = nullptr; }

    // ReadSoundfontNaming receives only the asset node, so the file config has to be parsed into
    // the driver, and the driver made the global Instance, before the call.
    QZ64::SoundfontNaming Read(const std::string& config, const std::string& node) {
        mDriver.ParseCurrentFileConfig(YAML::Load(config), nullptr);
        QZ64::Companion::Instance = &mDriver;
        YAML::Node asset = YAML::Load(node);
        return QZ64::ReadSoundfontNaming(asset);
    }

    QZ64::Companion mDriver { {}, QZ64::ArchiveType::None, false, false, "src", "out" };
    SyntheticBank bank = MakeSyntheticBank();
    // Must stay declared below bank, because members are initialised in declaration order and this
    // one parses bank's bytes.
    QZ64::SoundfontData data = QZ64::ParseSoundfontCtl(bank.ctl.data(), bank.ctl.size());
};

TEST_F(SoundNaming, SettingsComeFromTheNodeAndTheFileConfig) {
    // Names and users come from the file config, paths and the base from the node. Keys may be
    // decimal or hexadecimal: 0xA5 is read as 165.
    const QZ64::SoundfontNaming naming =
        Read("{sfx_names: {165: JUMP}, sfx_users: {0xA5: 7}, instrument_names: {5: Flute}}",
             "{sfx_path: fx, inst_path: inst, sfx_base: 160}");
    EXPECT_EQ(naming.sfxPath, "fx");
    EXPECT_EQ(naming.instrumentPath, "inst");
    EXPECT_EQ(naming.sfxBase, 160);
    EXPECT_EQ(naming.sfxNames.at(165), "JUMP");
    EXPECT_EQ(naming.sfxUsers.at(165), 7);
    EXPECT_EQ(naming.instrumentNames.at(5), "Flute");

    const QZ64::SoundfontNaming defaults = Read("{}", "{offset: 0}");
    EXPECT_EQ(defaults.sfxPath, "sfx");
    EXPECT_EQ(defaults.instrumentPath, "music");
    EXPECT_EQ(defaults.sfxBase, -1);
    EXPECT_TRUE(defaults.sfxNames.empty());

    // A key that is no number and a user without a value throw instead of being skipped.
    EXPECT_ANY_THROW(Read("{sfx_names: {one: JUMP}}", "{}"));
    EXPECT_ANY_THROW(Read("{sfx_users: {1: }}", "{}"));
}

TEST_F(SoundNaming, SoundEffectsByIdAndInstrumentSoundsByProgramAndKeys) {
    QZ64::SoundfontNaming naming;
    naming.sfxBase = 160;
    naming.instrumentNames[5] = "Flute";
    naming.instrumentNames[1] = "";
    const uint32_t withKeys = bank.programSounds[1];
    const uint32_t withoutKeyMap = bank.programSounds[2];
    // Without a key map the sound has no key range to show, so its name falls back to the sound's
    // index, as in program5_Flute_2.
    data.sounds.at(withoutKeyMap).keyMap = 0;
    struct Case {
        uint32_t instrument, sound;
        size_t count;
        uint32_t key;
        int64_t base;
        const char* name;
    } cases[] = {
        { 0, 5, 6, bank.sfxSounds[5], 160, "sfx/0A5_UNNAMED" },
        { 0, 5, 6, bank.sfxSounds[5], 4091, "sfx/1000_UNNAMED" },
        { 0, 5, 6, bank.sfxSounds[5], -1, "music/program0_keys0-127" },
        { 0, 0, 1, bank.sfxSounds[0], -1, "music/program0" },
        { 1, 0, 1, bank.sfxSounds[2], 160, "music/program1" },
        { 5, 0, 1, withKeys, 160, "music/program5_Flute" },
        { 5, 1, 3, withKeys, 160, "music/program5_Flute_keys36-47" },
        { 5, 2, 3, withoutKeyMap, 160, "music/program5_Flute_2" },
        { 5, 2, 3, 0x7777, 160, "music/program5_Flute_2" },
    };
    // Program 0 holds the sound effects while the base is not negative, and the id is base plus
    // index: 160 + 5 is 0A5, and 4091 + 5 is 1000, so three digits are only a minimum. With base
    // -1 it is named like an instrument. A key range or index is added only when the instrument
    // has more than one sound.
    for (const Case& c : cases) {
        naming.sfxBase = c.base;
        EXPECT_EQ(QZ64::SoundResourceName(naming, data, c.instrument, c.sound, c.count, c.key), c.name);
    }
    naming.sfxBase = 160;
    // Set after the loop, since the first case expects UNNAMED for this same id.
    naming.sfxNames[0xA5] = "JUMP";
    EXPECT_EQ(QZ64::SoundResourceName(naming, data, 0, 5, 6, bank.sfxSounds[5]), "sfx/0A5_JUMP");
}

} // namespace

}  // namespace sound_naming_test
