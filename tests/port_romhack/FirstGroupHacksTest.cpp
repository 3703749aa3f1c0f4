// The first group's hack behaviours: Blackbrine's turning island, tables and answers,
// Brindlemoor's push boxes, Slumbrel's warps and the kinds the hacks patch.
#include "RomhackFixture.h"

#include "core2/gc/pausemenu.h"
#include "core2/hud/plinketscore.h"
#include "core2/nc/camera_fog.h"
#include "core2/world/collision_mesh.h"
#include "support/FakeGameServices.h"

#include "libquillon/bridge/eventbridge.h"

#include <cmath>
#include <cstring>

namespace first_group_hacks_test {

namespace {

using qztest::Hack;

// A model asset with only a vertex list of count vertices, vertex i at (i, 7, -i).
class VertexModel {
  public:
    // Lays out zeroed bytes with the list header at 64 and the vertices directly behind it. The
    // int at offset 16 holds the 64, which is how a reader of the model finds the list.
    explicit VertexModel(int32_t count) : mBytes(kListAt + sizeof(QZVertexList) + sizeof(QZVertex) * count, 0) {
        const int32_t at = kListAt;
        std::memcpy(mBytes.data() + kVerticesField, &at, sizeof at);
        QZVertexList header {};
        header.vertexCount = static_cast<uint16_t>(count);
        std::memcpy(mBytes.data() + kListAt, &header, sizeof header);
        for (int32_t i = 0; i < count; i++) {
            Vertex(i) = { static_cast<float>(i), 7.0f, static_cast<float>(-i) };
        }
    }
    void* Model() { return mBytes.data(); }
    // Points into the model's own bytes, so tests see what a hack wrote there. The index is not
    // checked against the count.
    QZVertex& Vertex(int32_t i) {
        return reinterpret_cast<QZVertex*>(mBytes.data() + kListAt + sizeof(QZVertexList))[i];
    }

  private:
    static constexpr int32_t kVerticesField = 16;
    static constexpr int32_t kListAt = 64;
    std::vector<uint8_t> mBytes;
};

// Registering a hack can rewrite the pause menu's rows and the fog tints, which are shared by the
// whole process. The fixture therefore copies both tables before a test registers anything and
// writes them back afterwards; the copies also serve as the original rows to compare with.
class FirstGroupTest : public qztest::RomhackTest {
  protected:
    void SetUp() override {
        RomhackTest::SetUp();
        Mount(nullptr);
        for (int32_t i = 0; i < PAUSE_WORLD_ROWS; i++) {
            pauseRows.push_back(*pausemenu_world_row(i));
        }
        // The tint table has no count to ask for: a null row marks its end.
        for (int32_t i = 0; camera_fog_tint_row(i) != nullptr; i++) {
            tints.push_back(*camera_fog_tint_row(i));
        }
    }
    void TearDown() override {
        for (size_t i = 0; i < pauseRows.size(); i++) {
            pausemenu_world_row_set(static_cast<int32_t>(i), &pauseRows[i]);
        }
        // Restores by index through the pointer the game returns, without a null check, so every
        // index saved in SetUp must still have a row here.
        for (size_t i = 0; i < tints.size(); i++) {
            *camera_fog_tint_row(static_cast<int32_t>(i)) = tints[i];
        }
        puzzlepiece_clear_all();
        RomhackTest::TearDown();
    }

    // Puts one behaviour question to the registered hack. The answer passed in is the game's
    // default, so a result that differs from it must come from a hack. Extras are 64-bit slots:
    // numbers go in as they are, and variables the hack may write go in through Pointer.
    static bool Ask(int32_t id, bool answer, std::initializer_list<uint64_t> extras) {
        return PortEnhancements_VanillaBehaviorSlots(id, answer ? 1 : 0, extras.begin(),
                                                     static_cast<int32_t>(extras.size()));
    }
    static uint64_t Pointer(const void* value) { return reinterpret_cast<uintptr_t>(value); }
    // Sends the frame event by hand, so game time advances by exactly count updates.
    static void Frames(int count) {
        for (int i = 0; i < count; i++) {
            PortEventArgs frame = {};
            EventSystemCallEvent(PortEventIds::GameFrameUpdate, &frame, __FILE__, __LINE__, "test");
        }
    }

