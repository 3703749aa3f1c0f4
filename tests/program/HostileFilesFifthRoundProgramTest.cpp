// The program given a further round of files an attacker could hand a user: a pack
// entry whose name shares the path hash of a shader template, asset tables in a mod
// folder and past their entry cap, a mods folder that links to the whole file system,
// a pack of more entries than an archive is read with, language packs past their
// number and their strings' totals, more loose mod folders than are mounted, a
// controller database that is a named pipe or past its size, and a shared preset
// whose members do not fit the user's settings, applied from the port menu. Each
// time the program refuses with its line, draws the game, keeps below 1 GiB, ends
// within 2 s of a termination signal and keeps the user's settings.
#include "BootMapModel.h"
#include "HostileFiles.h"

#include "bytestream/PathHash.h"
#include "support/AssetTable.h"
#include "support/Files.h"
#include "support/LangInfoBytes.h"
#include "support/PathHashCollision.h"
#include "support/ZipFixture.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace hostile_files_fifth_round_program_test {

namespace {

namespace fs = std::filesystem;

constexpr const char* kConfig = "quorvane.cfg.json";
constexpr const char* kShader = "shaders/opengl/default.shader.glsl";

bool Logged(const std::string& log, const std::string& text) {
    return log.find(text) != std::string::npos;
}

// A "langinfo" entry of one language and count short interface strings.
std::string LangInfoWithStrings(const std::string& language, uint32_t count) {
    std::vector<std::pair<std::string, std::string>> strings;
    for (uint32_t i = 0; i < count; i++) {
        strings.emplace_back(language + std::to_string(i), "v");
    }
    return qztest::LangInfoBytes(2, { { 0, 0, language } }, strings);
}

// The asset table of the game archive's boot map row followed by extra rows that
// name nothing.
std::string TableWithExtraRows(uint32_t extra) {
    std::vector<qztest::AssetTableRow> rows = { { qztest::kBootMapModelId, "assets/models/BOOT_MAP" } };
    for (uint32_t i = 0; i < extra; i++) {
        rows.push_back({ 0x20000 + i, "x" });
    }
    return qztest::AssetTableEntry(rows);
}

// The attack, with a setting of the user's in the configuration that must survive it.
qztest::HostileFilesAttack KeepingSettings(qztest::HostileFilesAttack attack) {
    auto lay = attack.lay;
    attack.lay = [lay] {
        qztest::WriteFile(kConfig, R"({"CVars": {"gKept": {"Value": 7}}})");
        lay();
    };
    auto check = attack.check;
    attack.check = [check](const std::string& log) {
        const auto config = nlohmann::json::parse(qztest::ReadFile(kConfig), nullptr, false);
        const nlohmann::json::json_pointer kept("/CVars/gKept/Value");
        EXPECT_TRUE(config.is_object() && config.contains(kept) && config[kept] == 7) << config.dump().substr(0, 400);
        check(log);
    };
    return attack;
}

class ProgramHostileFilesFifthRoundTest : public qztest::HostileFilesHarness,
                                          public testing::WithParamInterface<qztest::HostileFilesAttack> {};

TEST_P(ProgramHostileFilesFifthRoundTest, TheProgramRefusesDrawsStaysBelowAGigabyteAndEndsOnSigterm) {
    RunAttack(KeepingSettings(GetParam()));
}

const qztest::HostileFilesAttack kAttacks[] = {
    { "NameSharingTheHashOfAShaderTemplate",
      [] {
          // Over the template's cap, which the entry would have got round under its own name.
          const std::string name = qztest::PathWithHash("zz/notashader_", crc64_path_hash(kShader), ".bin");
          qztest::WriteZip("mods/~lang/collide.v2k", { { name, std::string(size_t { 2 } << 20, ' ') } });
      },
      [](const std::string& log) {
          EXPECT_TRUE(Logged(log, std::string("its path hash is that of \"") + kShader + "\" of an earlier archive"))
              << log;
      } },
    { "AssetTableInAModFolder",
      [] {
          qztest::WriteFile(std::string("mods/table/") + qztest::kAssetTablePath,
                            qztest::AssetTableEntry({ { qztest::kBootMapModelId, "assets/nothing" } }));
      },
      [](const std::string& log) {
          EXPECT_TRUE(Logged(log, "Refusing the asset manifest of the folder ")) << log;
          EXPECT_TRUE(Logged(log, "mods/table: it is read only from an archive file")) << log;
      } },
    { "AssetTablePastItsEntryCap",
      [] { qztest::WriteZip("mods/table.v2k", { { qztest::kAssetTablePath, TableWithExtraRows(0x10000) } }); },
      [](const std::string& log) {
          EXPECT_TRUE(Logged(log, "Asset manifest declares 65537 entries; only the first 65536 are read")) << log;
      } },
    { "ModsFolderLinkingToTheRoot",
      [] {
          fs::remove_all("mods");
          fs::create_directory_symlink("/", "mods");
      },
      [](const std::string& log) {
          EXPECT_TRUE(Logged(log, "Refusing the mods folder ")) << log;
          EXPECT_TRUE(Logged(log, ": it is a link to /; no mods are loaded")) << log;
          EXPECT_FALSE(Logged(log, "Found mod directory")) << log;
      } },
    { "PackOfMoreEntriesThanAnArchiveIsReadWith",
      [] {
          std::vector<qztest::ZipEntry> entries;
          for (int i = 0; i <= 100000; i++) {
              entries.push_back({ "e" + std::to_string(i), "", ZIP_CM_STORE });
          }
          qztest::WriteZip("mods/~lang/many.v2k", entries);
      },
      [](const std::string& log) {
          EXPECT_TRUE(Logged(log, "many.v2k\": it declares 100001 entries, more than the 100000 an archive may hold"))
              << log;
      } },
    { "LanguagePacksPastTheirNumberAndStrings",
      [] {
          // Six packs of the most strings a pack may hold: four of them fill the total,
          // and at least five are among the 64 packs read, whatever the folder's order.
          for (int pack = 0; pack <= 64; pack++) {
              const std::string name = "L" + std::to_string(pack);
              qztest::WriteZip("mods/~lang/" + name + ".v2k",
                               { { "langinfo", LangInfoWithStrings(name, pack < 6 ? 16384 : 0) } });
          }
      },
      [](const std::string& log) {
          EXPECT_TRUE(Logged(log, "' is refused: its 16384 interface strings are more than the ")) << log;
          EXPECT_TRUE(Logged(log, "' and those after it are refused: 64 packs are the most read.")) << log;
      } },
    { "MoreLooseModFoldersThanAreMounted",
      [] {
          for (int i = 0; i <= 1024; i++) {
              fs::create_directories("mods/f" + std::to_string(i));
          }
      },
      [](const std::string& log) { EXPECT_TRUE(Logged(log, "on: 1024 are the most mounted")) << log; } },
    { "ControllerDatabaseThatIsANamedPipe",
      [] { ASSERT_EQ(mkfifo("gamecontrollerdb.txt", 0600), 0); },
      [](const std::string& log) {
          EXPECT_TRUE(Logged(log, "gamecontrollerdb.txt\": not a regular file")) << log;
      } },
    { "ControllerDatabasePastItsSize",
      [] { qztest::WriteFile("gamecontrollerdb.txt", std::string((size_t { 2 } << 20) + 1, '#')); },
      [](const std::string& log) {
          EXPECT_TRUE(Logged(log, "gamecontrollerdb.txt\" is larger than 2097152 bytes; it is not read")) << log;
      } },
};

INSTANTIATE_TEST_SUITE_P(Attacks, ProgramHostileFilesFifthRoundTest, testing::ValuesIn(kAttacks),
                         [](const testing::TestParamInfo<qztest::HostileFilesAttack>& info) {
                             return std::string(info.param.name);
                         });

// A shared preset whose settings hold members of other kinds than the user's mod
// lists, applied from the port menu: the program refuses it whole with one line, goes
// on drawing, and the mod lists come through the stop as the user left them.
struct PresetAttack {
    const char* name;
    const char* strategy;
    // The preset's "gSettings" family.
    const char* settings;
    // What the refusal names.
    const char* fault;
};

// The user's mod lists, kept by name in the configuration, name archives of the mods
// folder by their names without the extension (a name without its archive leaves
// the list at start-up).
constexpr const char* kEnabledMods = "a|b";
constexpr const char* kDisabledMods = "c";
constexpr const char* kRefusal = "[Presets] Preset \"Shared\" is not applied: ";

// Whether a row of the picture is white over nine tenths of the width or more: the
// port menu's bar under its header row.
bool IsWhiteRow(const qztest::WindowPicture& picture, int y) {
    const qztest::Rgb white { 255, 255, 255 };
    const auto row = picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.width;
    return std::count(row, row + picture.width, white) * 10 >= static_cast<std::ptrdiff_t>(picture.width) * 9;
}

// The bottom row of the menu's bar; -1 when the menu is not shown.
int MenuBarBottom(const qztest::WindowPicture& picture) {
    int bottom = -1;
    for (int y = 0; y < picture.height; y++) {
        if (IsWhiteRow(picture, y)) {
            bottom = y;
        } else if (bottom >= 0) {
            break;
        }
    }
    return bottom;
}

// The body of the menu's row buttons (Apply, Edit, Delete) at rest.
constexpr qztest::Rgb kRowButton { 115, 115, 115 };

// The leftmost row button below the menu's bar, the preset's Apply: the first run of
// columns that hold its body's colour; empty when there is none.
qztest::Box ApplyButton(const qztest::WindowPicture& picture) {
    qztest::Box box { picture.width, picture.height, -1, -1 };
    const int top = MenuBarBottom(picture) + 1;
    if (top <= 0) {
        return box;
    }
    for (int x = 0; x < picture.width; x++) {
        bool held = false;
        for (int y = top; y < picture.height; y++) {
            if (picture.At(x, y) == kRowButton) {
                held = true;
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
        if (held) {
            box.left = std::min(box.left, x);
            box.right = x;
        } else if (box.right >= 0) {
            break;
        }
    }
    return box;
}

// The pixels of a colour inside a box.
size_t CountIn(const qztest::WindowPicture& picture, const qztest::Box& box, qztest::Rgb colour) {
    size_t count = 0;
    for (int y = box.top; y <= box.bottom; y++) {
        for (int x = box.left; x <= box.right; x++) {
            count += picture.At(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

class ProgramHostileFilesFifthRoundPresetTest : public qztest::HostileFilesHarness,
                                                public testing::WithParamInterface<PresetAttack> {
  protected:
    // Opens the port menu on its presets page, where the user left it, clicks the
    // preset's Apply and closes the menu again. Each step is held until the picture
    // answers: the button lights under the pointer and changes again while pressed,
    // and the click is done once the log has the refusal.
    void ApplyFromThePortMenu() {
        const auto opened =
            HoldKeyUntil(XK_Escape, [](const qztest::WindowPicture& shown) { return MenuBarBottom(shown) >= 0; });
        ASSERT_GT(mPid, 0) << "the program ended";
        ASSERT_TRUE(opened.has_value()) << "the menu did not open: " << WaitFailure();
        // The pointer rests in the sidebar's empty foot, off every button (an earlier
        // case may have left it where the Apply button is drawn), and the button is
        // taken from a picture that a following one keeps.
        ASSERT_TRUE(mScreen.MovePointer("Quorvane", 2, opened->height - 3));
        qztest::Box seen { 0, 0, -1, -1 };
        const auto menu = WaitForPicture([&](const qztest::WindowPicture& shown) {
            const qztest::Box box = ApplyButton(shown);
            const bool kept = box.Area() > 0 && box == seen;
            seen = box;
            return kept;
        });
        ASSERT_GT(mPid, 0) << "the program ended";
        ASSERT_TRUE(menu.has_value()) << "no Apply button: " << WaitFailure();
        EXPECT_TRUE(menu->Save(qztest::ScreenshotPath("menu.png")));
        const qztest::Box apply = ApplyButton(*menu);
        const size_t resting = CountIn(*menu, apply, kRowButton);
        ASSERT_TRUE(mScreen.MovePointer("Quorvane", (apply.left + apply.right) / 2, (apply.top + apply.bottom) / 2));
        // Lit: the body in another colour, not the background of a button gone.
        const qztest::Rgb background { 0, 0, 0 };
        const auto hovered = WaitForPicture([&](const qztest::WindowPicture& shown) {
            return CountIn(shown, apply, kRowButton) < resting / 2 && CountIn(shown, apply, background) < resting / 2;
        });
        ASSERT_TRUE(hovered.has_value()) << "the button did not light: " << WaitFailure();
        ASSERT_TRUE(mScreen.PressButton(true));
        const auto pressed = WaitForPicture([&](const qztest::WindowPicture& shown) {
            return CountIn(shown, apply, hovered->At(apply.left + 3, (apply.top + apply.bottom) / 2)) < resting / 2;
        });
        EXPECT_TRUE(pressed.has_value()) << "the button did not answer the press: " << WaitFailure();
        ASSERT_TRUE(mScreen.PressButton(false));
        // The refusal, looked for while the program presents the frames of a picture's
        // wait: a program that applies the preset instead never writes it.
        const auto refused = WaitForPicture(
            [](const qztest::WindowPicture&) { return Logged(qztest::ReadFile("logs/Quorvane.log"), kRefusal); });
        ASSERT_GT(mPid, 0) << "the program ended\n" << qztest::ReadFile("logs/Quorvane.log");
        EXPECT_TRUE(refused.has_value()) << "no refusal: " << WaitFailure();
        const auto closed =
            HoldKeyUntil(XK_Escape, [](const qztest::WindowPicture& shown) { return MenuBarBottom(shown) < 0; });
        ASSERT_GT(mPid, 0) << "the program ended";
        ASSERT_TRUE(closed.has_value()) << "the menu did not close: " << WaitFailure();
    }
};

TEST_P(ProgramHostileFilesFifthRoundPresetTest, ApplyingItRefusesItWholeAndKeepsTheUsersModLists) {
    const PresetAttack& preset = GetParam();
    qztest::HostileFilesAttack attack;
    attack.name = preset.name;
    attack.lay = [&preset] {
        qztest::WriteFile(
            kConfig,
            nlohmann::json {
                { "CVars",
                  { { "gSettings",
                      { { "EnabledMods", kEnabledMods },
                        { "DisabledMods", kDisabledMods },
                        { "Menu", { { "ActiveHeader", "Settings" }, { "SettingsSidebarSection", "Presets" } } } } } } },
                { "Window", { { "Width", 1024 }, { "Height", 600 } } } }
                .dump());
        for (const char* mod : { "a.v2k", "b.v2k", "c.v2k" }) {
            qztest::WriteZip(std::string("mods/") + mod, { { "readme.txt", "a mod" } });
        }
        qztest::WriteFile("presets/shared.json",
                          std::string(R"({"presetName": "Shared", "blockStrategy": {"settings": ")") + preset.strategy +
                              R"("}, "blocks": {"settings": {"gSettings": )" + preset.settings + "}}}");
    };
    attack.check = [&preset](const std::string& log) {
        const size_t first = log.find(kRefusal);
        EXPECT_NE(first, std::string::npos) << log;
        EXPECT_EQ(log.find(kRefusal, first + 1), std::string::npos) << "refused more than once\n" << log;
        EXPECT_TRUE(Logged(log, preset.fault)) << log;
        const auto config = nlohmann::json::parse(qztest::ReadFile(kConfig), nullptr, false);
        const nlohmann::json::json_pointer enabled("/CVars/gSettings/EnabledMods");
        const nlohmann::json::json_pointer disabled("/CVars/gSettings/DisabledMods");
        ASSERT_TRUE(config.is_object() && config.contains(enabled) && config.contains(disabled))
            << config.dump().substr(0, 400);
        EXPECT_EQ(config[enabled], std::string(kEnabledMods));
        EXPECT_EQ(config[disabled], std::string(kDisabledMods));
    };
    RunAttack(attack, [this] { ApplyFromThePortMenu(); });
}

const PresetAttack kPresetAttacks[] = {
    { "MergingAGroupIntoAText", "merge", R"({"DisabledMods": {"x": 1}})",
      "\"gSettings.DisabledMods\" is a group of settings where the setting is a text" },
    { "OverwritingTheListsWithAnArrayAndAGroup", "overwrite", R"({"EnabledMods": [1, 2], "DisabledMods": {"x": 1}})",
      // The members are checked in the order of their names.
      "\"gSettings.DisabledMods\" is a group of settings where the setting is a text" },
};

INSTANTIATE_TEST_SUITE_P(Presets, ProgramHostileFilesFifthRoundPresetTest, testing::ValuesIn(kPresetAttacks),
                         [](const testing::TestParamInfo<PresetAttack>& info) { return std::string(info.param.name); });

} // namespace

}  // namespace hostile_files_fifth_round_program_test
