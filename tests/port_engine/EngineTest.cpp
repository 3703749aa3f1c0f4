// The engine object: what its construction installs, its console commands, the GUI
// scale, the port's fonts, the GUI-only frame and the alternate-assets hotkey.
#include "EngineFixture.h"

#include "core1/init.h"
#include "corran/debug/Console.h"
#include "corran/resource/File.h"
#include "corran/resource/Resource.h"
#include "corran/resource/ResourceFactory.h"
#include "corran/resource/ResourceLoader.h"
#include "corran/resource/ResourceManager.h"
#include "corran/resource/archive/Archive.h"
#include "corran/resource/archive/ArchiveManager.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "support/Files.h"
#include "support/GameInstall.h"
#include "support/ProjectPaths.h"
#include "support/ZipFixture.h"

#include <imgui.h>

#include <filesystem>
#include <string>
#include <vector>

namespace engine_test {

namespace {

using qztest::EngineTest;

namespace fs = std::filesystem;

// The tests build an engine over a window double that counts the calls it gets, through the
// fixture's Build or through GameEngine::Create, then check what the engine left in the framework
// context, the GUI library and the window. Tests that look at fonts or style create the GUI
// context before the engine and destroy it themselves, because the fixture's teardown ends only
// the engine and the framework context. Archives and the settings file go into the working
// directory under relative names first, since the engine picks them up while it is being
// constructed.
constexpr Corran::ResourceType kFontType = 0x464F4E54;

// The listener is a plain function that gets nothing but the event, so its count has to live
// outside it.
int sResets = 0;

// The event comes as an untyped pointer, so the cast holds only while this listener is registered
// for the reset event alone.
void CountReset(void* event) {
    EXPECT_FALSE(static_cast<ResetArgs*>(event)->handled);
    sResets++;
}

// Goes through the console of the current context, so an engine has to be built before the call.
// The console's result is passed on, and the tests take 0 as success.
int32_t RunCommand(const std::string& line) {
    return Corran::Context::GetInstance()->GetConsole()->Run(line, nullptr);
}

TEST_F(EngineTest, WithoutThePortArchiveNoFontIsRequested) {
    // GetIO needs a current GUI context, so it is created ahead of the engine and kept until the
    // last check has read it.
    ImGui::CreateContext();
    GameEngine& engine = Build();
    EXPECT_FALSE(GameEngine::IsPortArchivePresent());
    EXPECT_EQ(GameEngine::GetPortArchivePath(), "./quorvane.v2k");
    EXPECT_EQ(engine.fontRegular20, nullptr);
    // The atlas stays empty: the engine does not add the GUI library's built-in font as a
    // substitute either.
    EXPECT_EQ(ImGui::GetIO().Fonts->Fonts.Size, 0);
    EXPECT_EQ(ImGui::GetIO().FontDefault, nullptr);
    // The window was made, installed and opened.
    EXPECT_EQ(GameEngine::GetWindow(), mWindow);
    EXPECT_EQ(Corran::Context::GetInstance()->GetWindow(), mWindow);
    EXPECT_EQ(mWindow->inits.load(), 1);
    ImGui::DestroyContext();
}

TEST_F(EngineTest, TheCommandsAreRegisteredWithTheirHelp) {
    Build();
    const auto console = Corran::Context::GetInstance()->GetConsole();
    ASSERT_TRUE(console->HasCommand("reset"));
    ASSERT_TRUE(console->HasCommand("quit"));
    EXPECT_EQ(console->GetCommand("reset").help, "Reset the game.");
    EXPECT_EQ(console->GetCommand("quit").help, "Quit the game.");
}

TEST_F(EngineTest, QuitClosesTheWindow) {
    Build();
    EXPECT_EQ(RunCommand("quit"), 0);
    EXPECT_FALSE(mWindow->running.load());
}

TEST_F(EngineTest, ResetRequestsAGameFromTheFirstMapAndRaisesOnReset) {
    Build();
    // The event system has to be running before an id can be registered, and the id has to be
    // stored before the command runs, because the command raises the event through
    // PortEventIds::OnReset.
    Corran::Context::GetInstance()->InitEventSystem();
    PortEventIds::OnReset = EventSystemRegisterEvent("OnReset");
    EventSystemRegisterListener(PortEventIds::OnReset, CountReset, EVENT_PRIORITY_NORMAL, __FILE__, __LINE__);
    // Cleared first, so that the 1 read below can only come from the command.
    game_reset_in_progress_set(0);
    EXPECT_EQ(RunCommand("reset"), 0);
    EXPECT_EQ(game_reset_in_progress_get(), 1);
    EXPECT_EQ(sResets, 1);
    // The id is global and outlives the context that the fixture is about to destroy, so it is put
    // back to none for whatever runs next.
    PortEventIds::OnReset = EVENT_ID_NONE;
}

// The cases share one engine and one setting, so their order matters. The unset setting reads as
// 1; 15 turns it to 0, 16 and -1 leave it at 0, and the second 15 brings back 1. 0x10F has 15 as
// its low byte yet leaves the 1 alone, which shows that the whole code is compared.
TEST_F(EngineTest, TabTogglesTheAlternateAssetsAndEveryKeyIsForgotten) {
    GameEngine& engine = Build();
    struct Case {
        int32_t scancode;
        int32_t expected;
    };
    // The setting starts unset: on.
    for (const Case& c : { Case { 15, 0 }, Case { 16, 0 }, Case { -1, 0 }, Case { 15, 1 }, Case { 0x10F, 1 } }) {
        mWindow->SetLastScancode(c.scancode);
        engine.HandleAltAssetsHotkey();
        EXPECT_EQ(CVarGetInteger("gSettings.Mods.AlternateAssets", 1), c.expected) << c.scancode;
        // The window goes back to -1, no key, after a key that toggles nothing as well, so one
        // press is acted on once and is not seen again in a later call.
        EXPECT_EQ(mWindow->GetLastScancode(), -1);
    }
}

// The sizes the GUI scale sets, and the font scale.
std::vector<float> ScaledSizes() {
    const ImGuiStyle& style = ImGui::GetStyle();
    // The order is relied on below: the first entry is the horizontal window padding and the last
    // is the font scale.
    return { style.WindowPadding.x,   style.WindowPadding.y,   style.WindowRounding,          style.WindowMinSize.x,
             style.FramePadding.x,    style.FramePadding.y,    style.FrameRounding,           style.ItemSpacing.x,
             style.ItemSpacing.y,     style.ItemInnerSpacing.x, style.ItemInnerSpacing.y,     style.CellPadding.x,
             style.IndentSpacing,     style.ScrollbarSize,     style.GrabMinSize,             style.TabRounding,
             style.DisplaySafeAreaPadding.x, style.MouseCursorScale, ImGui::GetIO().FontGlobalScale };
}

// One test here goes through several engine lifetimes, so it pairs StartAt with End by hand.
// TearDown still runs after the last End and repeats its steps, which therefore have to work when
// there is nothing left to release.
class GuiScaleTest : public EngineTest {
  protected:
    // An engine started with the setting at the index.
    void StartAt(int32_t index) {
        // Written before Build because the setting has to be there when the engine starts. For
        // index 3 the file reads {"CVars": {"gSettings": {"ImGuiScale": 3}}}.
        qztest::WriteFile("quorvane.cfg.json",
                          R"({"CVars": {"gSettings": {"ImGuiScale": )" + std::to_string(index) + "}}}");
        // A new context for each start gives the style its unscaled sizes again; otherwise a start
        // would scale what the one before it had already scaled.
        ImGui::CreateContext();
        Build();
    }
    // Follows the fixture's TearDown but leaves the window factory installed, so the next StartAt
    // can build again. The GUI context goes last, after the engine that uses it.
    void End() {
        mEngine.reset();
        GameEngine::Shutdown();
        Corran::Context::DestroyInstance();
        ImGui::DestroyContext();
    }
    // ApplyImGuiScale takes no argument and works from the setting, so the setting has to be
    // stored first.
    void Choose(int32_t index) {
        CVarSetInteger("gSettings.ImGuiScale", index);
        GameEngine::ApplyImGuiScale();
    }
};

TEST_F(GuiScaleTest, AScaleChosenGivesTheSizesOfAStartAtItAndTheDefaultAgainThoseOfTheStart) {
    std::vector<std::vector<float>> started;
    // These four starts are the reference: started[i] holds the sizes of an engine that began at
    // index i, and everything chosen later is compared with it exactly.
    for (int32_t index = 0; index < 4; index++) {
        StartAt(index);
        started.push_back(ScaledSizes());
        End();
    }
    EXPECT_EQ(started[3][0], started[1][0] * 2.0f) << "X-Large doubles the window padding";
    EXPECT_EQ(started[3].back(), 2.0f);
    // From a start at the default scale, each scale in turn, each followed by the
    // default again and by one scale after another: the library rounds each size
    // down, so scaling a scaled style again would drift.
    StartAt(1);
    // Going back to the default after each scale brings out lost fractions. A size of 5, for
    // instance, halved and rounded down is 2, and doubling that gives 4 instead of 5.
    for (int32_t index : { 0, 2, 3 }) {
        Choose(index);
        EXPECT_EQ(ScaledSizes(), started[index]) << index;
        Choose(1);
        EXPECT_EQ(ScaledSizes(), started[1]) << "back from " << index;
    }
    for (int32_t index : { 3, 0, 2, 0, 1 }) {
        Choose(index);
        EXPECT_EQ(ScaledSizes(), started[index]) << index;
    }
    // The same index again changes nothing; a value outside the table takes the
    // nearest entry.
    Choose(1);
    EXPECT_EQ(ScaledSizes(), started[1]);
    // The nearest entry to 9 is 3, the last of the table.
    Choose(9);
    EXPECT_EQ(ScaledSizes(), started[3]);
    End();
}

// The font resource as the GUI reads it: the file's bytes.
class FontBytes : public Corran::IResource {
  public:
    FontBytes(std::shared_ptr<Corran::ResourceInitData> initData, std::vector<char> bytes)
        : IResource(std::move(initData)), mBytes(std::move(bytes)) {}
    // Hands out the object's own storage without a copy, so the pointer is good only while the
    // resource lives. The bytes are filled once, in the constructor, and do not move afterwards.
    void* GetRawPointer() override { return mBytes.data(); }
    uint64_t GetPointerSize() override { return mBytes.size(); }