    qztest::FakeGameServices game;
    std::vector<PauseWorldRow> pauseRows;
    std::vector<CameraFogTint> tints;
};

// The offset of a vertex from the island's centre, turned by degrees.
Vec3f Turned(int32_t i, float degrees) {
    // Vertex i starts at (i, 7, -i), so these are its distances from the centre (3563, 8751). They
    // are turned in the x-z plane and the centre is added back; y stays 7. Zero degrees gives the
    // start position, and vertex 430 at 12 degrees comes to x of about 2407.
    const float dx = static_cast<float>(i) - 3563.0f;
    const float dz = static_cast<float>(-i) - 8751.0f;
    const float c = std::cos(degrees * 3.14159265f / 180.0f);
    const float s = std::sin(degrees * 3.14159265f / 180.0f);
    return { c * dx + 3563.0f - s * dz, 7.0f, s * dx + 8751.0f + c * dz };
}

TEST_F(FirstGroupTest, BlackbrineTurnsVertices423To454OnlyWhenTheModelHasThem) {
    Blackbrine_Register();
    game.map = 27;
    // One vertex short: indices end at 453, while the turning range runs to 454. The hack must
    // then leave the whole model alone, not turn the part that fits.
    VertexModel short454(454);
    Hack().mapModels[1] = short454.Model();
    Frames(3);
    for (int32_t i = 0; i < 454; i++) {
        ASSERT_EQ(short454.Vertex(i).x, static_cast<float>(i)) << i;
    }
    VertexModel full(460);
    // Swaps the model without registering again, so the angle carries over. Three frames on the
    // short model and three on this one make 12 degrees, 2 a frame.
    Hack().mapModels[1] = full.Model();
    Frames(3);
    for (int32_t i = 0; i < 460; i++) {
        const QZVertex& v = full.Vertex(i);
        // Both neighbours of the range are checked exactly, as untouched vertices have no
        // rounding.
        if (i < 423 || i > 454) {
            EXPECT_EQ(v.x, static_cast<float>(i)) << i;
            EXPECT_EQ(v.z, static_cast<float>(-i)) << i;
        } else {
            // The angle kept turning through the three frames of the shorter model.
            const Vec3f expected = Turned(i, 12.0f);
            // The vertices lie thousands of units from the centre, where float rounding in the
            // angle already shows, so turned ones are compared with a tolerance.
            EXPECT_NEAR(v.x, expected.x, 0.05f) << i;
            EXPECT_NEAR(v.z, expected.z, 0.05f) << i;
            EXPECT_EQ(v.y, 7.0f);
        }
    }
    // Off map 27 nothing turns.
    game.map = 28;
    const float before = full.Vertex(430).x;
    Frames(2);
    EXPECT_EQ(full.Vertex(430).x, before);
}

TEST_F(FirstGroupTest, BlackbrineCutsTheTintTableAndShowsOneWorld) {
    Blackbrine_Register();
    const CameraFogTint* row = camera_fog_tint_row(3);
    // Row 3 is now the default, marked by map 0.
    EXPECT_EQ((std::array<int, 5> { row->map, row->red, row->green, row->blue, row->alpha }),
              (std::array<int, 5> { 0, 52, 110, 239, 90 }));
    // Map 139 had its own row after the cut: it now takes the default.
    EXPECT_EQ(camera_fog_tint_for(139), row);
    EXPECT_EQ(camera_fog_tint_for(34)->map, 34);
    EXPECT_STREQ(pausemenu_world_row(8)->name, "BLACKBRINE");
    EXPECT_EQ(pausemenu_world_row(8)->level, 10);
    EXPECT_EQ(pausemenu_world_row(8)->titleX, 43);
    // Other worlds move as well: row 11 takes the name row 2 had, and row 2 the one row 3 had. The
    // saved rows supply the old names.
    EXPECT_STREQ(pausemenu_world_row(11)->name, pauseRows[2].name);
    EXPECT_STREQ(pausemenu_world_row(2)->name, pauseRows[3].name);
    for (int32_t i = 0; i < PAUSE_WORLD_ROWS; i++) {
        // Level 10 on row 8 and 0 on all the others is what leaves a single world.
        EXPECT_EQ(pausemenu_world_row(i)->level, i == 8 ? 10 : 0) << i;
    }
}

TEST_F(FirstGroupTest, BlackbrineAnswersThePauseMenuAndPieceQuestions) {
    Blackbrine_Register();
    // Sets twelve pieces, ids 7, 14 and so on up to 84.
    for (int32_t piece = 1; piece <= 12; piece++) {
        puzzlepiece_set(piece * 7, 1);
    }
    int32_t count = -1;
    // The hack writes the count itself and returns false to replace the game's own counting. Level
    // 10 gets 10 although twelve pieces are set.
    EXPECT_FALSE(Ask(77, true, { 10, Pointer(&count) }));
    EXPECT_EQ(count, 10);
    EXPECT_FALSE(Ask(77, true, { 3, Pointer(&count) }));
    // Must be overwritten with 0; the 10 from the question before would otherwise still stand.
    EXPECT_EQ(count, 0);
    int32_t index = 0;
    EXPECT_FALSE(Ask(94, true, { 4, Pointer(&index) }));
    // Index 8 is the row that registration turned into the hack's world.
    EXPECT_EQ(index, 8);
    int32_t map = 117;
    int32_t entrance = 5;
    // The return value is ignored, since the answer lies in the two variables: map 117, entrance 5
    // becomes map 1, entrance 2.
    Ask(100, true, { Pointer(&map), Pointer(&entrance) });
    EXPECT_EQ(std::make_pair(map, entrance), std::make_pair(1, 2));
    map = 118;
    Ask(100, true, { Pointer(&map), Pointer(&entrance) });
    EXPECT_EQ(map, 118);
    // The default passed is the opposite of the expected answer both times, so neither can be the
    // default handed back. With 10 as the second value, 11 is accepted and 12 is not.
    EXPECT_TRUE(Ask(85, false, { 11, 10 }));
    EXPECT_FALSE(Ask(85, true, { 12, 10 }));
    for (const int32_t denied : { 89, 96, 111, 112, 113, 114, 115 }) {
        EXPECT_FALSE(Ask(denied, true, {})) << denied;
    }
}

struct PushCase {
    const char* name;
    int32_t map;
    Vec3f position;
    Vec3f velocity;
    bool pushed;
    Vec3f expected;
};

// Needs no hack fixture: the push function gets its map, position and velocity as arguments and is
// called without registering the hack.
class BrindlemoorPush : public testing::TestWithParam<PushCase> {};

TEST_P(BrindlemoorPush, AddsTheFirstBoxsPushWithinItsLimit) {
    Vec3f velocity = GetParam().velocity;
    // The velocity is both input and output. When no push applies, the result is false and all
    // three components must stay as they were.
    EXPECT_EQ(Brindlemoor_Push(GetParam().map, &GetParam().position, &velocity), GetParam().pushed);
    EXPECT_FLOAT_EQ(velocity.x, GetParam().expected.x);
    EXPECT_FLOAT_EQ(velocity.y, GetParam().expected.y);
    EXPECT_FLOAT_EQ(velocity.z, GetParam().expected.z);
}

// The current adds (66, 0, -101): from { 10, 5, -550 } that gives x 76, while z would reach -651
// and stops at -600. The updraft reaches its limit of 600 even from -1000. An x of -30 is still
// inside the box and -29 is not; map 70 repeats the updraft's position on another map.
INSTANTIATE_TEST_SUITE_P(
    Boxes, BrindlemoorPush,
    testing::Values(PushCase { "UpdraftClamped", 69, { 0, 900, 1350 }, { 0, 0, 0 }, true, { 0, 600, 0 } },
                    PushCase { "UpdraftFromBelow", 69, { 0, 900, 1350 }, { 0, -1000, 0 }, true, { 0, 600, 0 } },
                    PushCase { "Current", 127, { -1000, 0, 1000 }, { 10, 5, -550 }, true, { 76, 5, -600 } },
                    PushCase { "EdgeInclusive", 127, { -30, 1000, 3700 }, { 0, 0, 0 }, true, { 66, 0, -101 } },
                    PushCase { "Outside", 127, { -29, 0, 1000 }, { 1, 2, 3 }, false, { 1, 2, 3 } },
                    PushCase { "OtherMap", 70, { 0, 900, 1350 }, { 1, 2, 3 }, false, { 1, 2, 3 } }),
    [](const testing::TestParamInfo<PushCase>& info) { return info.param.name; });

// Describes a kind before and after a hack's patch. The two flags say whether the kind's own
// callback survives; false means the hack put something else in its place.
struct KindPatchCase {
    const char* name;
    void (*registration)(void);
    int16_t actorId;
    int16_t markerKind;
    int16_t madeMarkerKind;
    bool ownUpdate;
    bool ownDraw;
};

class HackKindPatches : public qztest::RomhackTest, public testing::WithParamInterface<KindPatchCase> {
  protected:
    void TearDown() override {
        // Patches are kept outside the test object, so they are dropped here before the next case
        // registers another hack.
        actor_patch_reset();
        RomhackTest::TearDown();
    }
};

// Empty, because the test just compares the addresses of these two with what the patched
// descriptor holds.
void OwnUpdate(ActorRecord*) {}
void OwnDraw(ActorMarker*, Gfx**, Mtx**, Vtx**) {}

TEST_P(HackKindPatches, TheHacksKindsAreMadeWithItsMarkerKindsAndCallbacks) {
    GetParam().registration();
    ActorDescriptor own = {};
    own.actorId = GetParam().actorId;
    own.markerKind = GetParam().markerKind;
    own.update = OwnUpdate;
    own.draw = OwnDraw;
    const ActorDescriptor* made = actor_patch_apply(&own);
    // The same kind can come out differently by hack: 575 gets marker kind 95 from Brindlemoor and
    // 96 from Farwending, and 109 is changed by Brindlemoor but keeps 235 under Farwending.
    EXPECT_EQ(made->markerKind, GetParam().madeMarkerKind);
    EXPECT_EQ(made->update == OwnUpdate, GetParam().ownUpdate);
    EXPECT_EQ(made->draw == OwnDraw, GetParam().ownDraw);
    HackShared_Reset();
    // After the reset the descriptor passed in comes back itself, not a copy, which shows that no
    // patch is left for the kind.
    EXPECT_EQ(actor_patch_apply(&own), &own);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HackKindPatches,
    testing::Values(KindPatchCase { "TickmarrowProp", Tickmarrow_Register, 401, 211, 84, true, true },
                    KindPatchCase { "TickmarrowFloater", Tickmarrow_Register, 877, 488, 497, true, true },
                    KindPatchCase { "BrindlemoorCollectible", Brindlemoor_Register, 267, 158, 158, false, true },
                    KindPatchCase { "BrindlemoorSlab", Brindlemoor_Register, 109, 235, 84, true, true },
                    KindPatchCase { "BrindlemoorBayProp", Brindlemoor_Register, 575, 565, 95, true, true },
                    KindPatchCase { "FarwendingBayProp", Farwending_Register, 575, 565, 96, true, true },
                    KindPatchCase { "FarwendingScenery", Farwending_Register, 556, 544, 96, true, true },
                    KindPatchCase { "FarwendingLeavesOthers", Farwending_Register, 109, 235, 235, true, true },
                    KindPatchCase { "YorewickGate", Yorewick64_Register, 481, 381, 101, true, true },
                    KindPatchCase { "YorewickMinion", Yorewick64_Register, 960, 497, 497, false, true },
                    KindPatchCase { "YorewickRefill", Yorewick64_Register, 267, 158, 158, false, true },
                    KindPatchCase { "YorewickGiven", Yorewick64_Register, 745, 498, 498, false, true },
                    KindPatchCase { "JelvitchWatcher", Jelvitch_Register, 246, 220, 220, true, false },
                    KindPatchCase { "RimewhistleGuard", Rimewhistle_Register, 966, 666, 666, false, true },
                    KindPatchCase { "RimewhistleChild", Rimewhistle_Register, 490, 506, 506, true, false }),
    [](const testing::TestParamInfo<KindPatchCase>& info) { return info.param.name; });

TEST_F(FirstGroupTest, SlumbrelKeepsTheGamesHomeExitAndHubEntry) {
    Slumbrel_Register();
    struct Case {
        int32_t kind;
        int32_t defaultCode;
        int32_t expected;
    };
    // The destination starts at 999. Kinds 1 and 3 with these codes must be set back to their
    // default, 274 and 26898, while kind 2 keeps 999 and its default of 500 is not used.
    for (const Case& c : { Case { 1, 274, 274 }, Case { 3, 26898, 26898 }, Case { 2, 500, 999 } }) {
        int32_t destination = 999;
        WarpResolveDestArgs args = { false, c.kind, c.defaultCode, 999, &destination };
        EventSystemCallEvent(PortEventIds::OnWarpResolveDest, &args, __FILE__, __LINE__, "test");
        EXPECT_EQ(destination, c.expected) << c.kind;
    }
}

TEST_F(FirstGroupTest, VellomosChallengesCountsOneHoneycombOfLevel6) {
    VellomosChallenges_Register();
    // For level 6 the hack decides against the default: number 1 is false and number 3 is true.
    // Level 5 with the same numbers returns the default unchanged.
    EXPECT_FALSE(Ask(99, true, { 6, 1 }));
    EXPECT_TRUE(Ask(99, false, { 6, 3 }));
    EXPECT_TRUE(Ask(99, true, { 5, 1 }));
    EXPECT_FALSE(Ask(99, false, { 5, 3 }));
    // A different question, also refused against its default of true.
    EXPECT_FALSE(Ask(85, true, { 6, 1 }));
}

} // namespace

}  // namespace first_group_hacks_test
