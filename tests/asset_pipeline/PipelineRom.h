#pragma once
// ROM images of the game's layout made in code, extracted with the configuration we
// ship and read back by the port: the cartridge header of one release and, where our
// asset descriptions put it, an asset table with one slot of every kind, each holding
// content the tests know; a driver run over it and a port whose resource manager
// mounts what the run wrote.
#include "port_resources/ResourceFixture.h"

#include "Companion.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pipelinetest {

using Bytes = std::vector<uint8_t>;

// A release our configuration knows: its folder of asset descriptions and what the
// cartridge header says.
struct Release {
    const char* path;
    char country;
    uint8_t version;
};
inline constexpr Release kUs10 = { "assets/yaml/us/rev0", 'E', 0 };
inline constexpr Release kUs11 = { "assets/yaml/us/rev1", 'E', 1 };
inline constexpr Release kPal = { "assets/yaml/pal", 'P', 0 };
inline constexpr Release kJapan = { "assets/yaml/jp", 'J', 0 };
inline constexpr Release kReleases[] = { kUs10, kUs11, kPal, kJapan };

// The slots of the table; with no renumbering in our configuration, a slot's asset
// id is its index. The sprite of run 7 stands where the game keeps the Japanese font
// (slot 1770) when the ROM is asked for with it there.
enum : uint32_t {
    kAnimId = 0,
    kSpriteId = 1,
    kMapId = 2,
    kModelId = 3,
    kDialogId = 4,
    kDemoId = 5,
    kStoredModelId = 6,
    kMusicId = 7,
    kLateSpriteId = 8,
    kJapaneseFontId = 1770,
};

// What the slots hold, as the console stores them (big-endian).
struct SlotContents {
    // The dialog's language blocks: one for the US and Japanese releases, three
    // (English, French, German) for the European one.
    std::vector<std::string> dialogTexts;
    Bytes anim;
    Bytes sprite;
    Bytes map;
    Bytes model;
    Bytes geoLayout; // the model's geometry layout, within model
    Bytes dialog;
    Bytes demo;
    Bytes music;
    Bytes blob;
};

SlotContents MakeSlotContents(const std::vector<std::string>& dialogTexts);

// The release's ROM image: its header and the asset table at the offset our asset
// descriptions give. fontAtJapaneseSlot puts the late sprite at slot 1770 (empty
// slots before it). blobId receives the id of the closing blob slot.
Bytes MakePipelineRom(const Release& release, const SlotContents& contents, bool fontAtJapaneseSlot,
                      uint32_t* blobId = nullptr);

// "<folder>/ASSET_<id>_<word>" below "assets/", as our configuration names slots.
std::string SlotPath(const char* folder, uint32_t id, const char* word);

class PipelineTest : public qztest::PortResourceTest {
  protected:
    void TearDown() override;

    // Writes "src": config.yml with our configuration's entry of the release keyed
    // by the image's SHA-1 (and extra settings merged into its "config"), and the
    // release's asset descriptions from our configuration folder.
    void WriteShippedSources(const Release& release, const Bytes& image, const YAML::Node& extra = YAML::Node());
    // Runs the driver over image and the sources into "out".
    void Extract(const Bytes& image, QZ64::ExportType mode, bool modding = false);
    // The archive's entries by name.
    std::map<std::string, std::string> Entries(const std::string& archive = "out/qz.v2k") const;
    // The error-level lines logged, one a line.
    std::string Errors() const;
    // The game's answer for an asset id, as bytes (size from the asset cache).
    Bytes GameBytes(uint32_t id);

    std::unique_ptr<QZ64::Companion> driver;
};

// Whether needle appears in haystack.
bool Holds(const Bytes& haystack, const Bytes& needle);
Bytes BytesOf(const std::string& text);

} // namespace pipelinetest
