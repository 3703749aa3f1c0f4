#include "ActorFixture.h"

#include "core1/viewport.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_patch.h"
#include "core2/actor/actors.h"
#include "core2/ch/sharedkinds.h"
#include "core2/world/collision_mesh.h"
#include "core2/map/maplights.h"
#include "core2/actor/markers.h"
#include "core2/model/assetfetch.h"
#include "core2/model/modeladmit.h"
#include "core2/model/modelrender.h"
#include "support/CachedAssets.h"
#include "support/ContextFixture.h"
#include "support/ModelImage.h"
#include "support/UncheckedModelDraws.h"
#include "core2/lair/lair.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Enhancements/Modes/MirroredWorld.h"
#include "port/GfxTaskFrames.h"
#include "port/RetiredTextures.h"
#include "yarro/Gfx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace qztest {
namespace actor_draw_test {

namespace {

constexpr uint32_t kBlinkPhaseShift = 26;

class ActorDrawTest : public ActorTest {
  protected:
    void SetUp() override {
        ActorTest::SetUp();
        model_render_init();
        model_cache_init();
        viewport_init();
        viewport_position_set_xyz(0.0f, 0.0f, 0.0f);
        viewport_rotation_set_xyz(0.0f, 0.0f, 0.0f);
        viewport_update_frustum();
    }
    void TearDown() override {
        model_cache_free_all();
        model_render_free();
        ClearCachedAssets();
        ActorTest::TearDown();
    }

    // An actor of a kind whose model is asset id, drawn by draw.
    ActorRecord* SpawnModelled(int32_t id, Vec3i at, uint32_t flags = 0, MarkerDrawFn draw = actor_draw) {
        auto [entry, added] = mModelled.try_emplace(id, *Kind(id));
        entry->second.modelId = static_cast<int16_t>(id);
        entry->second.draw = draw;
        return actor_new(&at, 0, &entry->second, flags);
    }

    // Draws the actor as its kind would and answers the vertex data its draw used.
    const void* DrawnVertices(ActorRecord* actor) {
        Gfx commands[64] = {};
        Mtx matrices[8] = {};
        Gfx* gfx = commands;
        Mtx* mtx = matrices;
        Vtx* vtx = nullptr;
        model_draw_frustum_test_set(false);
        actor_draw(actor->marker, &gfx, &mtx, &vtx);
        // Segment 1 (the vertex data) is the first command of a draw.
        return gfx > commands && commands[0].w0 == 0xBC000406 ? reinterpret_cast<const void*>(commands[0].w1)
                                                               : nullptr;
    }

