#pragma once
// The game booted headless and turned frame by frame: the host's console threads run
// on the manual process clock, the test is the main thread and presents every graphics
// task the game submits through the display-list interpreter and the recording
// back-ends, and the controllers come from a fake deck.
//
// The calls of the game into the subsystems not built yet reach their logic-free
// stand-ins through link-time seams (support/GameLoopSeams.cpp, linked with
// --wrap for the symbols its QZ_SEAM_ lines name into the test areas listed in
// tests/CMakeLists.txt). The seams write each call, in order, into the SeamLog, and
// answer the few queries the game needs answered to play (the level of a map, an empty
// map model, a pause menu that opens and closes on cue) from
// SeamWorld.
//
// The host's console threads run once per process: a test program boots one harness
// (CTest runs each test in a process of its own).
#include "core2/world/cube.h"
#include "core2/ch/shared_actors.h"
#include "core2/actor/spawnable.h"
#include "support/ContextFixture.h"
#include "support/FakeControlDeck.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/RecordingGfxBackend.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Yarro {
class Interpreter;
}

namespace qztest {

class WorldKitMap;
class CollisionMeshBuilder;

// The calls the seams and the harness's event listeners saw, in order ("name" or
// "name(arg, ...)"). Any thread.
class SeamLog {
  public:
    static void Add(std::string call);
    static std::vector<std::string> Calls();
    // The calls from the first-th on (none when the log is shorter), and their count.
    static std::vector<std::string> CallsFrom(size_t first);
    static size_t Size();
    // The calls whose name (the text before any '(') is one of names, in order.
    static std::vector<std::string> Calls(const std::vector<std::string>& names);
    // The calls that begin with prefix ("warp(", "piece("), in order.
    static std::vector<std::string> CallsStartingWith(const std::string& prefix);
    static size_t Count(const std::string& call);
    static void Clear();
};

// What the seams answer. Reset by the harness's constructor.
struct SeamWorld {
    // The LevelId of a map (map_level_of); maps not listed are in level 1. With
    // gameLevels the game's own map table answers instead.
    std::map<int32_t, int32_t> levelOfMap;
    bool gameLevels = false;
    // When set, the map the game starts on at boot instead of its first (gameloop_start).
    std::optional<int32_t> firstMap;
    // When set, the game mode and the current map the game reads instead of its own
    // (gameloop_mode_get, map_current_id); for tests that run game code without the loop.
    std::optional<int32_t> gameMode;
    std::optional<int32_t> currentMap;
    // When set, the entrance the current map was entered through (map_current_entrance).
    std::optional<int32_t> currentEntrance;
    // The actor ids that exist (actor_find_by_id) and the hub pictures that answer as
    // complete whatever their placed pieces (hub_picture_is_complete); game thread, set
    // between turns.
    std::vector<int32_t> presentActors;
    std::vector<int32_t> completeHubPictures;
    // Every model asset fetched answers this zero-filled model (no parts).
    std::vector<uint8_t> emptyModel = std::vector<uint8_t>(256, 0);
    // Asset ids that answer no model at all.
    std::vector<int32_t> missingModels;
    // When set, controller 0's stick (x, y) and the held frames of its A, B, C-left,
    // C-down, C-up and C-right (pad_stick_get, pad_face_buttons_get); game thread.
    std::optional<std::array<float, 2>> stick;
    std::optional<std::array<int32_t, 6>> faceButtons;
    // The next pause-menu update reports the end of the pause (then clears it).
    std::atomic<bool> pauseMenuCloses { false };
    // Frames the game submitted for presentation.
    std::atomic<int> framesSubmitted { 0 };
    // The collision providers registered with an owner function, in order (game thread;
    // read between turns); they join the game's provider list as well.
    struct Provider {
        CollisionLineFn line;
        CollisionSweptFn swept;
        CollisionSphereFn sphere;
        CollisionOwnerFn owner;
    };
    std::vector<Provider> providers;
    // Actor kinds registered after the map's own (game thread; set between turns), and
    // the spawn points each map's cubes get before they spawn their actors: the map's
    // set-up as far as the actors go.
    std::vector<SpawnableActor> extraKinds;
    std::map<int32_t, std::vector<NodeProp>> spawnNodes;
    // Maps of the headless world kit by MapId: the game reads the kit's setup asset
    // (asset 1820 + map) and cube bounds instead of the map's own, and its opaque map
    // model has the kit's collision mesh.
    std::map<int32_t, std::shared_ptr<const WorldKitMap>> kitMaps;
    // When set, what the camera's queries of the world answer instead of the game's own:
    // the current level (map_current_level), the map models' bounds
    // (mapmodel_bounds_get), the height of a map surface that every upward segment
    // through it hits (mapmodel_collision_line), the player's position (player_pos_get).
    std::optional<int32_t> currentLevel;
    std::optional<std::pair<Vec3i, Vec3i>> mapBounds;
    std::optional<float> ceilingHeight;
    std::optional<Vec3f> playerPosition;
    // The player's rotation (pitch, facing, roll: player_rotation_get, player_facing_get)
    // and the ground height under it (groundprobe_floor_height).
    std::optional<Vec3f> playerRotation;
    std::optional<float> playerGround;
    // Models with a collision mesh by asset id: a fetch of the id answers a model of its
    // own whose collision mesh and vertex list are the builder's (built).
    std::map<int32_t, std::shared_ptr<CollisionMeshBuilder>> meshModels;
    // Whether the ground probe's update is running (groundprobe_busy); set between turns.
    bool groundProbeBusy = false;
    // The running movement state's flags that answer true (peck_active and the others
    // of core2/zv/movestate_queries.h), by name; game thread.
    std::set<std::string> stateFlags;
    // Whether the sound slots', sounds' and music tracks' calls are logged.
    bool logSounds = false;
    // Whether the game's screen transitions start (transition_start_map_in, _map_out,
    // _preset); without them no transition runs.
    bool screenTransitions = false;