  private:
    std::vector<char> mBytes;
};

class FontBytesFactory : public Corran::ResourceFactory {
  public:
    std::shared_ptr<Corran::IResource> ReadResource(std::shared_ptr<Corran::File> file,
                                                    std::shared_ptr<Corran::ResourceInitData> initData) override {
        // The font data starts at DataOffset and runs to the end of the buffer: with 100 bytes and
        // an offset of 64, the last 36 are kept.
        std::vector<char> bytes(file->Buffer->begin() + static_cast<std::ptrdiff_t>(file->DataOffset),
                                file->Buffer->end());
        return std::make_shared<FontBytes>(std::move(initData), std::move(bytes));
    }
    // Accepts whatever it is asked about, which is enough here because the test registers it for
    // the font type only.
    bool FileHasValidFormatAndReader(std::shared_ptr<Corran::File>,
                                     std::shared_ptr<Corran::ResourceInitData>) override {
        return true;
    }
};

// The port archive the build packs holds both fonts the engine loads.
TEST_F(EngineTest, TheBuiltPortArchiveGivesSixFontsAndTheDefault) {
    fs::copy_file(fs::path(qztest::BuildPath()) / "src" / "quorvane.v2k", "quorvane.v2k");
    ImGui::CreateContext();
    // Registered first: the GUI's font factory registers the same way when it exists.
    GameEngine::SetWindowFactory([this] {
        // The window factory is called during Build, when the resource manager already exists and
        // the fonts are not loaded yet, so a resource factory registered here is in time for them.
        Corran::Context::GetInstance()->GetResourceManager()->GetResourceLoader()->RegisterResourceFactory(
            std::make_shared<FontBytesFactory>(), Corran::ResourceFormat::Binary, "Font", kFontType, 0);
        return mWindow;
    });
    GameEngine& engine = Build();
    EXPECT_TRUE(GameEngine::IsPortArchivePresent());
    for (ImFont* font : { engine.fontMono16, engine.fontMono20, engine.fontMono24, engine.fontRegular16,
                          engine.fontRegular20, engine.fontRegular24 }) {
        EXPECT_NE(font, nullptr);
    }
    // Each font with its icon glyphs merged in.
    EXPECT_EQ(ImGui::GetIO().Fonts->Fonts.Size, 6);
    // Merging adds a source to an existing font and no new font: six fonts with two sources each
    // give 12 entries.
    EXPECT_EQ(ImGui::GetIO().Fonts->ConfigData.Size, 12);
    EXPECT_EQ(ImGui::GetIO().FontDefault, engine.fontRegular20);
    // Both fonts turn into glyphs at their sizes.
    EXPECT_TRUE(ImGui::GetIO().Fonts->Build());
    EXPECT_FLOAT_EQ(engine.fontMono24->FontSize, 24.0f);
    EXPECT_FLOAT_EQ(engine.fontRegular16->FontSize, 16.0f);
    // The icon glyphs are merged into every font.
    for (ImFont* font : { engine.fontMono16, engine.fontRegular24 }) {
        // The lookup without fallback returns null for a glyph the font lacks; the ordinary lookup
        // would return the fallback glyph and hide the gap.
        EXPECT_NE(font->FindGlyphNoFallback(0xF000), nullptr);
        EXPECT_NE(font->FindGlyphNoFallback(0xF2E0), nullptr);
    }
    ImGui::DestroyContext();
}

// The window builds its shaders from the framework archive's templates: it is mounted
// before the window opens, found beside the port archive.
TEST_F(EngineTest, TheFrameworkArchiveIsMountedBeforeTheWindowOpens) {
    fs::copy_file(fs::path(qztest::BuildPath()) / "src" / "y3d.v2k", "y3d.v2k");
    bool templatesFound = false;
    GameEngine::SetWindowFactory([this, &templatesFound] {
        const auto archives = Corran::Context::GetInstance()->GetResourceManager()->GetArchiveManager();
        // Asked inside the factory, before the engine has a window to open. After Build the answer
        // would be the same whichever of the two came first.
        templatesFound = archives->HasFile("shaders/opengl/default.shader.glsl") &&
                         archives->HasFile("shaders/directx/default.shader.hlsl");
        return mWindow;
    });
    Build();
    EXPECT_TRUE(templatesFound);
}

TEST_F(EngineTest, TheGuiOnlyFrameDrawsAClearedFrameUnlessTheFrameIsSkipped) {
    GameEngine& engine = Build();
    engine.RenderGuiOnlyFrame();
    EXPECT_EQ(mWindow->eventTurns.load(), 1);
    EXPECT_EQ(mWindow->setups.load(), 1);
    EXPECT_EQ(mWindow->clearedFrames.load(), 1);
    EXPECT_EQ(mWindow->presents.load(), 1);
    // The window now refuses the frame. Events are still handled, so that count goes to 2, while
    // the count of presented frames stays at 1.
    mWindow->startFrameAnswer = false;
    engine.RenderGuiOnlyFrame();
    EXPECT_EQ(mWindow->eventTurns.load(), 2);
    EXPECT_EQ(mWindow->presents.load(), 1);
}

TEST_F(EngineTest, CreateMountsTheGameArchiveAndShutdownReleasesTheEngine) {
    qztest::WriteZip("quorvane.v2k", { { "manifest.json", R"({"name": "Quorvane"})" } });
    qztest::WriteZip("qz.v2k", { { "entry", "bytes" }, qztest::CurrentPortVersionEntry() });
    qztest::WriteExtractorAssetsFolder();
    char name[] = "quorvane";
    char* argv[] = { name };
    // Create keeps the engine in the static instance and not in the fixture's mEngine, so the
    // Shutdown below is what releases it.
    GameEngine::Create(1, argv);
    EXPECT_TRUE(fs::is_directory("mods"));
    bool mounted = false;
    const auto archives = Corran::Context::GetInstance()->GetResourceManager()->GetArchiveManager()->GetArchives();
    for (const auto& archive : *archives) {
        // Only the end of the path is compared, since a folder may stand in front of the name, and
        // |= keeps an earlier hit when a later archive does not match.
        mounted |= archive->GetPath().ends_with("qz.v2k");
    }
    EXPECT_TRUE(mounted);
    EXPECT_EQ(mWindow->targetFps.load(), 60);
    EXPECT_EQ(mWindow->maxFrameLatency.load(), 1);
    EXPECT_EQ(mWindow->ucodeIndex.load(), 1);

    GameEngine::Shutdown();
    EXPECT_EQ(GameEngine::GetWindow(), nullptr);
    // The instance can still be reached after the shutdown; it is its context that is gone.
    EXPECT_EQ(GameEngine::GetInstance()->context, nullptr);
}

} // namespace

}  // namespace engine_test