  private:
    std::map<int32_t, ActorDescriptor> mModelled;
};

const QZVertex* VertexOf(const void* block, int32_t i) {
    return collision_vertex_at(static_cast<const QZVertexList*>(block), i);
}

// A model of white vertices at positions (x, y, z each) whose geometry calls its one
// display list.
std::vector<uint8_t> WhiteModel(const std::vector<float>& positions) {
    ModelImage image(100, 100, 1, positions);
    image.Geometry(image.Node(3, Fields16({ 0, 0 })));
    for (uint32_t v = 0; v < positions.size() / 3; v++) {
        image.Put<uint32_t>(image.VertexBlock() + 24 + 24 * v, 18, 0xFFFFFFFF);
    }
    return image.Bytes();
}

std::vector<uint8_t> TwoVertexModel() {
    return WhiteModel({ 0.0f, 0.0f, 0.0f, 10.0f, 0.0f, 0.0f });
}

TEST_F(ActorDrawTest, BlinkClosesOverThreeFramesAndOpensAgain) {
    ActorRecord* actor = Spawn(142, { 0, 0, 0 }, ACTOR_SPAWN_BLINK);
    ASSERT_EQ(actor->drawHook, actor_blink_frame_update);
    // Start the closing phase rather than wait for the random start.
    actor->fadeWord |= 1u << kBlinkPhaseShift;
    std::vector<int32_t> shown;
    for (int i = 0; i < 7; i++) {
        actor_blink_frame_update(actor);
        shown.push_back(model_draw_selector_get(1));
        EXPECT_EQ(model_draw_selector_get(2), shown.back());
    }
    EXPECT_EQ(shown, (std::vector<int32_t> { 2, 3, 4, 4, 3, 2, 1 }));
    EXPECT_EQ((actor->fadeWord >> kBlinkPhaseShift) & 3u, 0u);
    actor_blink_fixed(actor);
    EXPECT_EQ(model_draw_selector_get(1), 4);
    EXPECT_EQ(model_draw_selector_get(2), 4);
}

TEST_F(ActorDrawTest, PredrawAlternatesTheVertexCopies) {
    ActorRecord* actor = Spawn(300, { 0, 0, 0 }, ACTOR_SPAWN_TWO_COPIES);
    ASSERT_TRUE(actor->optionWord & ACTOR_OPTION_TWO_COPIES);
    const uint32_t before = actor->optionWord & ACTOR_OPTION_COPY_SELECT;
    actor_model_predraw(actor);
    EXPECT_NE(actor->optionWord & ACTOR_OPTION_COPY_SELECT, before);
    actor_model_predraw(actor);
    EXPECT_EQ(actor->optionWord & ACTOR_OPTION_COPY_SELECT, before);
}

// Two actors of one model, one with a vertex effect: the effect moves a vertex of that
// actor's own copy, which its draw uses, and the other actor and the model stay as
// they were.
TEST_F(ActorDrawTest, AVertexEffectMovesOnlyItsOwnActorsCopy) {
    const void* model = CacheAsset(310, TwoVertexModel(), true);
    ActorRecord* moved = SpawnModelled(310, { 0, 0, -500 }, ACTOR_SPAWN_TWO_COPIES);
    ActorRecord* still = SpawnModelled(310, { 50, 0, -500 }, ACTOR_SPAWN_TWO_COPIES);
    ASSERT_EQ(marker_model_get(moved->marker), model);
    ASSERT_EQ(marker_model_get(still->marker), model);
    for (ActorRecord* actor : { moved, still }) {
        ASSERT_NE(actor->vertexCopies[0], nullptr);
        ASSERT_NE(actor->vertexCopies[1], nullptr);
    }
    const void* modelBlock = model_vertex_block_get(const_cast<void*>(model));
    // What a vertex effect does: move a vertex of the actor's current block.
    auto* block = static_cast<uint8_t*>(actor_vertex_block_get(moved));
    ASSERT_NE(block, modelBlock);
    const_cast<QZVertex*>(VertexOf(block, 1))->y = 25.0f;

    const auto* drawn = static_cast<const uint8_t*>(DrawnVertices(moved));
    ASSERT_EQ(drawn, block + 24);
    EXPECT_FLOAT_EQ(VertexOf(block, 1)->y, 25.0f);
    const auto* other = static_cast<const uint8_t*>(DrawnVertices(still));
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, drawn);
    EXPECT_NE(other, static_cast<const uint8_t*>(modelBlock) + 24);
    EXPECT_FLOAT_EQ(VertexOf(static_cast<const uint8_t*>(other) - 24, 1)->y, 0.0f);
    EXPECT_FLOAT_EQ(VertexOf(modelBlock, 1)->y, 0.0f);
    // The next frame draws from the other copy, the alternative names the next one.
    EXPECT_EQ(actor_vertex_block_get_alt(moved, 1), moved->vertexCopies[0]);
    EXPECT_EQ(actor_vertex_block_get_alt(moved, 0), moved->vertexCopies[1]);
}

// How an actor lets go of its vertex copies after a frame that names one was sent.
enum class LetGo { ReloadInTheNextDraw, RemovalAtOnce, DeferredRemoval };

// The vertex copy a frame's display list names stays whole until that frame has been
// presented, whichever way the actor lets go of its copies: a model reload inside the
// next draw (a language pack's model hook asks for one), a removal at once (a task run
// on the game thread outside the frame) or a removal deferred to the frame's end.
class SentVertexCopyTest : public ActorDrawTest, public testing::WithParamInterface<LetGo> {
  protected:
    void SetUp() override {
        ActorDrawTest::SetUp();
        RetiredTextures_TaskPresented(std::numeric_limits<uint64_t>::max());
        PortEventIds::OnModelLoad = EventSystemRegisterEvent("OnModelLoad");
        mListener = EventSystemRegisterListener(PortEventIds::OnModelLoad, AskReload, EVENT_PRIORITY_NORMAL, __FILE__,
                                                __LINE__);
    }
    void TearDown() override {
        EventSystemUnregisterListener(PortEventIds::OnModelLoad, mListener);
        RetiredTextures_TaskPresented(std::numeric_limits<uint64_t>::max());
        ActorDrawTest::TearDown();
    }

