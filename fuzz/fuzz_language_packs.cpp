// Language packs: the input describes up to four packs, each a zip whose "langinfo"
// entry holds the input's bytes, placed as a base pack or as a romhack's pack and with
// or without the Japanese font sprite. The list of dialog languages is built over them
// for the release and romhack state the first byte picks; each entry is parsed on its
// own as well.
// fuzz-links: qzgame quillon_bridge
#include "FuzzSupport.h"
#include "FuzzZip.h"
#include "GameFuzzing.h"

#include "corran/resource/archive/V2kArchive.h"
#include "port/Localization/LangInfo.h"
#include "port/Localization/LanguageList.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::array<uint32_t, 4> kReleases = { 0x0693BFA4, 0xB1CC3F73, 0x20D56851, 0 };
constexpr size_t kMaxPacks = 4;
constexpr uint8_t kRomhackPack = 1;
constexpr uint8_t kJapaneseFont = 2;
constexpr uint8_t kDeflated = 4;

std::shared_ptr<Corran::Archive> WritePack(size_t number, uint8_t flags, std::string langinfo) {
    const std::string folder = (flags & kRomhackPack) != 0 ? "mods/~lang/hack/" : "mods/~lang/";
    const std::string path = folder + "pack" + std::to_string(number) + ".v2k";
    std::vector<qzfuzz::ZipEntry> entries = { { "langinfo", std::move(langinfo), (flags & kDeflated) != 0 } };
    if ((flags & kJapaneseFont) != 0) {
        entries.push_back({ "assets/lang/jp/sprite/ASSET_6EA_JP_FONT", "font" });
    }
    qzfuzz::WriteZip(path, entries);
    auto archive = std::make_shared<Corran::V2kArchive>(path);
    archive->Load();
    return archive;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::ScratchDir();
    std::filesystem::remove_all("mods");
    qzfuzz::FuzzInput in(data, size);
    const uint8_t setup = in.Take<uint8_t>();
    std::vector<std::shared_ptr<Corran::Archive>> packs;
    while (in.Left() > 0 && packs.size() < kMaxPacks) {
        const uint8_t flags = in.Take<uint8_t>();
        std::string langinfo(std::min<size_t>(in.Take<uint16_t>(), in.Left()), '\0');
        in.Fill(langinfo.data(), langinfo.size());
        LangInfo_Parse(langinfo.data(), langinfo.size());
        packs.push_back(WritePack(packs.size(), flags, std::move(langinfo)));
    }
    Language_BuildList(kReleases[setup % kReleases.size()], packs, (setup & 4) != 0);
    return 0;
}
