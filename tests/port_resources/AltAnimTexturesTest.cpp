// The alternate-asset pieces the readers share (the path pool and the chunk-name
// registry) and the HD frames of animated model textures answered from the
// model-info registry.
#include "ResourceFixture.h"

#include "Enhancements/Events/PortEvents.h"
#include "Resource/Alt/AltAnimTextures.h"
#include "Resource/Alt/AltAssets.h"

#include "libquillon/bridge/eventbridge.h"

#include <atomic>
#include <thread>

namespace alt_anim_textures_test {

namespace {

using namespace qztest;

// The first pointer is held while 2000 more texts go in, so a pool that moved its strings when it
// grew would fail here. The other tests rely on this, because they compare answers by address.
TEST(HdPathPool, EqualTextsShareOneAddressThatNeverMoves) {
    const char* first = HdPathPool_Intern("__VRK__pool/first");
    EXPECT_STREQ(first, "__VRK__pool/first");
    for (int i = 0; i < 2000; i++) {
        HdPathPool_Intern("__VRK__pool/other_" + std::to_string(i));
    }
    // The text is put together at run time, so the equal address has to come from comparing
    // characters and not from a shared literal.
    EXPECT_EQ(HdPathPool_Intern(std::string("__VRK__pool/") + "first"), first);
    EXPECT_STREQ(first, "__VRK__pool/first");
    EXPECT_NE(HdPathPool_Intern("__VRK__pool/second"), first);
}

TEST(ChunkNameRegistry, RemembersPooledNamesByChunkAddress) {
    const int chunks[3] = {};
    // A record needs both a chunk and a name. With either one null the call stores nothing, and a
    // later lookup gives null.
    ChunkNameRegistry_Remember(&chunks[0], nullptr);
    ChunkNameRegistry_Remember(nullptr, "__VRK__chunk/none");
    EXPECT_EQ(ChunkNameRegistry_Lookup(&chunks[0]), nullptr);
    EXPECT_EQ(ChunkNameRegistry_Lookup(nullptr), nullptr);

    const std::string name = "__VRK__chunk/a";
    ChunkNameRegistry_Remember(&chunks[1], name.c_str());
    // This compares addresses, not text: the registry answers with the pool's copy, so the
    // caller's buffer need not outlive the call.
    EXPECT_EQ(ChunkNameRegistry_Lookup(&chunks[1]), HdPathPool_Intern(name));
    ChunkNameRegistry_Remember(&chunks[1], "__VRK__chunk/b");
    EXPECT_STREQ(ChunkNameRegistry_Lookup(&chunks[1]), "__VRK__chunk/b");
    ChunkNameRegistry_Forget(&chunks[1]);
    ChunkNameRegistry_Forget(nullptr);
    EXPECT_EQ(ChunkNameRegistry_Lookup(&chunks[1]), nullptr);
}

// Each test uses paths of its own: the answers about "alt/" files last for the process.
class AltAnimTexturesTest : public PortResourceTest {
  protected:
    // Records model at a key of its own: slot 1 shows texture 2 at offset 0x100 in
    // frames of 0x40 bytes, slot 2 has no frame size.
    uint64_t Record(const std::string& model) {
        // The counter is static, so keys keep rising from one test to the next and no two calls of
        // this helper share a record.
        const uint64_t key = mNextKey++;
        ModelAnimTextureSlots slots {};
        slots[1] = { 2, 0x100, 0x40 };
        slots[2] = { 3, 0, 0 };
        ModelInfo_Record(key, model, slots);
        return key;
    }

    // The answer for a frame, starting from the raiser's preset.
    uint64_t Resolve(uint64_t key, int32_t slot, uint32_t frameOffset) {
        // A non-zero preset tells an answer left alone from one overwritten with zero.
        uint64_t answer = kPreset;
        AltAnimTextures_ResolveHd(key, slot, frameOffset, &answer);
        return answer;
    }

    static uint64_t Hd(const std::string& path, uint32_t segmentOffset) {
        // The offset is taken off in advance, so whoever adds it back lands on the first character
        // of the pooled path. Interning again here yields the same address the resolver used,
        // which makes the values comparable.
        return reinterpret_cast<uint64_t>(HdPathPool_Intern("__VRK__" + path)) - segmentOffset;
    }

