// Every run type over the configuration we ship, for every release it knows: the
// binary, modding and code runs succeed, and the modding files read back give the
// archive the ROM gives.
#include "PipelineRom.h"

#include "kindrel_music/SequenceFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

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
        image = MakePipelineRom(release, MakeSlotContents(release.country == 'P'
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
    EXPECT_TRUE(std::filesystem::exists("out/src/assets")) << log.Text();
}

INSTANTIATE_TEST_SUITE_P(EveryKnownRelease, ShippedConfigRuns, testing::ValuesIn(kReleases),
                         [](const testing::TestParamInfo<Release>& info) {
                             std::string name = info.param.path;
                             name = name.substr(name.rfind("yaml/") + 5);
                             std::replace(name.begin(), name.end(), '/', '_');
                             return name;
                         });

} // namespace
