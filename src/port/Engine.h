#pragma once
// The port's engine object: it builds the framework context and the services the port
// uses (configuration, console variables, controller deck, resource manager, console
// commands, window, audio, GUI fonts), runs the two start-up phases around the
// extraction check, and takes the engine down at exit, relaunching the program when
// asked. One instance exists, made by GameEngine::Create on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct ImFont;

namespace Corran {
class Archive;
class Context;
class ResourceLoader;
} // namespace Corran

namespace Yarro {
class Interpreter;
class Yarro3dWindow;
} // namespace Yarro

class GameEngine {
  public:
    using WindowFactory = std::function<std::shared_ptr<Yarro::Yarro3dWindow>()>;

    GameEngine();

    // The whole start-up: launch arguments, construction, extraction check, second
    // phase, events, co-op client, save manager, init functions "*" then "BOOT".
    static void Create(int argc, char** argv);
    // The engine made by Create; null before.
    static GameEngine* GetInstance();
    // Opens the log file, with the held start-up messages and the version line.
    void StartLogging();
    // Ends the process unless a current game archive exists afterwards.
    void RunExtract(int argc, char** argv);
    // Second start-up phase: game and mod archives, services, factories.
    void FinishInit();
    // Teardown before the process ends (after both loops have stopped).
    static void Shutdown();
    // At exit: stops the controllers' rumble if the engine still has its context.
    static void Destroy();
    // Starts a new instance of the program, without arguments, when one was requested.
    static void RelaunchIfRequested();
    static void RequestRelaunch();

    // Main thread: one frame of window and GUI without a game frame.
    void RenderGuiOnlyFrame();
    // Game thread, once per turn: Tab toggles the alternate assets.
    void HandleAltAssetsHotkey();
    // Applies "gSettings.ImGuiScale" when it changed since the last call.
    static void ApplyImGuiScale();
    // A font of the port archive at the pixel size, with the icon glyphs merged in;
    // null when there is no GUI to hold it or the font cannot be loaded.
    static ImFont* LoadFont(float size, const std::string& path);
    // Closes the window, as the "quit" command does.
    static void Quit();
    // The game window's interpreter, or null.
    static Yarro::Interpreter* GetInterpreter();

    // The process-wide game window; null before construction and after shutdown.
    static std::shared_ptr<Yarro::Yarro3dWindow> GetWindow();
    // Lets go of the process-wide game window before the process ends early.
    static void ReleaseWindow();
    // Replaces how the constructor makes its window (Yarro3dWindow::Create by default).
    static void SetWindowFactory(WindowFactory factory);
    // Where "quorvane.v2k" was looked up, and whether it existed then.
    static const std::string& GetPortArchivePath();
    static bool IsPortArchivePresent();
    // The game archives that the second phase mounts ({"qz.v2k"}).
    static const std::vector<std::string>& GetBaseArchiveNames();
    // A game archive the extraction check already opened; mounted instead of opening
    // the file again.
    static void SetPreOpenedBaseArchive(std::shared_ptr<Corran::Archive> archive);

    // Loose mod folders directly under "mods/", language packs under "mods/~lang",
    // and the port's resource factories.
    static void LoadLooseModDirectories(const std::string& modsPath);
    static void LoadLanguagePacks();
    static void RegisterResourceFactories(std::shared_ptr<Corran::ResourceLoader> loader);

    ImFont* fontRegular16 = nullptr;
    ImFont* fontRegular20 = nullptr;
    ImFont* fontRegular24 = nullptr;
    ImFont* fontMono16 = nullptr;
    ImFont* fontMono20 = nullptr;
    ImFont* fontMono24 = nullptr;
    Corran::Context* context = nullptr;

  private:
    // Forgets the last applied GUI scale and applies the setting afresh.
    static void ResetImGuiScale();
    void AddConsoleCommands();
    void LoadFonts();
    void MountBaseArchives();
};
