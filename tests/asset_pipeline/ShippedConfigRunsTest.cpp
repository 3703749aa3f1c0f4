// Every run type over the configuration we ship, for every release it knows: the
// binary, modding and code runs succeed, and the modding files read back give the
// archive the ROM gives.
#include "PipelineRom.h"

#include "kindrel_music/SequenceFixtures.h"
#include "port/ResourceHelpers.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace shipped_config_runs_test {

namespace {

using namespace pipelinetest;

// The events of a music entry's sequence, track by track.
std::vector<std::vector<QZ64::SequenceEvent>> SequenceEvents(const std::string& entry) {
    constexpr size_t kSequenceAt = 72; // behind the header, slot volume and length
    const auto music = musictest::ParseMusic(Bytes(entry.begin() + kSequenceAt, entry.end()));
    std::vector<std::vector<QZ64::SequenceEvent>> tracks;
    for (const QZ64::SequenceTrack& track : music != nullptr ? music->tracks : std::vector<QZ64::SequenceTrack> {}) {
        tracks.push_back(track.events);
    }
    return tracks;
}

class ShippedConfigRuns : public PipelineTest, public testing::WithParamInterface<Release> {
  protected:
    void SetUp() override {
        PipelineTest::SetUp();
        const Release release = GetParam();
        image = MakePipelineRom(release,
                                MakeSlotContents(release.country == 'P'
                                                     ? std::vector<std::string> { "HELLO", "SALUT", "HALLO" }
                                                     : std::vector<std::string> { "HELLO" }),
                                false);
        WriteShippedSources(release, image);
    }

    Bytes image;
};

TEST_P(ShippedConfigRuns, ModdingFilesReadBackGiveTheArchiveTheRomGives) {
    Extract(image, QZ64::ExportType::Binary);
    const auto direct = Entries();
    ASSERT_GT(direct.size(), 10u) << log.Text();
    EXPECT_EQ(Errors(), "");

    Extract(image, QZ64::ExportType::Modding);
    EXPECT_TRUE(std::filesystem::exists("out/src/assets/modding.yml")) << log.Text();
    EXPECT_EQ(Errors(), "");
    std::filesystem::remove("out/qz.v2k");

    Extract(image, QZ64::ExportType::Binary, true);
    const auto imported = Entries();
    EXPECT_EQ(Errors(), "");
    ASSERT_EQ(imported.size(), direct.size()) << log.Text();
    for (const auto& [name, bytes] : direct) {
        ASSERT_TRUE(imported.contains(name)) << name;
        if (name == SlotPath("music", kMusicId, "MIDI")) {
            // The console's sequence repeats bytes by reference back; the sequence
            // made from the MIDI file spells them out: the same events.
            EXPECT_EQ(SequenceEvents(imported.at(name)), SequenceEvents(bytes));
        } else {
            EXPECT_EQ(imported.at(name), bytes) << name;
        }
    }
}

TEST_P(ShippedConfigRuns, ACodeRunWritesTheTableAndItsSlots) {
    Extract(image, QZ64::ExportType::Code);
    EXPECT_EQ(Errors(), "");
    const std::filesystem::path code = "out/src/assets/assets";
    EXPECT_NE(qztest::ReadFile(code / "assets.c").find("QZAssetTableEntry aQZAssetTable[] = {"), std::string::npos)
        << log.Text();
    // A slot's C name is its symbol with the folder joined by "_"; its archive path keeps the folder.
    EXPECT_NE(qztest::ReadFile(code / "anim/ASSET_0_ANIM/ASSET_0_ANIM.c").find("AnimationFile anim_ASSET_0_ANIM_File"),
              std::string::npos);
    EXPECT_NE(qztest::ReadFile(code / "bin/ASSET_9_BIN/ASSET_9_BIN.c")
                  .find("char bin_ASSET_9_BIN[] = \"__VRK__assets/bin/ASSET_9_BIN\";"),
              std::string::npos);
}

// A music file named with "LP <tick>" loops from that tick when its MIDI marks no loop.
TEST_P(ShippedConfigRuns, AMusicFileNamedWithALoopTickLoopsInTheGame) {
    Extract(image, QZ64::ExportType::Modding);
    const std::string music = SlotPath("music", kMusicId, "MIDI");
    const std::filesystem::path folder = "out/src/assets";
    ASSERT_TRUE(std::filesystem::exists(folder / (music + ".mid"))) << log.Text();
    std::filesystem::rename(folder / (music + ".mid"), folder / (music + " LP 12.mid"));
    YAML::Node config = YAML::LoadFile((folder / "modding.yml").string());
    config["assets"][music] = music + " LP 12.mid";
    qztest::WriteFile(folder / "modding.yml", YAML::Dump(config));

    Extract(image, QZ64::ExportType::Binary, true);
    Mount({ "out/qz.v2k" });
    const auto* sequence = static_cast<const uint8_t*>(ResourceMgr_LoadByAssetId(kMusicId));
    ASSERT_NE(sequence, nullptr) << log.Text();
    const auto played = musictest::ParseMusic(Bytes(sequence, sequence + ResourceHelpers_GetCachedAssetSize(kMusicId)));
    ASSERT_NE(played, nullptr);
    std::vector<QZ64::SequenceEventKind> loops;
    for (const QZ64::SequenceTrack& track : played->tracks) {
        for (const QZ64::SequenceEvent& event : track.events) {
            if (event.kind == QZ64::SequenceEventKind::LoopStart || event.kind == QZ64::SequenceEventKind::LoopEnd) {
                loops.push_back(event.kind);
            }
        }
    }
    EXPECT_EQ(loops, (std::vector { QZ64::SequenceEventKind::LoopStart, QZ64::SequenceEventKind::LoopEnd }));
}

INSTANTIATE_TEST_SUITE_P(EveryKnownRelease, ShippedConfigRuns, testing::ValuesIn(kReleases),
                         [](const testing::TestParamInfo<Release>& info) {
                             std::string name = info.param.path;
                             name = name.substr(name.rfind("yaml/") + 5);
                             std::replace(name.begin(), name.end(), '/', '_');
                             return name;
                         });

} // namespace

}  // namespace shipped_config_runs_test