    int32_t LevelOf(int32_t map) const;
};

SeamWorld& Seams();

class GameLoopHarness {
  public:
    GameLoopHarness();
    ~GameLoopHarness();
    GameLoopHarness(const GameLoopHarness&) = delete;
    GameLoopHarness& operator=(const GameLoopHarness&) = delete;

    // Boots the game (first map 31 unless the boot sequence says otherwise) and starts
    // the game thread, which then waits for turns.
    void Boot();
    // Runs count game turns (one frame tick each) and presents every task they submit;
    // false when the game stalled (reported as a test failure).
    bool RunTurns(int count);
    // Runs action on the game thread between turns and returns once it ran (at once
    // when called on the game thread; before boot it is queued for the game thread's start).
    void OnGameThread(std::function<void()> action);
    // Holds controller 0's buttons (PAD_BIT_* of core1/joy.h) for `turns` turns, then
    // releases them; false when the game stalled. Controller reads are answered while the
    // game waits for time, and a frame copies the last read at its start, which came from
    // the turn before: the first turn's frame still sees the deck as it was, so hold a
    // press for two turns or more for a frame to see it.
    bool Press(uint16_t buttons, int turns);
    // Warps to map by entrance the game's way (map_warp) and plays until the game is
    // there, then three more turns; false when it stalled or had not arrived after 150.
    bool EnterMap(int32_t map, int32_t entrance = 1);
    // Ends the game thread and the console threads; the destructor calls it.
    void Shutdown();

    int Turns() const { return mTurnsDone.load(); }
    // Graphics tasks presented so far.
    int Presented() const { return mPresented; }
    // The commands of each presented task, as the game submitted them.
    const std::vector<int>& PresentedCommandCounts() const { return mCommandCounts; }
    // Messages the interpreter logged about commands it does not know.
    std::vector<std::string> UnknownCommandLines() const;

    RecordingGfxBackend gfx;
    LogCapture log;
    std::shared_ptr<FakeControlDeck> deck = std::make_shared<FakeControlDeck>();

  private:
    void GameThread();
    bool GameWaitsForTime();
    bool GameThreadWaits();
    void Present();
    void AdvanceToNextEvent();

    std::shared_ptr<ManualClock> mClock;
    ContextScope mContext;
    std::shared_ptr<Yarro::Interpreter> mInterpreter;
    std::thread mGame;
    bool mBooted = false;
    bool mStopped = false;

    std::mutex mMutex;
    std::condition_variable mWake;
    int mTurnsGranted = 0;
    bool mStop = false;
    std::vector<std::function<void()>> mActions;
    int mActionsPosted = 0; // guarded by mMutex
    std::atomic<int> mActionsDone { 0 };
    std::atomic<int> mTurnsDone { 0 };
    std::atomic<bool> mIdle { false };
    std::atomic<int32_t> mGameThreadId { 0 };

    int mPresented = 0;
    std::vector<int> mCommandCounts;
    // Clock time (ns) when the retrace grid was set up at boot, and now.
    int64_t mBootNs = 0;
    int64_t mNowNs = 0;
    int64_t mRetraces = 0;
    int64_t mRetracesSeen = 0;
    struct MesgQueue* mCounted = nullptr;
};

} // namespace qztest
