// Recording: record ids, scopes, collisions, skips, the id registry, vertex storage,
// slot choice and the steady-state allocations of a tick.
#include "support/AllocationCounter.h"
#include "RecordingFixtures.h"
#include "support/LogCapture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace recording_test {

namespace {

using qztest::RecordTick;
using qztest::Translation;

const char kPartName[] = "part";
// The two arrays hold the same text but are separate objects with separate addresses. Scope ids
// follow the address, so these give two different scopes.
const char kEmitterA[] = "emitter";
const char kEmitterB[] = "emitter";

const FrameInterpolation_Slot& SlotOf(const FrameInterpolationRecorder& recorder, const qztest::RecordedTick& tick) {
    return recorder.Slot(tick.slot);
}

// The ids are compared with literal numbers, so a change to how scope, kind and order are mixed
// shows up here even if recording and lookup still agree with each other.
TEST(RecordIds, MixTheKindTheOrderAndTheScope) {
    FrameInterpolationRecorder recorder;
    Mtx target[2];
    const MtxF m = Translation(1, 2, 3);
    const float zero[3] = { 0, 0, 0 };
    const float one[3] = { 1, 1, 1 };
    const auto tick = RecordTick(recorder, [&](FrameInterpolationRecorder& r) {
        r.RecordMatrix(&target[0], &m);
        r.RecordMatrix(&target[1], &m);
        r.RecordSprite(0, &target[0], zero, one, 0, 0, 0, nullptr, 0);
    });
    const auto& slot = SlotOf(recorder, tick);
    ASSERT_EQ(slot.matrices.size(), 2u);
    ASSERT_EQ(slot.sprites.size(), 1u);
    // The root's first matrix, first sprite and second matrix.
    EXPECT_EQ(slot.matrices[0].id, 0x82f2207b4e88cc4ull);
    EXPECT_EQ(slot.sprites[0].id, 0x8395407b4f1363full);
    EXPECT_EQ(slot.matrices[1].id, 0x82f2307b4e88e77ull);
    EXPECT_EQ(slot.Ids(InterpKind::Matrix).Size(), 2u);
    EXPECT_EQ(*slot.Ids(InterpKind::Matrix).Find(slot.matrices[1].id), 1u);
}

TEST(RecordIds, AreStableAcrossTicksAndFollowTheNameAddress) {
    FrameInterpolationRecorder recorder;
    Mtx target;
    const MtxF m = Translation(0, 0, 0);
    // Both emitters use key 5 under the root and write to the same target, so nothing but the
    // name's address can tell their records apart.
    const auto draw = [&](FrameInterpolationRecorder& r) {
        r.OpenChild(kEmitterA, 5);
        r.RecordMatrix(&target, &m);
        r.CloseChild();
        r.OpenChild(kEmitterB, 5);
        r.RecordMatrix(&target, &m);
        r.CloseChild();
    };
    const auto first = RecordTick(recorder, draw);
    const auto second = RecordTick(recorder, draw);
    const auto& a = SlotOf(recorder, first).matrices;
    const auto& b = SlotOf(recorder, second).matrices;
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_NE(a[0].id, a[1].id) << "the same text at another address is another scope";
    EXPECT_EQ(a[0].id, b[0].id);
    EXPECT_EQ(a[1].id, b[1].id);
    EXPECT_FALSE(a[0].collided || a[1].collided);
}

// Swapping the first two ids, 2 1 3 against 1 2 3, must give another key: the place of an id
// counts as well as its value.
TEST(RecordIds, OpenChildIdsMixesTheThreeIdsInOrder) {
    EXPECT_EQ(FrameInterpolation_MixIds(1, 2, 3), 0xa03fadfe29e4ce58ull);
    EXPECT_EQ(FrameInterpolation_MixIds(2, 1, 3), 0x2662435a83a48b2ull);

    FrameInterpolationRecorder recorder;
    recorder.StartRecord();
    recorder.OpenChildIds(kPartName, 1, 2, 3);
    // The scope just opened is the last in the list. No further child is opened while the
    // reference is held, so the list does not grow and move it.
    const InterpScope& scope = recorder.Slot(recorder.CurrentSlotIndex()).scopes.back();
    EXPECT_EQ(scope.key, 0xa03fadfe29e4ce58ull);
    EXPECT_EQ(scope.id, FrameInterpolation_ScopeId(kInterpRootId, kPartName, scope.key));
    EXPECT_EQ(scope.name, kPartName);
    recorder.StopRecord();
}

// Two closes arrive with only the root open. If either removed the root, the matrix after them
// would have no scope; instead it gets the id of the root's first matrix.
TEST(RecordIds, ClosingTheRootLeavesIt) {
    FrameInterpolationRecorder recorder;
    Mtx target;
    const MtxF m = Translation(0, 0, 0);
    const auto tick = RecordTick(recorder, [&](FrameInterpolationRecorder& r) {
        r.CloseChild();
        r.CloseChild();
        r.RecordMatrix(&target, &m);
    });
    const auto& slot = SlotOf(recorder, tick);
    ASSERT_EQ(slot.scopes.size(), 1u);
    EXPECT_EQ(slot.scopes[0].id, kInterpRootId);
    EXPECT_EQ(slot.matrices[0].id, FrameInterpolation_RecordId(kInterpRootId, InterpKind::Matrix, 0));
}

// Opens the same child three times and writes one matrix in each.
void DrawThreeRepeats(FrameInterpolationRecorder& r) {
    static Mtx target[3];
    const MtxF m = Translation(0, 0, 0);
    for (Mtx& t : target) {
        // Name and key are the same each time, so the three scopes share one id and the first
        // matrix in each gets the same record id. The differing targets play no part in it.
        r.OpenChild(kPartName, 7);
        r.RecordMatrix(&t, &m);
        r.CloseChild();
    }
}

// The first matrix looks unique when it is recorded and has to be marked once the second arrives.
// Otherwise the replay could pair it with the wrong partner.
TEST(Collisions, MarkEveryRepeatAndCountThem) {
    qztest::LogCapture log;
    FrameInterpolationRecorder recorder;
    const auto tick = RecordTick(recorder, DrawThreeRepeats);
    const auto& slot = SlotOf(recorder, tick);
    ASSERT_EQ(slot.matrices.size(), 3u);
    for (const auto& record : slot.matrices) {
        EXPECT_TRUE(record.collided);
    }
    // The shared id no longer leads to a position in the list but to the collided marker, so a
    // lookup cannot settle on one of the three.
    EXPECT_EQ(*slot.Ids(InterpKind::Matrix).Find(slot.matrices[0].id), kInterpCollidedIndex);
    // The first use of an id is no collision. Three matrices make two repeats, the 2x of the
    // message, which still counts all 3 matrices.
    EXPECT_EQ(slot.collisionCount, 2u);
    EXPECT_TRUE(log.Has(spdlog::level::warn,
                        "interp scope id collided 2x this tick under \"root\" id=0x0 > \"part\" id=0x7 "
                        "(3 matrices, 0 sprites)"))
        << log.Text();
}

TEST(Collisions, AreReportedForTheFirstTwentyTicksOnly) {
    qztest::LogCapture log;
    FrameInterpolationRecorder recorder;
    // Each tick holds two repeats but gives one warning, so 25 ticks would log 25 lines without
    // the limit; the last five stay silent.
    for (int i = 0; i < 25; i++) {
        RecordTick(recorder, DrawThreeRepeats);
    }
    EXPECT_EQ(log.CountContaining(spdlog::level::warn, "interp scope id collided"), 20u);
}

// One way to leave the skip counters before a matrix is recorded. The callback runs inside the
// recording, and the flags are those expected on the matrix that follows it.
struct SkipCase {
    const char* name;
    std::function<void(FrameInterpolationRecorder&)> before;
    bool noInterpolation;
    bool followCamera;
};

TEST(Skips, SetTheMatrixFlagsAndNeverGoBelowZero) {
    const std::vector<SkipCase> cases = {
        { "none", [](FrameInterpolationRecorder&) {}, false, false },
        { "matrices", [](FrameInterpolationRecorder& r) { r.BeginSkipMatrices(); }, true, false },
        { "all", [](FrameInterpolationRecorder& r) { r.BeginSkipAll(); }, true, true },
        { "nested end",
          [](FrameInterpolationRecorder& r) {
              r.BeginSkipMatrices();
              r.BeginSkipMatrices();
              // Two begins and one end leave a depth of one, so the matrix is still skipped.
              r.EndSkipMatrices();
          },
          true, false },
        { "end without begin",
          [](FrameInterpolationRecorder& r) {
              r.EndSkipAll();
              r.EndSkipMatrices();
          },
          false, false },
        { "end without begin, then begin",
          [](FrameInterpolationRecorder& r) {
              r.EndSkipAll();
              // Were the depth allowed to fall to -1, this begin would only bring it back to 0 and
              // the matrix would be recorded without its flags.
              r.BeginSkipAll();
          },
          true, true },
    };
    for (const SkipCase& c : cases) {
        FrameInterpolationRecorder recorder;
        Mtx target;
        const MtxF m = Translation(0, 0, 0);
        const auto tick = RecordTick(recorder, [&](FrameInterpolationRecorder& r) {
            c.before(r);
            r.RecordMatrix(&target, &m);
        });
        const auto& record = SlotOf(recorder, tick).matrices.at(0);
        EXPECT_EQ(record.noInterpolation, c.noInterpolation) << c.name;
        EXPECT_EQ(record.followCamera, c.followCamera) << c.name;
    }
}

TEST(Skips, AreResetByTheNextTick) {
    FrameInterpolationRecorder recorder;
    Mtx target;
    const MtxF m = Translation(0, 0, 0);
    // This begin is never closed. StartRecord must drop the leftover depth, or one unbalanced call
    // would stop interpolation in the ticks after it.
    RecordTick(recorder, [](FrameInterpolationRecorder& r) { r.BeginSkipAll(); });
    const auto tick = RecordTick(recorder, [&](FrameInterpolationRecorder& r) { r.RecordMatrix(&target, &m); });
    EXPECT_FALSE(SlotOf(recorder, tick).matrices.at(0).noInterpolation);
}

// Ids start at 1, which leaves 0 for null. A pointer that was never registered, or no longer is,
// answers with its own address, so it still has a key.
TEST(IdRegistry, HandsOutIdsInOrderAndFallsBackToTheAddress) {
    FrameInterpolationRecorder recorder;
    int a = 0;
    int b = 0;
    const auto address = [](const void* p) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)); };
    EXPECT_EQ(recorder.GetId(&a), address(&a));
    EXPECT_EQ(recorder.RegisterId(&a), 1u);
    EXPECT_EQ(recorder.RegisterId(&b), 2u);
    EXPECT_EQ(recorder.GetId(&a), 1u);
    EXPECT_EQ(recorder.GetId(&b), 2u);
    EXPECT_EQ(recorder.RegisterId(&a), 3u) << "a second registration replaces the first id";
    EXPECT_EQ(recorder.GetId(&a), 3u);
    // Unregistering drops the entry but does not give the number back: the next registration gets
    // 4, not 3 again.
    recorder.UnregisterId(&a);
    EXPECT_EQ(recorder.GetId(&a), address(&a));
    EXPECT_EQ(recorder.RegisterId(nullptr), 0u);
    EXPECT_EQ(recorder.GetId(nullptr), 0u);
    EXPECT_EQ(recorder.RegisterId(&a), 4u) << "a null pointer takes no id";
}

