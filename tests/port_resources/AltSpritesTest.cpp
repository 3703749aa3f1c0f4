// HD copies of sprite chunks: a chunk's own "alt/" copy, the colour copies of the
// HUD's creature heads, and the colour a head leaves for the next chunk of its thread.
#include "ResourceFixture.h"

#include "Enhancements/Events/PortEvents.h"
#include "Resource/Alt/AltAssets.h"
#include "Resource/Alt/AltSprites.h"
#include "Resource/SpriteResource.h"

#include "libquillon/bridge/eventbridge.h"

#include <thread>

namespace alt_sprites_test {

namespace {

using namespace qztest;

// Each test uses chunk names of its own: the answers about "alt/" files last for the
// process.
class AltSpritesTest : public PortResourceTest {
  protected:
    // A chunk header registered under "__VRK__" + path.
    const void* Chunk(const std::string& path) {
        // Each header is its own heap object, so its address, which is the key in the name
        // registry, stays put while mChunks grows.
        mChunks.push_back(std::make_unique<GameSpriteChunkHeader>());
        ChunkNameRegistry_Remember(mChunks.back().get(), ("__VRK__" + path).c_str());
        return mChunks.back().get();
    }

    // Sends the draw notice straight to the handler, with no event system involved. The colour
    // then waits for the next AltSprites_ResolveChunk on the same thread.
    static void Head(int32_t colour) {
        WimbitHeadDrawArgs args { false, colour };
        AltSprites_OnWimbitHeadDraw(&args);
    }

    // The expectations compare const char* values, so they compare addresses: an answer must be
    // the pooled string itself, and an equal text stored elsewhere would fail.
    static const char* Pooled(const std::string& path) { return HdPathPool_Intern("__VRK__" + path); }

    void TearDown() override {
        // The registry knows headers by raw address. The names go before mChunks frees the
        // headers, or a later header at a reused address could answer with an old name.
        for (const auto& chunk : mChunks) {
            ChunkNameRegistry_Forget(chunk.get());
        }
        // No colour is left pending for the next test.
        AltSprites_ResolveChunk(nullptr);
        PortResourceTest::TearDown();
    }

