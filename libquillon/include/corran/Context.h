#pragma once
// The process-wide owner of the framework's services. The engine creates it empty
// and installs the services one by one at start-up; any thread may then fetch a
// service, as a shared handle, through GetInstance and the getters.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace spdlog {
class async_logger;
namespace details {
class thread_pool;
}
} // namespace spdlog

namespace Corran {

class Config;
class ConsoleVariable;
class ResourceManager;
class ControlDeck;
class CrashHandler;
class Window;
class Console;
class Audio;
class FileDropMgr;
class EventSystem;
struct AudioSettings;

class Context {
  public:
    // The existing context, or a new empty one installed as the instance.
    static Context* CreateUninitializedInstance(const std::string& name, const std::string& shortName,
                                                const std::string& configFilePath);
    // Null before CreateUninitializedInstance.
    static Context* GetInstance();
    // Destroys the instance now rather than with the static objects at exit.
    static void DestroyInstance();

    ~Context();

    std::shared_ptr<spdlog::async_logger> GetLogger();
    std::shared_ptr<Config> GetConfig();
    std::shared_ptr<ConsoleVariable> GetConsoleVariables();
    std::shared_ptr<ResourceManager> GetResourceManager();
    std::shared_ptr<ControlDeck> GetControlDeck();
    std::shared_ptr<CrashHandler> GetCrashHandler();
    std::shared_ptr<Window> GetWindow();
    std::shared_ptr<Console> GetConsole();
    std::shared_ptr<Audio> GetAudio();
    std::shared_ptr<FileDropMgr> GetFileDropMgr();
    std::shared_ptr<EventSystem> GetEventSystem();
    std::string GetName();
    std::string GetShortName();

    // Each Init answers true when the service exists afterwards; a service that is
    // already there is kept and the call changes nothing.
    bool InitConfiguration();
    bool InitConsoleVariables();
    bool InitControlDeck(std::shared_ptr<ControlDeck> controlDeck);
    // An empty archive list means {"Game.Main Archive", "Game.Patches Archive"} from
    // the configuration. Unless skipArchiveCheck is set, no loaded archive shows an
    // error box and answers false (the manager stays installed).
    bool InitResourceManager(const std::vector<std::string>& archivePaths = {},
                             const std::unordered_set<uint32_t>& validGameVersions = {},
                             uint32_t reservedThreadCount = 1, bool skipArchiveCheck = false);
    bool InitConsole();
    bool InitWindow(std::shared_ptr<Window> window);
    bool InitAudio(AudioSettings settings);
    bool InitLogging(int32_t level);
    bool InitFileDropMgr();
    bool InitCrashHandler();
    bool InitEventSystem();

    // Path helpers; they need no instance.
    static std::string GetExecutableDirectory();
    static std::string GetDefaultAppDirectory(const std::string& appShortName);
    static std::string MakePathInAppDirectory(const std::string& relativePath);
    static std::string MakePathInExecutableDirectory(const std::string& relativePath);
    // The app-directory path when something exists there, else the executable-
    // directory path when something exists there, else the app-directory path.
    static std::string FindFileInAppDirectories(const std::string& relativePath);

  private:
    Context(std::string name, std::string shortName, std::string configFilePath);

    std::shared_ptr<spdlog::async_logger> mLogger;
    std::shared_ptr<spdlog::details::thread_pool> mLoggerThreadPool;
    std::shared_ptr<Config> mConfig;
    std::shared_ptr<ConsoleVariable> mConsoleVariables;
    std::shared_ptr<ResourceManager> mResourceManager;
    std::shared_ptr<ControlDeck> mControlDeck;
    std::shared_ptr<CrashHandler> mCrashHandler;
    std::shared_ptr<Window> mWindow;
    std::shared_ptr<Console> mConsole;
    std::shared_ptr<Audio> mAudio;
    std::shared_ptr<FileDropMgr> mFileDropMgr;
    std::shared_ptr<EventSystem> mEventSystem;
    std::string mConfigFilePath;
    std::string mMainPath;
    std::string mPatchesPath;
    std::string mName;
    std::string mShortName;
};

} // namespace Corran
