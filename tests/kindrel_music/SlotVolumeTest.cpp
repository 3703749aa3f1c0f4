// The slot volume a music asset takes from its file's ":config" "music_volumes".
#include "Companion.h"
#include "SequenceFixtures.h"
#include "factories/qz64/MusicMidiImport.h"

namespace slot_volume_test {

namespace {

using namespace musictest;

// Checks which volume a music asset gets from the configuration of its file. LookupMusicSlotVolume
// receives nothing but the asset node, so Lookup first loads the configuration into the fixture's
// driver and makes that driver the global Companion. TearDown clears the pointer before the driver
// is destroyed.
class SlotVolume : public testing::Test {
  protected:
    void TearDown() override { QZ64::Companion::Instance = nullptr; }

    int32_t Lookup(const std::string& config, const std::string& node) {
        mDriver.ParseCurrentFileConfig(YAML::Load(config), nullptr);
        QZ64::Companion::Instance = &mDriver;
        YAML::Node asset = YAML::Load(node);
        return QZ64::LookupMusicSlotVolume(asset);
    }

    QZ64::Companion mDriver { {}, QZ64::ArchiveType::None, false, false, "src", "out" };
};

TEST_F(SlotVolume, TheTrackIdFollowsComusicInHexadecimal) {
    const std::string list = "{music_volumes: [" + [] {
        std::string values;
        // Entry id holds 1000 + id, so a result shows which index was read: 1A is 26 and gives
        // 1026, 0b is 11 and gives 1011.
        for (int id = 0; id < 30; ++id) {
            values += std::to_string(1000 + id) + ",";
        }
        return values;
    }() + "]}";
    EXPECT_EQ(Lookup(list, "{symbol: COMUSIC_1A_FOREST}"), 1026);
    EXPECT_EQ(Lookup(list, "{symbol: xCOMUSIC_0b}"), 1011);
    EXPECT_EQ(Lookup(list, "{symbol: COMUSIC_1F}"), 32767); // past the list
    EXPECT_EQ(Lookup(list, "{symbol: COMUSIC__1A}"), 32767);
    EXPECT_EQ(Lookup(list, "{symbol: MUSIC_1A}"), 32767);
    EXPECT_EQ(Lookup(list, "{offset: 0}"), 32767);
    // The driver still held the list from the calls above; a configuration without volumes must
    // not leave it in force.
    EXPECT_EQ(Lookup("{segments: []}", "{symbol: COMUSIC_1A}"), 32767);
}

TEST_F(SlotVolume, AMapIsKeyedByTheTrackId) {
    // Keys may be written in decimal or hexadecimal, as 26 is 0x1A and 0x1B is 27.
    EXPECT_EQ(Lookup("{music_volumes: {26: 20000, 0x1B: 21000}}", "{symbol: COMUSIC_1A}"), 20000);
    EXPECT_EQ(Lookup("{music_volumes: {26: 20000, 0x1B: 21000}}", "{symbol: COMUSIC_1B}"), 21000);
    EXPECT_EQ(Lookup("{music_volumes: {26: 20000}}", "{symbol: COMUSIC_2}"), 32767);
}

TEST_F(SlotVolume, TheParsedTrackAndTheImportCarryIt) {
    mDriver.ParseCurrentFileConfig(YAML::Load("{music_volumes: {5: 12345}}"), nullptr);
    QZ64::Companion::Instance = &mDriver;
    const auto music = ParseMusic(MakeSequence({}), YAML::Load("{offset: 0, symbol: COMUSIC_5}"));
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->slotVolume, 12345);

    // The smallest useful MIDI file: one track of four bytes, holding nothing but its end event.
    const Bytes midi = { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
                         'M', 'T', 'r', 'k', 0, 0, 0, 4, 0x00, 0xFF, 0x2F, 0x00 };
    YAML::Node node = YAML::Load("{symbol: COMUSIC_5}");
    EXPECT_EQ(QZ64::ImportMidiMusic(midi, "track.mid", node)->slotVolume, 12345);
}

} // namespace

}  // namespace slot_volume_test
