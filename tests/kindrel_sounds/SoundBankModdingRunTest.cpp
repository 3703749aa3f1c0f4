// A sound bank exported as modding files and read back: unedited it gives the same
// archive entries; a sample replaced by an audio file is re-encoded.
#include "AudioFiles.h"
#include "SoundBankRun.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sound_bank_modding_run_test {

namespace {

using namespace soundtest;
using QZ64::ExportType;

class SoundBankModdingRun : public SoundBankRunTest {
  protected:
    void SetUp() override {
        // Offset 0 puts the bank exactly where its description says, so no search through the ROM
        // is involved in these tests.
        Place(0);
        Describe();
    }

    // Copies the entries out of the archive, so that one run's result can be compared with that of
    // a later run writing to the same path. Names outside "assets/" are left out of the
    // comparison.
    std::map<std::string, Bytes> Entries() {
        std::map<std::string, Bytes> entries;
        for (const auto& [name, bytes] : qztest::ReadZipByName("out/test.v2k")) {
            if (name.rfind("assets/", 0) == 0) {
                entries[name] = Bytes(bytes.begin(), bytes.end());
            }
        }
        return entries;
    }
};

TEST_F(SoundBankModdingRun, AnUneditedExportImportsToTheSameEntries) {
    // This first run gives the reference. The second writes the modding files, and the third, with
    // true, builds the archive from them. The order matters, as the import reads what the export
    // left on disk.
    Run(ExportType::Binary, false);
    const auto extracted = Entries();
    // One bank descriptor and nine sounds.
    ASSERT_EQ(extracted.size(), 10u) << log.Text();

    Run(ExportType::Modding, false);
    const std::string bankFile = qztest::ReadFile("out/modding/assets/sfx_bank.yaml");
    const YAML::Node root = YAML::Load(bankFile);
    EXPECT_EQ(root["SampleRate"].as<int>(), 22050);
    ASSERT_EQ(root["Instruments"].size(), 6u);
    EXPECT_EQ(root["Instruments"][2]["Present"].as<bool>(), false);
    // An empty slot is written as Present: false and nothing else, which keeps the later
    // instruments at their positions.
    EXPECT_EQ(root["Instruments"][2].size(), 1u);
    // The id is in hexadecimal: the sound effects start at 160 = 0xA0, and this is the third
    // sound. Instrument 0 uses it too, and both refer to one file.
    EXPECT_EQ(root["Instruments"][1]["Sounds"][0].as<std::string>(), "sfx/0A2_UNNAMED");
    EXPECT_EQ(root["Instruments"][1]["Tremolo"]["Delay"].as<int>(), 4);
    EXPECT_FALSE(root["Instruments"][0]["Tremolo"].IsDefined());
    EXPECT_EQ(root["Instruments"][5]["BendRange"].as<int>(), -300);
    // The block is written although its type is 0, because its delay is not. Dropping it would
    // lose the 9 on the way back.
    EXPECT_EQ(root["Instruments"][5]["Vibrato"]["Type"].as<int>(), 0);
    EXPECT_EQ(root["Instruments"][5]["Vibrato"]["Delay"].as<int>(), 9);
    EXPECT_TRUE(log.Has("info", "Soundfont 'assets/sfx_bank.yaml': wrote 9 editable sounds")) << log.Text();

    const YAML::Node looped = YAML::LoadFile("out/modding/assets/sfx/0A1_UNNAMED.yaml");
    EXPECT_EQ(looped["Sample"].as<std::string>(), "raw");
    // The endless count is written unsigned, a spelling the import accepts as well as -1.
    EXPECT_EQ(looped["Loop"]["Count"].as<uint32_t>(), 0xFFFFFFFFu);
    EXPECT_EQ(looped["Envelope"]["DecayTime"].as<int>(), 200000);
    EXPECT_EQ(looped["KeyBase"].as<int>(), 61);
    const YAML::Node chained = YAML::LoadFile("out/modding/assets/sfx/0A4_UNNAMED.yaml");
    EXPECT_EQ(chained["ChainNext"].as<int>(), 786); // 0x12 + 0xC0 × 4
    EXPECT_EQ(chained["ChainDelayFrames"].as<int>(), 5);
    EXPECT_EQ(chained["VolumeGroup"].as<int>(), 7);
    EXPECT_EQ(chained["ReverbSend"].as<int>(), 10);
    EXPECT_EQ(chained["KeyMaxFlags"].as<int>(), 48);
    EXPECT_EQ(chained["KeyBase"].as<int>(), 64);
    EXPECT_EQ(chained["Detune"].as<int>(), -5);
    const YAML::Node flute = YAML::LoadFile("out/modding/assets/music/program5_Flute_keys36-47.yaml");
    EXPECT_EQ(flute["Detune"].as<int>(), -5);
    EXPECT_FALSE(flute["Loop"].IsDefined());
    // 27 sample bytes are three frames: 48 samples at the key map's rate.
    const std::string wave = qztest::ReadFile("out/modding/assets/music/program5_Flute_keys36-47.wav");
    // A 44-byte WAV header and 48 samples of two bytes.
    ASSERT_EQ(wave.size(), 44u + 96u);
    EXPECT_EQ(wave.substr(0, 4), "RIFF");
    // The sample rate sits at byte 24 of the header, lowest byte first. The fourth byte is left
    // out, as the rate fits in three. The casts keep a char above 0x7F from being extended as a
    // negative number.
    const uint32_t rate =
        static_cast<uint8_t>(wave[24]) | static_cast<uint8_t>(wave[25]) << 8 | static_cast<uint8_t>(wave[26]) << 16;
    EXPECT_EQ(rate, static_cast<uint32_t>(std::lround(22050 * std::pow(2.0, -5 / 1200.0))));

    Run(ExportType::Binary, true);
    // All nine count as verbatim even though WAV files were exported beside them: a sound is
    // re-encoded when its yaml names an audio file, not because one is there.
    EXPECT_TRUE(log.Has("info", "Soundfont: rebuilt 9 sounds from modding files -- 0 re-encoded, 9 verbatim"))
        << log.Text();
    EXPECT_EQ(Entries(), extracted);
}

// A decaying tone.
std::vector<float> Tone(size_t count) {
    std::vector<float> frames;
    for (size_t i = 0; i < count; ++i) {
        // Falls from a peak near 0.5 to about 0.5 / e = 0.18 at the end. It stays loud enough at
        // both ends that trimming takes nothing, and the 1000 samples arrive at the encoder
        // complete.
        frames.push_back(static_cast<float>(0.5 * std::sin(i * 0.2) * std::exp(-double(i) / count)));
    }
    return frames;
}

TEST_F(SoundBankModdingRun, AReplacedSampleIsReEncoded) {
    Run(ExportType::Binary, false);
    const auto extracted = Entries();
    Run(ExportType::Modding, false);
    const std::string path = "out/modding/assets/sfx/0A5_UNNAMED.yaml";
    std::string sound = qztest::ReadFile(path);
    // Without this check a missing line would make the replace below throw on an invalid position.
    ASSERT_NE(sound.find("Sample: raw"), std::string::npos);
    // 11 is the length of "Sample: raw". The rest of the file, key map and envelope included,
    // stays as exported.
    sound.replace(sound.find("Sample: raw"), 11, "Sample: chime.wav");
    qztest::WriteFile(path, sound);
    // Key base 65 plays at 22050 × 2^(5/12) = 29433 Hz: the file is at that rate.
    ASSERT_TRUE(WriteMonoWave("out/modding/assets/sfx/chime.wav", 29433, Tone(1000)));

    Run(ExportType::Binary, true);
    EXPECT_TRUE(log.Has("info", "Soundfont: rebuilt 9 sounds from modding files -- 1 re-encoded, 8 verbatim"))
        << log.Text();
    EXPECT_TRUE(log.Contains("Soundfont: encoded sfx/0A5_UNNAMED from chime.wav -- 1000 samples, ")) << log.Text();
    // 1000 samples last 45351 µs at the bank's rate; attack and release take 31000.
    EXPECT_TRUE(log.Has("info", "Soundfont: sfx/0A5_UNNAMED envelope fitted to the new sample -- DecayTime 200000 "
                                "-> 14351 (0.045s)"))
        << log.Text();
    const auto imported = Entries();
    // Equal sizes, together with the lookup by name below, rule out both lost and added entries.
    ASSERT_EQ(imported.size(), extracted.size());
    // The bank descriptor is among the entries that must not change: it refers to sounds by path,
    // and the path stays the same.
    for (const auto& [name, bytes] : extracted) {
        if (name != "assets/sfx/0A5_UNNAMED") {
            EXPECT_EQ(imported.at(name), bytes) << name;
        }
    }
    const Bytes& replaced = imported.at("assets/sfx/0A5_UNNAMED");
    EXPECT_NE(replaced, extracted.at("assets/sfx/0A5_UNNAMED"));
    // 63 frames of 9 bytes behind the book, then the user value.
    const size_t lengthAt = replaced.size() - 4 - 567 - 4;
    // Lowest byte first: 567 is 0x237, stored as 37 02. The two upper bytes of the length are not
    // compared.
    EXPECT_EQ(replaced[lengthAt] | replaced[lengthAt + 1] << 8, 567);
}

} // namespace

}  // namespace sound_bank_modding_run_test
