#pragma once
// A co-op team for the worlds to talk to without a room: while one is installed, the
// game's co-op hooks (port/Network/KelstoGame.h) answer from its state as a syncing
// client's would, with every puzzle tracked on every map, and each message the client
// would send to the team is kept in order. Without one, the hooks answer as a lone
// player's. One at a time; the area's seams (Seams.cpp) route the hooks here. The
// podium claims are the client's own (PodiumSync_*): the fake only makes it sync.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace worldtest {

class CoopFake {
  public:
    CoopFake();
    ~CoopFake();
    CoopFake(const CoopFake&) = delete;
    CoopFake& operator=(const CoopFake&) = delete;

    // The installed fake, or null.
    static CoopFake* Current();

    // The step hash of a spot, in wrapping unsigned 32-bit arithmetic: always odd and
    // positive as a signed value.
    static int32_t StepHash(int32_t x, int32_t y, int32_t z);

    // False: the room does not sync items and flags, and every hook answers as alone.
    bool syncing = true;
    // Whether another game leads the final battle (FightSync_FollowerUpdate).
    bool fightFollower = false;
    // Bits of the flags a teammate changed (ScopedFlags_IsSet).
    uint32_t scopedFlags = 0;

    // (map, puzzle) -> step bits; (map, puzzle) -> marked step hashes; (map, counter).
    std::map<std::pair<int32_t, int32_t>, int32_t> puzzleBits;
    std::map<std::pair<int32_t, int32_t>, std::set<int32_t>> puzzleSteps;
    std::map<std::pair<int32_t, int32_t>, int32_t> counters;
    // (map, marker kind, x, y, z) of broken objects, whole units.
    std::set<std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t>> breaks;
    // (map, section) -> egg toll stage.
    std::map<std::pair<int32_t, int32_t>, int32_t> tolls;
    // (map, x, y, z) -> loot of a smashed hut.
    std::map<std::tuple<int32_t, int32_t, int32_t, int32_t>, int32_t> huts;

    // What the client sent to the team, one line a message ("PUZZLE_STEP(9, 3, 0)").
    std::vector<std::string> sent;
};

} // namespace worldtest
