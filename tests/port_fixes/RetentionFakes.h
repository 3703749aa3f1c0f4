#pragma once
// What retention and the save extras ask of the game beyond the game services, answered
// while a RetentionFakes scope exists (outside one every call goes to the game): the
// active save record, spawned and removed actors, quiet item changes, the HUD's note
// count, level scores, the piece total and the hidden items.
#include "core2/actor/actor_record.h"
#include "core2/state/savedata.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace qztest {

struct RetentionFakes {
    std::unique_ptr<SaveBuffer> record = std::make_unique<SaveBuffer>();
    bool recordActive = true;
    // Actors made through the spawner or actor_new, each with a marker of its own.
    struct Spawned {
        int32_t actorId;
        Vec3i at;
        uint32_t flags;
        const ActorDescriptor* descriptor;
        ActorRecord* actor;
    };
    std::vector<Spawned> spawned;
    std::deque<ActorRecord> actors;
    std::deque<ActorMarker> markers;
    std::map<const ActorMarker*, int32_t> markerKinds;
    std::vector<ActorMarker*> removed;
    std::vector<std::pair<int32_t, int32_t>> quietAdds;
    std::vector<int32_t> increments;
    std::vector<std::pair<int32_t, int32_t>> levelScores;
    std::map<int32_t, int32_t> hudDisplayed;
    int32_t pieceTotal = 0;
    std::vector<std::pair<int32_t, int32_t>> hiddenItemsSet;
    int32_t hiddenItemStores = 0;

    uint8_t* Port() { return record->extension; }
    // A live actor of the id and marker kind at a position, as the game would hold it.
    ActorRecord* MakeActor(int32_t actorId, int32_t markerKind, Vec3f at = {});
};

// The fakes in use; null outside a scope.
RetentionFakes* Retained();

class RetentionFakesScope {
  public:
    RetentionFakesScope();
    ~RetentionFakesScope();
    RetentionFakes& operator*() { return mFakes; }
    RetentionFakes* operator->() { return &mFakes; }

  private:
    RetentionFakes mFakes;
};

} // namespace qztest