// The expected values match a conversion that cuts toward zero, saturates at 32 bits and then
// keeps the low 16. So 40000 becomes 40000 - 65536 = -25536, 1e20 saturates to 0x7fffffff and
// leaves -1, and -1e20 becomes 0x80000000 and leaves 0.
TEST(Vertices, StoreEachCoordinateTruncatedToSixteenBits) {
    const struct {
        float value;
        int16_t stored;
    } cases[] = {
        { 40000.0f, -25536 },  { 1.9f, 1 },      { -1.9f, -1 },
        { -32768.0f, -32768 }, { 65535.0f, -1 }, { std::numeric_limits<float>::quiet_NaN(), 0 },
        { 1e20f, -1 },         { -1e20f, 0 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FrameInterpolation_StoredCoordinate(c.value), c.stored) << c.value;
    }

    FrameInterpolationRecorder recorder;
    Vtx source[2] = {};
    source[0].pos[0] = 40000.0f;
    // The z of the second vertex is the sixth number overall, which shows that positions are
    // packed three to a vertex. -7.5 is cut to -7, not rounded to -8.
    source[1].pos[2] = -7.5f;
    Vtx destination[2] = {};
    const auto tick =
        RecordTick(recorder, [&](FrameInterpolationRecorder& r) { r.RecordVertices(destination, source, 2); });
    const auto& slot = SlotOf(recorder, tick);
    ASSERT_EQ(slot.vertices.size(), 1u);
    EXPECT_EQ(slot.vertices[0].count, 2u);
    EXPECT_EQ(slot.vertices[0].destination, destination);
    const int16_t* p = slot.Positions(slot.vertices[0]);
    EXPECT_EQ(std::vector<int16_t>(p, p + 6), (std::vector<int16_t> { -25536, 0, 0, 0, 0, -7 }));
}