    void LetGoOfCopies(ActorRecord* actor) {
        switch (GetParam()) {
            case LetGo::ReloadInTheNextDraw:
                sReloadAsked = true;
                EXPECT_NE(DrawnVertices(actor), nullptr);
                sReloadAsked = false;
                break;
            case LetGo::RemovalAtOnce:
                actor_remove(actor->marker);
                break;
            case LetGo::DeferredRemoval:
                actor_removals_enable();
                actor_remove(actor->marker);
                actor_removals_flush();
                break;
        }
    }

  private:
    static void AskReload(void* event) {
        auto* args = static_cast<ModelLoadArgs*>(event);
        if (sReloadAsked && args->reload != nullptr) {
            *args->reload = 1;
        }
    }

    static inline bool sReloadAsked = false;
    ListenerID mListener = LISTENER_ID_NONE;
};

TEST_P(SentVertexCopyTest, TheCopyASentFrameNamesLivesUntilThatFrameIsPresented) {
    CacheAsset(313, TwoVertexModel(), true);
    ActorRecord* actor = SpawnModelled(313, { 0, 0, -500 }, ACTOR_SPAWN_TWO_COPIES);
    ASSERT_NE(marker_model_get(actor->marker), nullptr);
    const_cast<QZVertex*>(VertexOf(actor_vertex_block_get(actor), 1))->y = 25.0f;
    const auto* sent = static_cast<const uint8_t*>(DrawnVertices(actor));
    ASSERT_NE(sent, nullptr);
    LetGoOfCopies(actor);
    EXPECT_EQ(RetiredTextures_Count(), 2u) << "both copies wait for the frames that may name them";
    EXPECT_FLOAT_EQ(VertexOf(sent - 24, 1)->y, 25.0f);
    EXPECT_EQ(RetiredTextures_TaskPresented(GfxTaskPresenter::Process().NextSequence()), 2u);
}

std::string LetGoName(const testing::TestParamInfo<LetGo>& info) {
    switch (info.param) {
        case LetGo::ReloadInTheNextDraw:
            return "ReloadInTheNextDraw";
        case LetGo::RemovalAtOnce:
            return "RemovalAtOnce";
        case LetGo::DeferredRemoval:
            return "DeferredRemoval";
    }
    return "";
}

INSTANTIATE_TEST_SUITE_P(Paths, SentVertexCopyTest,
                         testing::Values(LetGo::ReloadInTheNextDraw, LetGo::RemovalAtOnce, LetGo::DeferredRemoval),
                         LetGoName);

// A language change as the language hooks answer it: the first fetch of each cache
// entry after the change is asked to reload, later ones are not.
class LanguageChangeTest : public ActorDrawTest {
  protected:
    void SetUp() override {
        ActorDrawTest::SetUp();
        RetiredTextures_TaskPresented(std::numeric_limits<uint64_t>::max());
        PortEventIds::OnModelLoad = EventSystemRegisterEvent("OnModelLoad");
        mListener = EventSystemRegisterListener(PortEventIds::OnModelLoad, AskReloadOncePerEntry,
                                                EVENT_PRIORITY_NORMAL, __FILE__, __LINE__);
    }
    void TearDown() override {
        EventSystemUnregisterListener(PortEventIds::OnModelLoad, mListener);
        sUnanswered.clear();
        RetiredTextures_TaskPresented(std::numeric_limits<uint64_t>::max());
        ActorDrawTest::TearDown();
    }

    // The pack's models take the ids' place in the asset cache, as a language's
    // overrides do, and each entry's next fetch is asked to reload.
    static void ChangeLanguage(const std::vector<std::pair<int32_t, std::vector<uint8_t>>>& models) {
        for (const auto& [id, bytes] : models) {
            CacheAsset(static_cast<uint32_t>(id), bytes, true);
            sUnanswered.insert(id);
        }
    }

  private:
    static void AskReloadOncePerEntry(void* event) {
        auto* args = static_cast<ModelLoadArgs*>(event);
        if (args->reload != nullptr && sUnanswered.erase(args->modelId) != 0) {
            *args->reload = 1;
        }
    }

