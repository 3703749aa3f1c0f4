#pragma once
// A world booted headless: a world-kit map served as any map id, set up through the
// game's own level set-up (the map's level from the game's map table, the level's code
// unit, its actor kinds and its level hooks), stepped at the console's 30 frames a
// second. What the world does is read back as a trace of one line per happening, in
// order:
//   flag(kind, index, value)       a flag write that changed a value
//   item(item, value)              an item counter's new count
//   spawn(actor id, x, y, z)       an actor of a spawnable kind about to be created
//   remove(actor id)               an actor removed
//   dialog(text id)                a dialog opened
//   track(track)                   a music track started; stop(track) when stopped
//   sound(sound id)                a sound played through a sound slot
//   camera(setup)                  a static camera set-up taken
//   event(name)                    any other port event raised (per-frame ones left out)
// One WorldRun boots once per process (the area's cases each run forked).
#include "support/GameLoopHarness.h"
#include "support/WorldKit.h"
#include "support/WorldKitRun.h"

#include "core1/vec3.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace worldtest {

class WorldRun {
  public:
    // The kit map is served as map; kinds join the map's own actor kinds.
    explicit WorldRun(std::shared_ptr<const qztest::WorldKitMap> kit, int32_t map = qztest::kWorldKitMap,
                      std::vector<SpawnableActor> kinds = {});
    ~WorldRun();
    WorldRun(const WorldRun&) = delete;
    WorldRun& operator=(const WorldRun&) = delete;

    // Boots the game into the map; false (with a test failure) when it did not arrive.
    bool Boot();
    // Runs frames game frames; false when the game stalled.
    bool Step(int32_t frames = 1);
    // Asks the game for map through entrance (gameloop_map_change_request, as a warp or a
    // level's exit does) and runs until the world stands on it, then two frames more;
    // false (with a test failure) when it stalled or had not arrived within 90 frames.
    bool ChangeMap(int32_t map, int32_t entrance = 1);

    // The trace since the boot or the last ClearTrace.
    std::vector<std::string> Trace() const;
    // The trace lines of one kind ("flag", "sound", ...), in order.
    std::vector<std::string> TraceOf(const std::string& kind) const;
    void ClearTrace();

    qztest::GameLoopHarness game;

  private:
    // The trace read so far: the log is read on from where the last reading stopped,
    // so a case that asks for the trace every frame stays linear in its length.
    struct TraceReading {
        size_t logRead = 0;
        std::map<int, int> soundOfSlot;
        std::vector<std::string> lines;
    };
    const TraceReading& ReadTrace() const;

    mutable TraceReading mTrace;
};

// Turns frames with controller 1 as pad(frame) sets it until done answers true (asked
// before the first frame too), then lets go; false when the game stalled or done never
// came within most frames.
bool PlayUntil(WorldRun& world, const std::function<bool()>& done, int32_t most,
               const std::function<void(int32_t)>& pad);
// Turns frames frames with controller 1 as pad(frame) sets it, then lets go; false when
// the game stalled.
bool PlayFor(WorldRun& world, int32_t frames, const std::function<void(int32_t)>& pad);
// Turns frames, the pad left as it is, until done answers true (asked before the first
// frame too), at most frames; false when the game stalled or done never came.
bool StepUntil(WorldRun& world, int32_t frames, const std::function<bool()>& done);

// Whether line is one of lines (a trace's, a log's).
bool Seen(const std::vector<std::string>& lines, const std::string& line);
// How many of lines equal line.
int32_t CountOf(const std::vector<std::string>& lines, const std::string& line);
// The index of the first of lines at or after from that equals line; lines' size when
// none does.
size_t IndexOf(const std::vector<std::string>& lines, const std::string& line, size_t from = 0);
// The lines of the seam log since the boot that begin with prefix ("warp(", "piece(").
std::vector<std::string> Logged(const std::string& prefix);
// Turns frames `every` at a time, at most `most` times, until a seam call that begins with
// prefix has been logged since the boot; the log, which grows all run long, is looked
// through once and then only for what each wait added. False when the game stalled
// (whether the call came is the caller's to check).
bool StepUntilLogged(WorldRun& world, const std::string& prefix, int32_t most, int32_t every);

// The state of the first live actor of the id; -1 when there is none.
int32_t StateOf(int32_t actorId);
// Every live actor of the id (none being removed), in slot order.
std::vector<ActorRecord*> LiveActors(int32_t actorId);
// Sets the player down at a point (a case's set-up before the pad takes over).
void PutPlayer(WorldRun& world, Vec3f at);

// Answers of "VanillaBehavior" for chosen behaviour ids while it lives; other ids keep
// the caller's default. One at a time.
class BehaviourAnswers {
  public:
    explicit BehaviourAnswers(std::vector<std::pair<int32_t, bool>> answers);
    ~BehaviourAnswers();
    BehaviourAnswers(const BehaviourAnswers&) = delete;
    BehaviourAnswers& operator=(const BehaviourAnswers&) = delete;

  private:
    uint64_t mListener;
};

} // namespace worldtest