TEST(Vertices, NullPointersAndEmptyCountsAreIgnored) {
    FrameInterpolationRecorder recorder;
    Vtx vertices[1] = {};
    const auto tick = RecordTick(recorder, [&](FrameInterpolationRecorder& r) {
        // Each call breaks one condition alone: null destination, null source, zero count,
        // negative count. An ignored call adds no record, not even an empty one.
        r.RecordVertices(nullptr, vertices, 1);
        r.RecordVertices(vertices, nullptr, 1);
        r.RecordVertices(vertices, vertices, 0);
        r.RecordVertices(vertices, vertices, -3);
    });
    EXPECT_TRUE(SlotOf(recorder, tick).vertices.empty());
}

TEST(Sprites, KeepTheirValuesWithZeroesForAMissingSecondTriple) {
    FrameInterpolationRecorder recorder;
    Mtx target;
    const float position[3] = { 1, 2, 3 };
    const float scale[3] = { 4, 5, 6 };
    const float second[3] = { 7, 8, 9 };
    const auto tick = RecordTick(recorder, [&](FrameInterpolationRecorder& r) {
        // After the angles come an optional second triple and a mirror flag. The 5 is stored as 1,
        // so the flag is kept as yes or no and not as the number passed.
        r.RecordSprite(2, &target, position, scale, 10, 11, 12, second, 5);
        r.RecordSprite(1, &target, position, scale, 10, 11, 12, nullptr, 0);
    });
    const auto& sprites = SlotOf(recorder, tick).sprites;
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0].mode, 2);
    EXPECT_EQ(sprites[0].mirror, 1);
    EXPECT_EQ(sprites[0].position, (std::array<float, 3> { 1, 2, 3 }));
    EXPECT_EQ(sprites[0].scale, (std::array<float, 3> { 4, 5, 6 }));
    EXPECT_EQ(sprites[0].rotation, (std::array<float, 3> { 10, 11, 12 }));
    EXPECT_EQ(sprites[0].rotation2, (std::array<float, 3> { 7, 8, 9 }));
    EXPECT_EQ(sprites[1].rotation2, (std::array<float, 3> { 0, 0, 0 }));
    EXPECT_EQ(sprites[1].mirror, 0);
}