    static inline std::set<int32_t> sUnanswered;
    ListenerID mListener = LISTENER_ID_NONE;
};

// The vertex count of a vertex block and whether its vertices are the model's own.
void ExpectVerticesOf(const void* model, const uint8_t* drawn) {
    const auto* own = static_cast<const uint8_t*>(model_vertex_block_get(const_cast<void*>(model)));
    uint16_t ownCount = 0;
    uint16_t drawnCount = 0;
    std::memcpy(&ownCount, own + 20, sizeof(ownCount));
    std::memcpy(&drawnCount, drawn + 20, sizeof(drawnCount));
    ASSERT_EQ(drawnCount, ownCount) << "the copy was made from another model";
    for (int32_t v = 0; v < ownCount; v++) {
        EXPECT_FLOAT_EQ(VertexOf(drawn, v)->x, VertexOf(own, v)->x) << "vertex " << v;
        EXPECT_FLOAT_EQ(VertexOf(drawn, v)->y, VertexOf(own, v)->y) << "vertex " << v;
    }
}

// After a language change every actor of each kind draws from copies of the pack's
// model, whether it has the old model's size or more vertices: copies made from the
// old model would hand the new model's lists fewer vertices than they name.
TEST_F(LanguageChangeTest, EveryActorOfEveryKindDrawsCopiesOfTheNewModel) {
    const std::vector<float> twoVertices = { 0.0f, 0.0f, 0.0f, 10.0f, 0.0f, 0.0f };
    const std::vector<float> sameSize = { 0.0f, 7.0f, 0.0f, 10.0f, 7.0f, 0.0f };
    const std::vector<float> larger = { 0.0f, 9.0f, 0.0f, 10.0f, 9.0f, 0.0f, 0.0f, 19.0f, 0.0f, 10.0f, 19.0f, 0.0f };
    constexpr int32_t kHive = 321;
    constexpr int32_t kGate = 322;
    CacheAsset(kHive, WhiteModel(twoVertices), true);
    CacheAsset(kGate, WhiteModel(twoVertices), true);
    std::vector<ActorRecord*> actors;
    for (const auto& [id, count] : { std::pair { kHive, 3 }, std::pair { kGate, 2 } }) {
        for (int32_t n = 0; n < count; n++) {
            actors.push_back(SpawnModelled(id, { 100 * n, 0, -500 }, ACTOR_SPAWN_TWO_COPIES));
        }
    }
    // Two frames make and use both copies of every actor.
    for (int frame = 0; frame < 2; frame++) {
        for (ActorRecord* actor : actors) {
            ASSERT_NE(DrawnVertices(actor), nullptr);
        }
    }
    struct Step {
        const char* name;
        std::vector<float> hive;
        std::vector<float> gate;
    };
    for (const Step& step : { Step { "same size", sameSize, larger }, Step { "larger", larger, sameSize },
                              Step { "back to the old", twoVertices, twoVertices } }) {
        SCOPED_TRACE(step.name);
        ChangeLanguage({ { kHive, WhiteModel(step.hive) }, { kGate, WhiteModel(step.gate) } });
        for (int frame = 0; frame < 2; frame++) {
            for (ActorRecord* actor : actors) {
                SCOPED_TRACE(testing::Message() << "actor " << actor_id_of(actor) << " at " << actor->position.x
                                                << ", frame " << frame);
                const auto* drawn = static_cast<const uint8_t*>(DrawnVertices(actor));
                ASSERT_NE(drawn, nullptr);
                ASSERT_NE(drawn - 24, model_vertex_block_get(actor_model_cached(actor))) << "not the actor's copy";
                ExpectVerticesOf(actor_model_cached(actor), drawn - 24);
            }
        }
    }
}

// A kind's draw that hands model_draw its model from the plain fetch, past the model
// check.
void DrawPlainFetchedModel(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx**) {
    const ActorRecord* actor = marker_get_actor(marker);
    const Vec3f rotation = { 0.0f, 0.0f, 0.0f };
    model_draw_frustum_test_set(false);
    void* model = asset_fetch(marker_model_id_get(marker));
    model_draw(gfx, mtx, &actor->position, &rotation, 1.0f, nullptr, model);
    asset_release(model);
}

// Whether a draw of the actor's marker wrote any command.
bool DrawsAnything(ActorRecord* actor) {
    Gfx commands[64] = {};
    Mtx matrices[8] = {};
    Gfx* gfx = commands;
    Mtx* mtx = matrices;
    Vtx* vtx = nullptr;
    actor->marker->draw(actor->marker, &gfx, &mtx, &vtx);
    return gfx != commands;
}

// A model the check never saw is turned away where it is drawn, and counted there;
// once the checked fetch has admitted it, the same draw draws it uncounted.
TEST_F(ActorDrawTest, AModelPastTheCheckIsTurnedAwayAndCounted) {
    constexpr int32_t kId = 331;
    CacheAsset(kId, TwoVertexModel(), true);
    ActorRecord* actor = SpawnModelled(kId, { 0, 0, -500 }, 0, DrawPlainFetchedModel);
    qztest::ExpectUncheckedModelDraws(2);
    const uint32_t before = model_unadmitted_count();
    EXPECT_FALSE(DrawsAnything(actor));
    EXPECT_FALSE(DrawsAnything(actor));
    EXPECT_EQ(model_unadmitted_count() - before, 2u);
    void* admitted = asset_fetch_model(kId);
    ASSERT_NE(admitted, nullptr);
    EXPECT_TRUE(DrawsAnything(actor));
    asset_release(admitted);
    EXPECT_EQ(model_unadmitted_count() - before, 2u);
}

TEST_F(ActorDrawTest, AMapLitActorsCopyTakesTheLightsColourAndTheModelKeepsItsOwn) {
    const void* model = CacheAsset(311, TwoVertexModel(), true);
    maplights_init();
    const Vec3f light = { 0.0f, 0.0f, -500.0f };
    maplights_store(&light, 1000.0f, 2000.0f, 200, 100, 50);
    ActorRecord* actor = SpawnModelled(311, { 0, 0, -500 }, ACTOR_SPAWN_TWO_COPIES | ACTOR_SPAWN_MAP_LIGHTS);
    ASSERT_TRUE(actor->flagWord & ACTOR_FLAG_MAP_LIGHTS);
    const auto* drawn = static_cast<const uint8_t*>(DrawnVertices(actor));
    ASSERT_NE(drawn, nullptr);
    // Within the light's inner radius: the light's whole colour over the white vertex.
    const QZVertex* lit = VertexOf(drawn - 24, 0);
    EXPECT_EQ(lit->r, 255 * 200 / 256);
    EXPECT_EQ(lit->g, 255 * 100 / 256);
    EXPECT_EQ(lit->b, 255 * 50 / 256);
    const QZVertex* own = VertexOf(model_vertex_block_get(const_cast<void*>(model)), 0);
    EXPECT_EQ(own->r, 255);
    maplights_free();
}

TEST_F(ActorDrawTest, SpawnFlag20GivesTheMarkerAMatrixListWhenTheModelLoads) {
    CacheAsset(312, TwoVertexModel(), true);
    ActorRecord* listed = SpawnModelled(312, { 0, 0, -500 }, ACTOR_SPAWN_MATRIX_LIST);
    ActorRecord* plain = SpawnModelled(312, { 0, 0, -500 });
    marker_model_get(listed->marker);
    marker_model_get(plain->marker);
    EXPECT_NE(listed->marker->animMtxList, nullptr);
    EXPECT_EQ(plain->marker->animMtxList, nullptr);
}

// One frame's draw of the actor inside a mirrored world draw: the commands after the
// mirror's projection.
std::vector<Gfx> MirroredDraw(ActorRecord* actor) {
    std::vector<Gfx> commands(256);
    std::vector<Mtx> matrices(32);
    Gfx* gfx = commands.data();
    Mtx* mtx = matrices.data();
    Vtx* vtx = nullptr;
    model_draw_frustum_test_set(false);
    MirroredWorld_BeginFrame();
    MirroredWorld_ApplyToDisplayList(&gfx, &mtx);
    Gfx* drawn = gfx;
    actor->marker->draw(actor->marker, &gfx, &mtx, &vtx);
    MirroredWorld_EndFrame();
    return { drawn, gfx };
}

bool Holds(const std::vector<Gfx>& list, uint64_t w0, uint64_t w1) {
    return std::any_of(list.begin(), list.end(), [&](const Gfx& g) { return g.w0 == w0 && g.w1 == w1; });
}

constexpr const char* kMirrorMode = "gEnhancements.Modes.MirroredWorld.Mode";

// The mirrored-world mode switched as the port menu does: the console variable set and
// the mode's init function run (called by name: this area links the game's archive
// without taking it whole, so a module kept only by its start-up registration is left
// out); the state follows at the next frame's end.
void SwitchMirrorMode(int32_t mode) {
    CVarSetInteger(kMirrorMode, mode);
    MirroredWorld_Init();
    GameFrameUpdateArgs frame = {};
    EventSystemCallEvent(PortEventIds::GameFrameUpdate, &frame, __FILE__, __LINE__, "test");
}

TEST_F(ActorDrawTest, InTheMirroredWorldTheCostSignsAndTheHubLightDrawUnmirrored) {
    ContextScope context; // the mode's console variables
    PortEventIds::GameFrameUpdate = EventSystemRegisterEvent("GameFrameUpdate");
    constexpr int16_t kLightModel = 1379;
    CacheAsset(gSharedKind872.modelId, TwoVertexModel(), true);
    CacheAsset(gSharedKind876.modelId, TwoVertexModel(), true);
    CacheAsset(kLightModel, TwoVertexModel(), true);
    SwitchMirrorMode(1);
    ASSERT_EQ(MirroredWorld_GetState(), 1);
    const Vec3i at = { 0, 0, -500 };
    struct Case {
        const char* name;
        ActorDescriptor kind;
        bool unmirrored;
    };
    ActorDescriptor plain = gSharedKind872;
    plain.actorId = 871;
    ActorDescriptor light = gSharedKind872;
    light.markerKind = 614;
    light.actorId = 739;
    light.modelId = kLightModel;
    light.draw = hub_world_light_draw;
    for (const Case& c : { Case { "cost sign", gSharedKind872, true }, Case { "cost sign 876", gSharedKind876, true },
                           Case { "hub light", light, true }, Case { "another kind", plain, false } }) {
        SCOPED_TRACE(c.name);
        ActorRecord* actor = actor_new(&at, 0, &c.kind, 0);
        ASSERT_NE(actor, nullptr);
        const std::vector<Gfx> drawn = MirroredDraw(actor);
        ASSERT_FALSE(drawn.empty()) << "the model was not drawn";
        // The model's geometry between the culling inversion's end and its start again.
        EXPECT_EQ(Holds(drawn, 0x3AFFFFFE, 0), c.unmirrored);
        EXPECT_EQ(Holds(drawn, 0x3AFFFFFF, 1), c.unmirrored);
        EXPECT_FALSE(MirroredWorld_ConsumeToggle(false)) << "the mark ends with the draw";
    }
    SwitchMirrorMode(0);
    EXPECT_EQ(MirroredWorld_GetState(), 0);
    ActorRecord* sign = actor_new(&at, 0, &gSharedKind872, 0);
    EXPECT_FALSE(Holds(MirroredDraw(sign), 0x3AFFFFFE, 0)) << "an unmirrored world draws it as it is";
    CVarClear(kMirrorMode);
    actor_patch_clear_all();
}

TEST_F(ActorDrawTest, ASpriteActorLoadsItsSpriteOnce) {
    // A sprite of one frame: frame count, format, display size, animation word.
    std::vector<uint8_t> bytes(24, 0);
    bytes[0] = 1;
    const void* sprite = CacheAsset(330, bytes);
    ActorRecord* actor = SpawnModelled(330, { 0, 0, -500 });
    ActorRecord* other = SpawnModelled(330, { 10, 0, -500 });
    EXPECT_EQ(marker_sprite_get(actor->marker), sprite);
    EXPECT_EQ(marker_sprite_get(other->marker), sprite);
    ActorRecord* missing = SpawnModelled(331, { 0, 0, -500 });
    EXPECT_EQ(marker_sprite_get(missing->marker), nullptr);
    EXPECT_EQ(marker_sprite_state_get(missing->marker), nullptr);
}

TEST_F(ActorDrawTest, VisibilityHookMarksTheMarkerAtFourByThree) {
    ActorRecord* actor = Spawn(300);
    actor->marker->kindWord &= ~MARKER_SEEN;
    // Without a window the aspect ratio is 4:3.
    actor_visibility_hook(actor->marker);
    EXPECT_TRUE(actor->marker->kindWord & MARKER_SEEN);
}

TEST_F(ActorDrawTest, ASpriteActorWithoutItsSpriteDrawsNothingAndKeepsItsPlace) {
    ActorRecord* actor = Spawn(300, { 10, 20, 30 });
    actor->partnerMarker = actor->marker;
    Gfx commands[8] = {};
    Gfx* gfx = commands;
    Mtx* mtx = nullptr;
    Vtx* vtx = nullptr;
    actor_sprite_draw(actor->marker, &gfx, &mtx, &vtx);
    actor_sprite_draw_alt(actor->marker, &gfx, &mtx, &vtx);
    EXPECT_EQ(gfx, commands);
    EXPECT_FLOAT_EQ(actor->position.y, 20.0f);
    actor->partnerMarker = nullptr;
}

} // namespace

}  // namespace actor_draw_test
} // namespace qztest
