#pragma once
// A randomized slot on a fake game: record 0 in play with file type 1 and every option
// on, the port's events and the randomizer's listeners registered, and a fake of the
// game operations custom objects use that makes actors out of plain records and keeps
// what was played, sparkled and queued. Helpers place items at checks in the run state
// and the stored states alike. Everything is put back at the end.
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Rando/CustomObject.h"
#include "port/Rando/CustomObjectGame.h"
#include "port/Rando/RandoFileLoad.h"
#include "port/Rando/RandoItems.h"
#include "port/Rando/RandoRecord.h"
#include "port/Rando/RandoState.h"
#include "port/Rando/RandoWorldState.h"
#include "port/UI/Notification.h"

#include "core2/actor/actor_record.h"
#include "core2/gc/section.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"
#include "support/FakeGameServices.h"
#include "support/NewToasts.h"
#include "support/NullPortHooks.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <utility>
#include <vector>

class RandomizedSlotTest : public qztest::NullPortHooksTest {
  protected:
    // An actor the fake made, with its marker.
    struct MadeActor {
        ActorRecord actor {};
        ActorMarker marker {};
        const ActorDescriptor* descriptor = nullptr;
        uint32_t spawnFlags = 0;
        bool removed = false;
    };
    struct QueuedSpawn {
        uintptr_t args[4];
    };

    void SetUp() override {
        NullPortHooksTest::SetUp();
        sCurrent = this;
        CustomObjectGame_Use(&kFakeGame);
        *mRecord = {};
        mRecord->game[0] = SAVEBUFFER_MARKER;
        Rando_ResetSlotRecord(mRecord.get());
        RandoRecord_SetFileType(*mRecord, kRandoFileType);
        for (const RandoOption& option : Rando_OptionTable()) {
            RandoRecord_SetOption(*mRecord, option.id, { option.name, option.id == RO_LOGIC ? 0 : 1 });
        }
        RandoRecord_SetOption(*mRecord, RO_SPAWN_JUNK, { "RO_SPAWN_JUNK", 0 });
        game.records[0] = mRecord.get();
        Rando_SetCurrentSlot(0);
        Rando_RegisterMiscBehaviors();
        GoTo(1);
        mToastsBefore = qztest::NewestToastId();
    }

    void TearDown() override {
        RandoFileLoad_Unregister();
        WorldState_Unregister();
        FileSelect_Unregister();
        // A map no test uses: the next test's first map starts with empty lists.
        game.map = 999;
        CustomObject_ResetForMap();
        Rando_SetCurrentSlot(-1);
        Rando_RunState().clear();
        CustomObjectGame_Use(nullptr);
        sCurrent = nullptr;
        NullPortHooksTest::TearDown();
    }

    // Makes a map of level current (its first map in the game's table) and resets the
    // per-map lists as a map entry does.
    void GoTo(int32_t level) {
        game.map = MapOfLevel(level);
        CustomObject_ResetForMap();
    }

    static int32_t MapOfLevel(int32_t level) {
        for (int32_t map = 1; map < 256; map++) {
            if (map_level_of(map) == level) {
                return map;
            }
        }
        ADD_FAILURE() << "no map of level " << level;
        return 0;
    }

    // Places item, the unshuffled item of source, at check: in the run state and the
    // slot's stored state.
    void Place(int32_t check, RandoItemId item, int32_t source, bool obtained = false) {
        RandoCheckState state {};
        state.checkId = check;
        state.itemId = item;
        state.sourceCheckId = source;
        state.sourceSubId = Rando_GetCheck(source).subId;
        state.shuffled = true;
        state.obtained = obtained;
        Rando_RunState().push_back(state);
        RandoRecord_SetCheck(*mRecord, check, state);
    }

    bool StoredObtained(int32_t check) const {
        return RandoRecord_GetCheck(*mRecord, check).obtained;
    }

    std::vector<Notification::Options> NewToasts() const { return qztest::ToastsAfter(mToastsBefore); }

    qztest::FakeGameServices game;
    std::unique_ptr<SaveBuffer> mRecord = std::make_unique<SaveBuffer>();
    std::deque<MadeActor> made;
    bool failCreation = false;
    std::vector<float> randomValues;
    float bundleAngle = 0.0f;
    float bundleSpread = 1.0f;
    uint8_t levelNotes[14] = {};
    std::vector<std::pair<int32_t, int32_t>> tracks;
    int32_t pieceJingles = 0;
    std::vector<Vec3f> sparkles;
    int32_t creditsParades = 0;
    std::vector<QueuedSpawn> queued;

  private:
    static inline RandomizedSlotTest* sCurrent = nullptr;
    int32_t mToastsBefore = -1;

    static const CustomObjectGame kFakeGame;
};

// The fake's random stream answers the low end of each range unless values are queued.
inline const CustomObjectGame RandomizedSlotTest::kFakeGame = {
    [](const Vec3i* position, int32_t yaw, const ActorDescriptor* descriptor, uint32_t spawnFlags) -> ActorRecord* {
        if (sCurrent->failCreation) {
            return nullptr;
        }
        MadeActor& made = sCurrent->made.emplace_back();
        made.actor.marker = &made.marker;
        made.actor.position = { static_cast<float>(position->x), static_cast<float>(position->y),
                                static_cast<float>(position->z) };
        made.actor.yaw = static_cast<float>(yaw);
        made.actor.scale = 1.0f;
        made.actor.descriptor = descriptor;
        made.actor.idWord = static_cast<uint32_t>(descriptor->actorId) << ACTOR_ID_SHIFT;
        made.actor.fadeWord = 0xFFFFFFFFu;
        made.descriptor = descriptor;
        made.spawnFlags = spawnFlags;
        sCurrent->game.actors.push_back(&made.actor);
        return &made.actor;
    },
    [](ActorMarker* marker) {
        for (MadeActor& made : sCurrent->made) {
            made.removed = made.removed || &made.marker == marker;
        }
    },
    [](float a, float b) {
        if (sCurrent->randomValues.empty()) {
            return a;
        }
        const float value = sCurrent->randomValues.front();
        sCurrent->randomValues.erase(sCurrent->randomValues.begin());
        return a + value * (b - a);
    },
    [] { return sCurrent->bundleAngle; },
    [] { return std::exchange(sCurrent->bundleSpread, 1.0f); },
    [] { return sCurrent->levelNotes; },
    [](int32_t track, int32_t volume) { sCurrent->tracks.emplace_back(track, volume); },
    [] { sCurrent->pieceJingles++; },
    [](const Vec3f* position) { sCurrent->sparkles.push_back(*position); },
    [] { sCurrent->creditsParades++; },
    [](void (*)(uintptr_t, uintptr_t, uintptr_t, uintptr_t), uintptr_t a0, uintptr_t a1, uintptr_t a2, uintptr_t a3) {
        sCurrent->queued.push_back({ { a0, a1, a2, a3 } });
    },
};
