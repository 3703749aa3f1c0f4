// The extractor's music entry read back by the port's music reader.
#include "ResourceFixture.h"

#include "corran/resource/File.h"
#include "factories/qz64/MusicBinaryExporter.h"
#include "factories/qz64/MusicData.h"
#include "port/Resource/MusicResource.h"

#include <sstream>

namespace music_entry_round_trip_test {

namespace {

class MusicEntryRoundTrip : public qztest::PortResourceTest {
  protected:
    void SetUp() override {
        PortResourceTest::SetUp();
        GameEngine::RegisterResourceFactories(mLoader);
    }

    // Export fills the stream with a complete entry and ReadBack wraps those bytes in a File
    // marked as loaded, so the loader parses them without an archive. The cast yields null when
    // loading fails or gives another type, so callers assert before dereferencing.
    std::shared_ptr<Factories::QZMusic> ReadBack(const std::shared_ptr<QZ64::MusicData>& music) {
        QZ64::MusicBinaryExporter exporter;
        std::ostringstream out;
        std::string name = "music/track";
        YAML::Node node;
        exporter.Export(out, music, name, node, &name);
        const std::string entry = out.str();
        auto file = std::make_shared<Corran::File>();
        file->Buffer = std::make_shared<std::vector<char>>(entry.begin(), entry.end());
        file->IsLoaded = true;
        return std::dynamic_pointer_cast<Factories::QZMusic>(mLoader->LoadResource(name, file));
    }

    // Created before SetUp runs, so the factories have a loader to register with.
    std::shared_ptr<Corran::ResourceLoader> mLoader = std::make_shared<Corran::ResourceLoader>();
};

TEST_F(MusicEntryRoundTrip, ThePortReadsTheSequenceAndSlotVolumeBack) {
    auto music = std::make_shared<QZ64::MusicData>();
    music->slotVolume = 21000;
    // The cast wraps from i = 37 on (259 becomes 3), so bytes above 127 occur too, and 300 entries
    // exceed what a one-byte length could hold.
    for (int i = 0; i < 300; ++i) {
        music->sequence.push_back(static_cast<uint8_t>(i * 7));
    }
    const auto read = ReadBack(music);
    ASSERT_NE(read, nullptr) << log.Text();
    EXPECT_EQ(read->SlotVolume, 21000);
    EXPECT_EQ(read->Sequence, music->sequence);

    // Nothing is set here, so the exported defaults must survive as well, including a sequence of
    // length zero.
    const auto defaults = ReadBack(std::make_shared<QZ64::MusicData>());
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(defaults->SlotVolume, 32767);
    EXPECT_TRUE(defaults->Sequence.empty());
}

} // namespace

}  // namespace music_entry_round_trip_test