TEST(Recording, CallsWithoutARunningRecordingAreIgnored) {
    FrameInterpolationRecorder recorder;
    Mtx target;
    const MtxF m = Translation(0, 0, 0);
    const float camera[3] = { 1, 2, 3 };
    recorder.StartRecord();
    recorder.RecordMatrix(&target, &m);
    recorder.StopRecord(); // the game submitted its task
    recorder.RecordMatrix(&target, &m);
    recorder.RecordCamera(camera);
    // The finished slot must not change any more; this child would otherwise make its scope list
    // two long.
    recorder.OpenChild(kPartName, 1);
    recorder.StopRecord(); // the game thread's own stop does nothing more
    const auto& slot = recorder.Slot(recorder.LastFinishedSlotIndex());
    EXPECT_EQ(slot.matrices.size(), 1u);
    EXPECT_FALSE(slot.cameraSet);
    EXPECT_EQ(slot.scopes.size(), 1u);
    EXPECT_TRUE(slot.valid.load());
}

TEST(Recording, ReportsItsStateOnlyWhileRunning) {
    FrameInterpolationRecorder recorder;
    int32_t last = 7;
    int32_t current = 7;
    bool valid = true;
    recorder.GetRecordState(&last, &current, &valid);
    EXPECT_EQ(last, -1);
    EXPECT_EQ(current, -1);
    EXPECT_FALSE(valid);

    recorder.StartRecord();
    recorder.GetRecordState(&last, &current, &valid);
    EXPECT_EQ(last, -1) << "nothing finished yet";
    EXPECT_EQ(current, 1) << "the first recording goes to the slot after slot 0";
    EXPECT_TRUE(valid);
    recorder.StopRecord();

    recorder.StartRecord();
    recorder.GetRecordState(&last, &current, &valid);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(current, 2);
    recorder.StopRecord();
}

