// Every model the game draws comes through the checked model fetch: model_draw draws
// no other, so a model fetched with the plain asset fetch and handed to it would
// silently never show. Where the fetch and the draw stand apart (a cache, a shared
// table, another file) no reading of one file can pair them, so the plain fetch itself
// is held to account: every plain fetch in the game's and the port's sources is one
// known to fetch something other than a model, and a new one fails here until it is
// listed with what it fetches. The world and actor programs check the draw itself as
// well, however the model was reached (support/UncheckedModelDraws.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/ProjectPaths.h"

namespace model_fetch_scan_test {

namespace {

// One plain fetch: the file below src/ and the argument text as written.
struct PlainFetch {
    std::string file;
    std::string argument;
    bool operator==(const PlainFetch&) const = default;
};

struct KnownPlainFetch {
    PlainFetch fetch;
    const char* what;
};

// The plain fetches of assets that are no models. The fetch itself and the checked
// fetch's own call of it are the files left out of the scan.
const KnownPlainFetch kKnownPlainFetches[] = {
    { { "core1/musicplayer.cpp", "MUSIC_TRACK_ASSET_BASE + track" }, "a music track" },
    { { "port/Localization/LocalizedFonts.cpp", "asset" }, "a font sprite" },
    { { "port/Localization/Relocalize.cpp", "args->textBankId" }, "a text bank" },
    { { "port/Patches/SpritePatchesWorldTitle.cpp", "kDefaultFontStandIn" }, "a font colour texture" },
    { { "port/Patches/SpritePatchesWorldTitle.cpp", "texture" }, "a font colour texture" },
    { { "port/Patches/SpritePatchesWorldTitle.cpp", "kTitleAssetBase + page" }, "a world title sprite" },
    { { "core2/hud/hudcounters.cpp", "kPreloadAssets[i]" }, "a counter sprite" },
    { { "core2/dialog/binload.cpp", "textId" }, "a dialog text" },
    { { "core2/world/setupstream.cpp", "kSetupAssetBase + map" }, "a map's setup" },
    { { "core2/font/fonts.cpp", "asset" }, "a font sprite" },
    { { "core2/font/fonts.cpp", "texture" }, "a font colour texture" },
    { { "core2/font/fonts.cpp", "texture" }, "a font colour texture" },
    { { "core2/font/fonts.cpp", "texture" }, "a font colour texture" },
    { { "core2/font/fonts.cpp", "sFonts.mapTexture" }, "a font colour texture" },
    { { "core2/fx/fxprop.cpp", "assetId" }, "an effect sprite" },
    { { "core2/fx/refract_bubble.cpp", "kSpritePairs[i][j]" }, "a bubble sprite" },
    { { "core2/quiz/questionmanager.cpp", "id" }, "a question text" },
    { { "core2/anim/animcommoncache.cpp", "static_cast<int32_t>(id)" }, "an animation" },
    { { "core2/anim/skelanim.cpp", "player->animId" }, "an animation" },
    { { "core2/state/demo_input.cpp", "kDemoAssetBase + map_level_of(map) + kTakeStride * take" }, "a demo's input" },
};

const char* const kScanLeftOut[] = { "core2/model/assetfetch.h", "core2/model/assetfetch.cpp",
                                     "core2/model/modeladmit.cpp" };

// The plain fetch calls in a text: their argument texts, comments left out.
std::vector<std::string> PlainFetchArguments(const std::string& text) {
    static const std::regex comment(R"(//[^\n]*|/\*[\s\S]*?\*/)");
    const std::string code = std::regex_replace(text, comment, " ");
    static const std::regex call(R"(\basset_fetch\s*\()");
    std::vector<std::string> arguments;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), call); it != std::sregex_iterator(); ++it) {
        const size_t open = static_cast<size_t>(it->position() + it->length());
        size_t close = open;
        for (int depth = 1; close < code.size(); close++) {
            depth += code[close] == '(' ? 1 : code[close] == ')' ? -1 : 0;
            if (depth == 0) {
                break;
            }
        }
        arguments.push_back(code.substr(open, close - open));
    }
    return arguments;
}

// Every plain fetch under the folder, files named relative to it.
std::vector<PlainFetch> PlainFetchesUnder(const std::filesystem::path& root, size_t* scanned) {
    std::vector<PlainFetch> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".c" && extension != ".h")) {
            continue;
        }
        const std::string file = entry.path().lexically_relative(root).generic_string();
        if (std::find(std::begin(kScanLeftOut), std::end(kScanLeftOut), file) != std::end(kScanLeftOut)) {
            continue;
        }
        std::ifstream stream(entry.path());
        std::stringstream text;
        text << stream.rdbuf();
        (*scanned)++;
        for (std::string& argument : PlainFetchArguments(text.str())) {
            found.push_back({ file, std::move(argument) });
        }
    }
    return found;
}

TEST(ModelFetchScanTest, TheScanReadsEachPlainFetchsArgumentAndNoCheckedOne) {
    const std::string text = "void Start(S& s) {\n"
                             "    s.jet = asset_fetch(kJet + Offset(2));\n"
                             "    s.sail = asset_fetch_model(kSail);\n"
                             "    // asset_fetch(kInAComment)\n"
                             "    model_draw(gfx, mtx, &at, nullptr, 1.0f, nullptr, asset_fetch (7));\n"
                             "}\n";
    EXPECT_EQ(PlainFetchArguments(text), (std::vector<std::string> { "kJet + Offset(2)", "7" }));
}

TEST(ModelFetchScanTest, EveryPlainFetchInTheSourcesIsOfAnAssetThatIsNoModel) {
    size_t scanned = 0;
    std::vector<PlainFetch> found = PlainFetchesUnder(std::filesystem::path(qztest::SourcePath()) / "src", &scanned);
    ASSERT_GT(scanned, 100u) << "the game's sources were not found";
    std::string stale;
    for (const KnownPlainFetch& known : kKnownPlainFetches) {
        const auto at = std::find(found.begin(), found.end(), known.fetch);
        if (at == found.end()) {
            stale += known.fetch.file + ": asset_fetch(" + known.fetch.argument + ")\n";
        } else {
            found.erase(at);
        }
    }
    std::string unknown;
    for (const PlainFetch& fetch : found) {
        unknown += fetch.file + ": asset_fetch(" + fetch.argument + ")\n";
    }
    EXPECT_EQ(unknown, "") << "plain fetches of assets not known to be anything but models: a model comes "
                              "through asset_fetch_model; any other asset is listed above with what it is";
    EXPECT_EQ(stale, "") << "listed plain fetches no longer in the sources";
}

} // namespace

}  // namespace model_fetch_scan_test