    std::vector<std::unique_ptr<GameSpriteChunkHeader>> mChunks;
};

TEST_F(AltSpritesTest, AChunkWithAnAltCopyAnswersWithItsPooledName) {
    MountAltCopies({ "s/plain_0_0" });
    const void* chunk = Chunk("s/plain_0_0");
    const void* other = Chunk("s/plain_0_1");
    EXPECT_EQ(AltSprites_ResolveChunk(chunk), Pooled("s/plain_0_0"));
    // Registered, but with no "alt/" copy mounted. The header below has a copy of neither kind: it
    // was never given a name.
    EXPECT_EQ(AltSprites_ResolveChunk(other), nullptr);
    GameSpriteChunkHeader unknown {};
    EXPECT_EQ(AltSprites_ResolveChunk(&unknown), nullptr);
    EXPECT_EQ(AltSprites_ResolveChunk(nullptr), nullptr);
    Manager()->SetAltAssetsEnabled(false);
    // The same chunk answered above, so the switch is looked at on each call and a known answer
    // does not bypass it.
    EXPECT_EQ(AltSprites_ResolveChunk(chunk), nullptr);
}

TEST_F(AltSpritesTest, AHeadsColourNamesTheCopyOfTheNextChunkOnly) {
    MountAltCopies({ "s/head_0_0", "s/head_0_0_BLUE", "s/head_0_0_YELLOW" });
    const void* chunk = Chunk("s/head_0_0");
    struct Case {
        int32_t colour;
        const char* answer;
    };
    // Colours 0 to 4 stand for BLUE, GREEN, ORANGE, PURPLE and YELLOW across these tests. Colour 1
    // is valid but has no GREEN copy mounted here, and 5 and -1 lie outside the range; all three
    // fall back to the plain copy.
    for (const Case& c : { Case { 0, "s/head_0_0_BLUE" }, Case { 4, "s/head_0_0_YELLOW" }, Case { 1, "s/head_0_0" },
                           Case { 5, "s/head_0_0" }, Case { -1, "s/head_0_0" } }) {
        Head(c.colour);
        EXPECT_EQ(AltSprites_ResolveChunk(chunk), Pooled(c.answer)) << c.colour;
        EXPECT_EQ(AltSprites_ResolveChunk(chunk), Pooled("s/head_0_0")) << "consumed, colour " << c.colour;
    }
}

TEST_F(AltSpritesTest, TheColourIsConsumedWhateverTheChunkAndWithAlternateAssetsOff) {
    MountAltCopies({ "s/used_0_0", "s/used_0_0_GREEN" });
    const void* chunk = Chunk("s/used_0_0");
    Head(1);
    // A null chunk has no answer, yet it uses up the pending GREEN, so the real chunk after it
    // gets the plain copy.
    EXPECT_EQ(AltSprites_ResolveChunk(nullptr), nullptr);
    EXPECT_EQ(AltSprites_ResolveChunk(chunk), Pooled("s/used_0_0"));
    Head(1);
    Manager()->SetAltAssetsEnabled(false);
    // The colour is taken before the switch can end the call. Otherwise GREEN would show up at the
    // next resolve, once alternate assets are on again.
    EXPECT_EQ(AltSprites_ResolveChunk(chunk), nullptr);
    Manager()->SetAltAssetsEnabled(true);
    EXPECT_EQ(AltSprites_ResolveChunk(chunk), Pooled("s/used_0_0"));
}

TEST_F(AltSpritesTest, AColourStaysWithTheThreadThatDrewTheHead) {
    MountAltCopies({ "s/thread_0_0", "s/thread_0_0_ORANGE" });
    const void* chunk = Chunk("s/thread_0_0");
    Head(2);
    const char* elsewhere = nullptr;
    std::thread other([&] { elsewhere = AltSprites_ResolveChunk(chunk); });
    // The join comes before the read of elsewhere, so the two threads never touch it at once.
    other.join();
    EXPECT_EQ(elsewhere, Pooled("s/thread_0_0"));
    // The other thread's resolve neither saw ORANGE nor consumed it: it is still pending here.
    EXPECT_EQ(AltSprites_ResolveChunk(chunk), Pooled("s/thread_0_0_ORANGE"));
}

TEST_F(AltSpritesTest, ANameWithoutThePathMarkNeverAnswers) {
    MountAltCopies({ "s/bare_0_0" });
    GameSpriteChunkHeader chunk {};
    // The "alt/" copy is mounted, so only the absent "__VRK__" can be the cause of the null
    // answer.
    ChunkNameRegistry_Remember(&chunk, "s/bare_0_0");
    EXPECT_EQ(AltSprites_ResolveChunk(&chunk), nullptr);
    // This header lives on the stack and is not in mChunks, so TearDown would not forget it.
    ChunkNameRegistry_Forget(&chunk);
}

TEST_F(AltSpritesTest, TheListenersAnswerTheGamesEvents) {
    mContext.Get()->InitEventSystem();
    // The ids are assigned before AltSprites_Register, and the calls below reach its listeners
    // through these same ids.
    PortEventIds::ResolveSpriteHdPath = EventSystemRegisterEvent("ResolveSpriteHdPath");
    PortEventIds::OnWimbitHeadDraw = EventSystemRegisterEvent("OnWimbitHeadDraw");
    AltSprites_Register();
    MountAltCopies({ "s/event_0_0", "s/event_0_0_PURPLE" });
    const void* chunk = Chunk("s/event_0_0");
    WimbitHeadDrawArgs head { false, 3 };
    EventSystemCallEvent(PortEventIds::OnWimbitHeadDraw, &head, "test", 1, "test:1");
    // A value that is neither null nor a pooled name, so that any write by the listener shows. The
    // listener writes through the pointer held in resolve.
    const char* answer = "preset";
    ResolveSpriteHdArgs resolve { false, chunk, &answer };
    EventSystemCallEvent(PortEventIds::ResolveSpriteHdPath, &resolve, "test", 2, "test:2");
    EXPECT_EQ(answer, Pooled("s/event_0_0_PURPLE"));
    GameSpriteChunkHeader unknown {};
    resolve.sprite = &unknown;
    EventSystemCallEvent(PortEventIds::ResolveSpriteHdPath, &resolve, "test", 3, "test:3");
    EXPECT_EQ(answer, nullptr) << "a miss is written too";
    // The ids outlive this test, so they are set back to EVENT_ID_NONE for those that follow in
    // the process.
    PortEventIds::ResolveSpriteHdPath = EVENT_ID_NONE;
    PortEventIds::OnWimbitHeadDraw = EVENT_ID_NONE;
}

} // namespace

}  // namespace alt_sprites_test