TEST(Recording, StartEmptiesTheSlotAndCountsItsUse) {
    FrameInterpolationRecorder recorder;
    Mtx target;
    const MtxF m = Translation(0, 0, 0);
    const float camera[3] = { 1, 2, 3 };
    const auto first = RecordTick(recorder, [&](FrameInterpolationRecorder& r) {
        r.RecordMatrix(&target, &m);
        r.RecordCamera(camera);
        // The child is still open when the tick ends, so the slot keeps two scopes until
        // StartRecord cuts the list back to the root.
        r.OpenChild(kPartName, 1);
    });
    const int32_t sequence = recorder.Slot(first.slot).sequence.load();
    // Four more ticks come back round to the same slot.
    qztest::RecordedTick again {};
    // With nothing claimed the slots go round in order: after 1 come 2, 3, 0 and then 1 again.
    for (int i = 0; i < 4; i++) {
        again = RecordTick(recorder, [](FrameInterpolationRecorder&) {});
    }
    ASSERT_EQ(again.slot, first.slot);
    const auto& slot = recorder.Slot(first.slot);
    EXPECT_TRUE(slot.matrices.empty());
    EXPECT_EQ(slot.Ids(InterpKind::Matrix).Size(), 0u);
    EXPECT_FALSE(slot.cameraSet);
    EXPECT_EQ(slot.camera, (std::array<float, 3> { 0, 0, 0 }));
    EXPECT_EQ(slot.scopes.size(), 1u);
    EXPECT_EQ(slot.sequence.load(), sequence + 1);
}

TEST(Recording, InvalidateClearsTheLastFinishedSlot) {
    FrameInterpolationRecorder recorder;
    recorder.InvalidatePreviousRecord(); // nothing finished: nothing happens
    const auto tick = RecordTick(recorder, [](FrameInterpolationRecorder&) {});
    EXPECT_TRUE(recorder.Slot(tick.slot).valid.load());
    recorder.InvalidatePreviousRecord();
    EXPECT_FALSE(recorder.Slot(tick.slot).valid.load());
}

// The search starts after the slot finished last and wraps round. Claimed slots are passed over
// because a replay may still be reading them, so from 2 it takes 3, and from 3 it goes past 0 and
// 1 to 2.
TEST(SlotChoice, SkipsClaimedSlotsAndTheSlotJustFinished) {
    FrameInterpolationRecorder recorder;
    EXPECT_EQ(RecordTick(recorder, [](FrameInterpolationRecorder&) {}).slot, 1);
    EXPECT_EQ(RecordTick(recorder, [](FrameInterpolationRecorder&) {}).slot, 2);
    recorder.ClaimSlots(0, 1);
    EXPECT_EQ(RecordTick(recorder, [](FrameInterpolationRecorder&) {}).slot, 3);
    // From 3: 0 and 1 are claimed, 3 was just finished.
    EXPECT_EQ(RecordTick(recorder, [](FrameInterpolationRecorder&) {}).slot, 2);
    recorder.ReleaseSlots(0, 1);
    EXPECT_EQ(RecordTick(recorder, [](FrameInterpolationRecorder&) {}).slot, 3);
    EXPECT_EQ(RecordTick(recorder, [](FrameInterpolationRecorder&) {}).slot, 0);
}

TEST(SlotChoice, ClaimsIgnoreIndexesOutsideTheSlots) {
    FrameInterpolationRecorder recorder;
    // Slots are numbered 0 to 3, so -1 and 4 both fall outside and are dropped. A tick with
    // nothing finished before it has -1 as its previous slot, so its pair can be claimed without a
    // check.
    recorder.ClaimSlots(-1, 4);
    // Claims are counted, not just noted: slot 2 named twice stands at 2 and needs two releases
    // before it is free.
    recorder.ClaimSlots(2, 2);
    EXPECT_EQ(recorder.ClaimCount(0), 0);
    EXPECT_EQ(recorder.ClaimCount(2), 2);
    recorder.ReleaseSlots(2, -1);
    EXPECT_EQ(recorder.ClaimCount(2), 1);
}

TEST(SlotChoice, TheSlotJustFinishedIsReusedWhenItIsTheOnlyUnclaimedOne) {
    qztest::LogCapture log;
    FrameInterpolationRecorder recorder;
    const auto tick = RecordTick(recorder, [](FrameInterpolationRecorder&) {});
    ASSERT_EQ(tick.slot, 1);
    recorder.ClaimSlots(0, 2);
    recorder.ClaimSlots(3, -1);
    // Slots 0, 2 and 3 are claimed, so only 1 is left. The rule against reusing the last finished
    // slot gives way here, and without a warning, since the tick is still recorded.
    EXPECT_EQ(RecordTick(recorder, [](FrameInterpolationRecorder&) {}).slot, 1);
    EXPECT_FALSE(log.Contains("interp record")) << log.Text();
}