    static constexpr uint64_t kPreset = 0x1234;
    static inline uint64_t mNextKey = 0x7000;
};

TEST_F(AltAnimTexturesTest, AnHdFrameAnswersWithItsPooledPathLessTheSegmentOffset) {
    MountAltCopies({ "m/hd_tex_2_frame_3", "m/hd_tex_2" });
    const uint64_t key = Record("m/hd");
    EXPECT_EQ(Resolve(key, 1, 3 * 0x40), Hd("m/hd_tex_2_frame_3", 0x100));
    // The frame number is the offset divided by the frame size, rounded down: 0xC0 + 0x3F is 0xFF,
    // and 0xFF / 0x40 is still 3.
    EXPECT_EQ(Resolve(key, 1, 3 * 0x40 + 0x3F), Hd("m/hd_tex_2_frame_3", 0x100)) << "within frame 3";
    EXPECT_EQ(Resolve(key, 1, 0), Hd("m/hd_tex_2", 0x100)) << "frame 0 has no frame suffix";
    // The copy of frame 0 is mounted, yet it does not serve as a fallback for a frame without its
    // own file.
    EXPECT_EQ(Resolve(key, 1, 0x40), kPreset) << "no HD copy of frame 1";
}

TEST_F(AltAnimTexturesTest, WithAlternateAssetsOffTheAnswerIsUntouched) {
    MountAltCopies({ "m/off_tex_2_frame_3" });
    const uint64_t key = Record("m/off");
    Manager()->SetAltAssetsEnabled(false);
    EXPECT_EQ(Resolve(key, 1, 3 * 0x40), kPreset);
    Manager()->SetAltAssetsEnabled(true);
    // The same frame is asked for again, so the refusal given while the assets were off must not
    // be remembered as a missing file.
    EXPECT_EQ(Resolve(key, 1, 3 * 0x40), Hd("m/off_tex_2_frame_3", 0x100));
}

TEST_F(AltAnimTexturesTest, UnusableSlotsAndUnknownModelsGetNoAnswer) {
    // Textures 2 and 3 both have files, so a refusal below comes from the slot or the key and not
    // from a missing copy. Slot 2 would otherwise divide by its frame size of 0.
    MountAltCopies({ "m/none_tex_2", "m/none_tex_3" });
    const uint64_t key = Record("m/none");
    struct Case {
        const char* name;
        uint64_t key;
        int32_t slot;
    };
    for (const Case& c : { Case { "no texture", key, 0 }, Case { "frame size 0", key, 2 }, Case { "slot 4", key, 4 },
                           Case { "slot -1", key, -1 }, Case { "unknown model", key + 1000, 1 } }) {
        EXPECT_EQ(Resolve(c.key, c.slot, 0), kPreset) << c.name;
    }
    // A raiser without an answer slot is ignored.
    AltAnimTextures_ResolveHd(key, 1, 0, nullptr);
}

TEST_F(AltAnimTexturesTest, RecordingAKeyAgainKeepsOnlyTheSecondRecord) {
    MountAltCopies({ "m/first_tex_2", "m/second_tex_5" });
    const uint64_t key = Record("m/first");
    ModelAnimTextureSlots slots {};
    slots[3] = { 5, 0x20, 0x10 };
    ModelInfo_Record(key, "m/second", slots);
    // The file m/first_tex_2 is still mounted, so the preset shows that the earlier model and slot
    // pair is gone.
    EXPECT_EQ(Resolve(key, 1, 0), kPreset);
    EXPECT_EQ(Resolve(key, 3, 0), Hd("m/second_tex_5", 0x20));
}

TEST_F(AltAnimTexturesTest, TheListenerAnswersTheGamesEvent) {
    // The order matters: the event system has to exist before it can issue the id, and the
    // listener must be registered before the event is raised.
    mContext.Get()->InitEventSystem();
    PortEventIds::ResolveAnimTextureHd = EventSystemRegisterEvent("ResolveAnimTextureHd");
    AltAnimTextures_Register();
    MountAltCopies({ "m/event_tex_2_frame_1" });
    const uint64_t key = Record("m/event");
    const void* answer = reinterpret_cast<const void*>(key + 0x40);
    // The model pointer is just the key cast to a pointer, with no model behind it, so the
    // listener can use its value but must not read through it. Slot 1 at offset 0x40 is frame 1.
    ResolveAnimTextureHdArgs args { false, reinterpret_cast<const uint8_t*>(key), 1, 0x40, &answer };
    EventSystemCallEvent(PortEventIds::ResolveAnimTextureHd, &args, "test", 1, "test:1");
    // The id is global, so it is cleared before the check to keep later tests from raising an
    // event that belonged to this context.
    PortEventIds::ResolveAnimTextureHd = EVENT_ID_NONE;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(answer), Hd("m/event_tex_2_frame_1", 0x100));
}

// The loader records models while the game thread resolves their frames.
TEST_F(AltAnimTexturesTest, RecordingWhileResolvingIsSafe) {
    MountAltCopies({ "m/busy_tex_2_frame_1" });
    constexpr uint64_t kFirst = 0x900000;
    constexpr int kModels = 3000;
    std::atomic<bool> done = false;
    std::thread loader([&] {
        ModelAnimTextureSlots slots {};
        slots[1] = { 2, 0x100, 0x40 };
        for (int i = 0; i < kModels; i++) {
            // Since 64 is even, a key's parity fixes its model: even keys are rewritten as m/busy
            // and odd ones as m/idle, which has no HD file.
            ModelInfo_Record(kFirst + static_cast<uint64_t>(i % 64), i % 2 == 0 ? "m/busy" : "m/idle", slots);
        }
        done = true;
    });
    size_t answered = 0;
    while (!done) {
        for (uint64_t key = kFirst; key < kFirst + 64; key++) {
            const uint64_t answer = Resolve(key, 1, 0x40);
            // The preset is right for a key not yet recorded or one naming m/idle. A third value
            // would mean a record was seen half written.
            EXPECT_TRUE(answer == kPreset || answer == Hd("m/busy_tex_2_frame_1", 0x100));
            answered += answer != kPreset;
        }
    }
    loader.join();
    // 2999 % 64 is 55, an odd key and so m/idle; the key before it, 54, was last written as
    // m/busy.
    const uint64_t last = kFirst + (kModels - 1) % 64;
    EXPECT_EQ(Resolve(last, 1, 0x40), kPreset) << "the last record of that key names the other model";
    EXPECT_EQ(Resolve(last - 1, 1, 0x40), Hd("m/busy_tex_2_frame_1", 0x100));
}

} // namespace

}  // namespace alt_anim_textures_test