TEST(SlotChoice, WithEverySlotClaimedTheTickIsNotRecorded) {
    qztest::LogCapture log;
    FrameInterpolationRecorder recorder;
    const auto first = RecordTick(recorder, [](FrameInterpolationRecorder&) {});
    recorder.ClaimSlots(0, 1);
    recorder.ClaimSlots(2, 3);
    const int32_t sequence = recorder.Slot(first.slot).sequence.load();
    Mtx target;
    const MtxF m = Translation(0, 0, 0);
    // The body still runs, but StartRecord found no slot, so RecordMatrix is ignored and
    // GetRecordState leaves -1 in the tick.
    const auto skipped = RecordTick(recorder, [&](FrameInterpolationRecorder& r) { r.RecordMatrix(&target, &m); });
    EXPECT_EQ(skipped.slot, -1) << "no recording runs, so the task is drawn as it is";
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_EQ(recorder.Slot(first.slot).sequence.load(), sequence) << "a claimed slot is never written";
    EXPECT_FALSE(recorder.Slot(first.slot).valid.load()) << "the next tick must not blend across the gap";
    EXPECT_TRUE(log.Has(spdlog::level::warn, "interp record skipped: every slot is claimed, last=1 claims=[1,1,1,1]"))
        << log.Text();
}

TEST(Recording, ASteadyTickAllocatesNothing) {
    FrameInterpolationRecorder recorder;
    static Mtx matrices[400];
    static Mtx sprites[40];
    static Vtx vertices[8][16];
    const float position[3] = { 1, 2, 3 };
    const float scale[3] = { 1, 1, 1 };
    const float camera[3] = { 4, 5, 6 };
    FrameInterpolationRecorder& r = recorder;
    // A plain lambda calls the recorder directly. RecordTick takes a std::function, and building
    // one from a capturing lambda may itself allocate, which would be counted.
    const auto tick = [&]() {
        r.StartRecord();
        r.RecordCamera(camera);
        r.RecordTransform(&matrices[0], 1, &matrices[1], 2, &matrices[2], 3);
        for (int group = 0; group < 20; group++) {
            // The group number keeps the scopes apart. Repeated scopes would collide, and the
            // warning could allocate while it is formatted.
            r.OpenChild(kPartName, static_cast<uint64_t>(group));
            for (int i = 0; i < 20; i++) {
                const MtxF m = Translation(static_cast<float>(i), 0, 0);
                r.RecordMatrix(&matrices[group * 20 + i], &m);
            }
            r.OpenChildIds(kEmitterA, 1, 2, static_cast<uint64_t>(group));
            r.RecordSprite(0, &sprites[group], position, scale, 0, 0, 0, nullptr, 0);
            r.CloseChild();
            r.CloseChild();
        }
        for (auto& array : vertices) {
            r.RecordVertices(array, array, 16);
        }
        r.StopRecord();
    };
    // Every slot is used twice before counting.
    for (int i = 0; i < 8; i++) {
        tick();
    }
    // The ninth tick reuses storage that grew during the first eight, two for each of the four
    // slots. A count of zero therefore means that StartRecord empties the lists without giving up
    // their memory.
    StartCountingAllocations();
    tick();
    EXPECT_EQ(StopCountingAllocations(), 0u);
}

TEST(Recording, ACameraCutClearsTheTicksCameraOnlyWhileRecording) {
    FrameInterpolationRecorder recorder;
    const float camera[3] = { 1, 2, 3 };
    const auto cut = RecordTick(recorder, [&](FrameInterpolationRecorder& r) {
        r.RecordCamera(camera);
        // Takes back the camera just recorded and marks the tick as a cut, so the replay will not
        // blend across it.
        r.ClearCurrentCameraFlag();
    });
    EXPECT_FALSE(recorder.Slot(cut.slot).cameraSet);
    EXPECT_TRUE(recorder.Slot(cut.slot).cameraCut);
    const auto kept = RecordTick(recorder, [&](FrameInterpolationRecorder& r) { r.RecordCamera(camera); });
    // Called between recordings, so the tick finished just before must keep its camera.
    recorder.ClearCurrentCameraFlag();
    EXPECT_TRUE(recorder.Slot(kept.slot).cameraSet) << "no recording ran";
    EXPECT_FALSE(recorder.Slot(kept.slot).cameraCut);
}

} // namespace

}  // namespace recording_test
