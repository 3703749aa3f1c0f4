// Zoom boxes: chunks of a line wrapped at a space, typing through the two line
// buffers, pages laid out and every buffer kept to its size whatever the text.
#include "core1/heap.h"
#include "core1/screen.h"
#include "yarro/Gfx.h"
#include "core2/state/frametime.h"
#include "core2/gc/zoombox_internal.h"
#include "core2/sprite/spritedraw.h"
#include "support/CachedAssets.h"
#include "support/LogCapture.h"
#include "support/SpriteAssetImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qztest {
namespace zoom_box_test {

namespace {

const std::string k30 = std::string(20, 'A') + " " + std::string(9, 'B');

struct ChunkCase {
    const char* name;
    std::string text;
    bool extended;
    size_t length;
    bool continued;
};

class ZoomBoxChunkTest : public testing::TestWithParam<ChunkCase> {};

TEST_P(ZoomBoxChunkTest, ChunkEndsAtTheWrapOrTheBuffer) {
    const ChunkCase& c = GetParam();
    const ZoomBoxChunk chunk = zoombox_chunk_of(c.text.c_str(), c.extended);
    EXPECT_EQ(chunk.length, c.length);
    EXPECT_EQ(chunk.continued, c.continued);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ZoomBoxChunkTest,
    testing::Values(ChunkCase { "SpaceAt21", k30, false, 20, true },
                    ChunkCase { "RestAfterTheSpace", std::string(9, 'B'), false, 9, false },
                    ChunkCase { "TwentyFourVisibleStayWhole", std::string(12, 'A') + " " + std::string(11, 'B'),
                                false, 24, false },
                    // Two style commands are not seen: 24 visible characters and four more bytes.
                    ChunkCase { "StyleBytesAreNotCounted",
                                "\xFDh" + std::string(12, 'A') + " " + std::string(11, 'B') + "\xFDl", false, 28,
                                false },
                    ChunkCase { "LastSpaceWithin24", "AAAA BBBB CCCC DDDD EEEE FFFF GGGG", false, 24, true },
                    ChunkCase { "ExtendedNeverWraps", "\xFDj" + k30, true, 32, false },
                    ChunkCase { "OverlongWithoutSpaceIsCut", std::string(60, 'A'), false, 47, false },
                    ChunkCase { "OverlongExtendedIsCut", "\xFDj" + std::string(60, 'A'), true, 47, false },
                    ChunkCase { "Empty", "", false, 0, false }),
    [](const testing::TestParamInfo<ChunkCase>& info) { return std::string(info.param.name); });

std::vector<int32_t> sNotices;

void Record(int32_t, int32_t notice) {
    sNotices.push_back(notice);
}

// A dialog box without assets (none are mounted), run frame by frame.
class ZoomBoxTest : public testing::Test {
  protected:
    void SetUp() override {
        sNotices.clear();
        frametime_set_step(0.05f);
        mBox = zoombox_new(160, 12, ZOOMBOX_KIND_SILENT, false, Record);
        ASSERT_NE(mBox, nullptr);
    }
    void TearDown() override {
        zoombox_free(mBox);
        frametime_reset();
    }

    void Step(int32_t frames = 1) {
        ZoomBoxInput input;
        input.seconds = 0.05f;
        for (int32_t k = 0; k < frames; k++) {
            zoombox_step(mBox, input);
        }
    }
    // Steps until the box reaches state (at most a thousand frames).
    bool StepUntil(uint8_t state) {
        for (int32_t k = 0; k < 1000 && mBox->state != state; k++) {
            Step();
        }
        return mBox->state == state;
    }
    // Slides the box in and opens it with lines; answers the texts each line buffer
    // held when its typing ended.
    std::vector<std::string> TypePage(std::vector<const char*> lines) {
        EXPECT_TRUE(zoombox_set_lines(mBox, static_cast<int32_t>(lines.size()), lines.data()));
        zoombox_request_slide_in(mBox);
        zoombox_request_show(mBox);
        std::vector<std::string> typed;
        for (int32_t k = 0; k < 2000 && mBox->state != kZbPageDone; k++) {
            const uint8_t before = mBox->state;
            Step();
            if (before == kZbTyping && mBox->state != kZbTyping) {
                typed.push_back((mBox->flags & kZbTypingLine1) ? mBox->line1 : mBox->line0);
            }
        }
        Step();
        return typed;
    }

    ZoomBox* mBox = nullptr;
};

// The quiz's question box keeps its own kind and takes the portrait's speech sounds as a
// dialog box does; a silent box takes none, and a kind past the last is the last.
TEST(ZoomBoxKindTest, AQuestionBoxSpeaksLikeADialogBox) {
    ZoomBox* dialog = zoombox_new(0, 12, ZOOMBOX_KIND_DIALOG, false, nullptr);
    ZoomBox* question = zoombox_new(0, 12, ZOOMBOX_KIND_QUESTION, false, nullptr);
    ZoomBox* silent = zoombox_new(0, 12, ZOOMBOX_KIND_SILENT, false, nullptr);
    ZoomBox* past = zoombox_new(0, 12, ZOOMBOX_KIND_QUESTION + 4, false, nullptr);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(question, nullptr);
    ASSERT_NE(silent, nullptr);
    ASSERT_NE(past, nullptr);
    EXPECT_EQ(question->kind, ZOOMBOX_KIND_QUESTION);
    EXPECT_EQ(past->kind, ZOOMBOX_KIND_QUESTION);
    EXPECT_GT(dialog->soundCount, 0);
    EXPECT_EQ(question->soundCount, dialog->soundCount);
    EXPECT_EQ(silent->soundCount, 0);
    for (ZoomBox* box : { dialog, question, silent, past }) {
        zoombox_free(box);
    }
}

TEST_F(ZoomBoxTest, ALineWithItsSpaceAt21TypesAs20And9) {
    const std::vector<std::string> typed = TypePage({ k30.c_str() });
    EXPECT_EQ(typed, (std::vector<std::string> { std::string(20, 'A'), std::string(9, 'B') }));
    EXPECT_EQ(mBox->state, kZbPageDone);
    EXPECT_EQ(sNotices, (std::vector<int32_t> { ZOOMBOX_NOTICE_SLID_IN, ZOOMBOX_NOTICE_SHOWN,
                                                 ZOOMBOX_NOTICE_PAGE_SHOWN }));
}

TEST_F(ZoomBoxTest, AnOverlongLineIsCutToItsBuffer) {
    const std::string overlong(200, 'Z');
    const std::vector<std::string> typed = TypePage({ overlong.c_str() });
    ASSERT_EQ(typed.size(), 1u);
    EXPECT_EQ(typed[0], std::string(kZoomBoxLineBytes - 1, 'Z'));
    EXPECT_EQ(mBox->line1[0], 0);
    EXPECT_EQ(strnlen(mBox->source, kZoomBoxLineBytes), kZoomBoxLineBytes - 1);
}

TEST_F(ZoomBoxTest, AnExtendedLineTypesAfterItsMarkerUnwrapped) {
    const std::string line = "\xFDj" + k30;
    const std::vector<std::string> typed = TypePage({ line.c_str() });
    EXPECT_EQ(typed, (std::vector<std::string> { line }));
}

TEST_F(ZoomBoxTest, APageOfOneShortLineIsCentred) {
    TypePage({ "HI" });
    EXPECT_EQ(mBox->textTop, 160 + 20);
    EXPECT_EQ(mBox->line0Y, mBox->textTop + 6);
}

TEST_F(ZoomBoxTest, NewTextScrollsTheOldPageAway) {
    TypePage({ "FIRST", "SECOND" });
    const char* next = "THIRD";
    ASSERT_TRUE(zoombox_set_text(mBox, next));
    Step();
    EXPECT_EQ(mBox->state, kZbScroll);
    EXPECT_TRUE(StepUntil(kZbPageDone));
    EXPECT_STREQ(mBox->line1, "THIRD");
    EXPECT_STREQ(mBox->line0, "SECOND");
}

TEST_F(ZoomBoxTest, TextIsRefusedWhileTextIsGiven) {
    const char* lines[] = { "A", "B" };
    EXPECT_TRUE(zoombox_set_lines(mBox, 2, lines));
    EXPECT_FALSE(zoombox_set_text(mBox, "C"));
    zoombox_clear_text(mBox);
    EXPECT_FALSE(zoombox_set_lines(mBox, 0, lines));
    EXPECT_FALSE(zoombox_set_text(mBox, nullptr));
    // More than eight lines keep the first eight.
    std::vector<const char*> many(12, "L");
    EXPECT_TRUE(zoombox_set_lines(mBox, 12, many.data()));
    EXPECT_EQ(mBox->lineCount, kZoomBoxMaxLines);
}

TEST_F(ZoomBoxTest, HidingThenClosingFinishesTheBox) {
    TypePage({ "BYE" });
    zoombox_request_hide(mBox);
    zoombox_request_close(mBox);
    EXPECT_TRUE(StepUntil(kZbFinished));
    EXPECT_TRUE(zoombox_is_finished(mBox));
    EXPECT_EQ(sNotices, (std::vector<int32_t> { ZOOMBOX_NOTICE_SLID_IN, ZOOMBOX_NOTICE_SHOWN,
                                                 ZOOMBOX_NOTICE_PAGE_SHOWN, ZOOMBOX_NOTICE_HIDDEN,
                                                 ZOOMBOX_NOTICE_SLID_OUT, ZOOMBOX_NOTICE_FINISHED }));
    EXPECT_FALSE(zoombox_begin_close(mBox));
}

TEST_F(ZoomBoxTest, AnAnswerHighlightStaysInsideTheLine) {
    const std::string line(kZoomBoxLineBytes - 1, 'Q');
    TypePage({ line.c_str() });
    zoombox_set_answer(mBox, true);
    EXPECT_EQ(static_cast<uint8_t>(mBox->line0[0]), 253);
    EXPECT_EQ(mBox->line0[1], 'h');
    EXPECT_EQ(strnlen(mBox->line0, kZoomBoxLineBytes), kZoomBoxLineBytes - 1);
    zoombox_set_answer(mBox, false);
    EXPECT_EQ(mBox->line0[1], 'l');
}

TEST_F(ZoomBoxTest, MouthPlansStayInsideTheirBuffers) {
    mBox->portrait = 0;
    mBox->frameCount = 10;
    for (int32_t k = 0; k < 200; k++) {
        mBox->chunkLength = kZoomBoxLineBytes - 1;
        zoombox_plan_mouth(mBox);
        ASSERT_LE(mBox->syllableCount, kZoomBoxSyllables);
        ASSERT_LE(mBox->mouthLength, kZoomBoxMouthSteps);
        ASSERT_EQ(mBox->syllables[0], 1);
    }
}

TEST_F(ZoomBoxTest, ACompletePageTakesNewLinesUntyped) {
    TypePage({ "BEFORE", "CHANGE" });
    const char* lines[] = { "NOW", "DONE" };
    ASSERT_TRUE(zoombox_reset(mBox));
    ASSERT_TRUE(zoombox_set_lines(mBox, 2, lines));
    zoombox_show_complete(mBox);
    EXPECT_EQ(zoombox_display_state(mBox), ZOOMBOX_NOTICE_PAGE_SHOWN);
    EXPECT_STREQ(mBox->line0, "NOW");
    EXPECT_STREQ(mBox->line1, "DONE");
    Step(5);
    EXPECT_EQ(mBox->state, kZbPageDone);
}

// Portraits over a sprite of two frames prepared here: each draw loads its own matrix
// after the orthographic one and calls the mouth frame's list at the box's brightness
// times the factor as its alpha.
class ZoomBoxPortraitTest : public ZoomBoxTest {
  protected:
    void SetUp() override {
        ZoomBoxTest::SetUp();
        SpriteAssetLayout layout;
        layout.frames = 2;
        mSprite = std::make_unique<SpriteAssetImage>(layout);
        mFrames = sprite_frames_to_textures(mSprite->Data());
        ASSERT_NE(mFrames, nullptr);
        mBox->x = 37;
        mBox->drawY = 160;
        mBox->brightness = 200;
        mBox->scale = 1.0f;
        mBox->mouthFrame = 1;
    }
    void TearDown() override {
        heap_free(mFrames);
        ZoomBoxTest::TearDown();
    }

    struct Drawn {
        std::vector<int32_t> alphas;
        // The matrix of the first portrait drawn.
        std::optional<Mtx> portraitMatrix;
        // Segment binds: the frame's data bound before its list is called.
        int32_t frameBinds = 0;
    };

    // What the draw wrote: the alpha of each primitive colour, the portrait's matrix
    // and the frames bound.
    template <typename DrawFn> Drawn Draw(DrawFn draw) {
        std::vector<Gfx> list(1024);
        std::vector<Mtx> matrices(64);
        Gfx* gfx = list.data();
        Mtx* mtx = matrices.data();
        draw(&gfx, &mtx);
        Drawn drawn;
        for (const Gfx* g = list.data(); g < gfx; g++) {
            const uint32_t opcode = g->w0 >> 24;
            if (opcode == 0xFA) {
                drawn.alphas.push_back(static_cast<int32_t>(g->w1 & 0xFF));
            } else if (opcode == G_MOVEWORD && (g->w0 & 0xFF) == G_MW_SEGMENT) {
                drawn.frameBinds++;
            }
        }
        // A portrait sets the orthographic projection and identity up (two), then loads
        // its own.
        if (mtx - matrices.data() > 2) {
            drawn.portraitMatrix = matrices[2];
        }
        return drawn;
    }

    std::unique_ptr<SpriteAssetImage> mSprite;
    SpriteDrawState* mFrames = nullptr;
};

TEST_F(ZoomBoxPortraitTest, APortraitStandsAtTheBoxByItsOffsetAtTheBoxsBrightness) {
    const Drawn drawn =
        Draw([&](Gfx** gfx, Mtx** mtx) { zoombox_draw_portrait(mBox, gfx, mtx, 10, -4, mFrames, 0.5f); });
    ASSERT_TRUE(drawn.portraitMatrix.has_value());
    const Mtx& m = *drawn.portraitMatrix;
    EXPECT_FLOAT_EQ(m.m[12], 4.0f * (37 + 10) - 2.0f * screen_width());
    EXPECT_FLOAT_EQ(m.m[13], 2.0f * screen_height() - 4.0f * (160 - 4));
    EXPECT_FLOAT_EQ(m.m[14], -10.0f);
    EXPECT_FLOAT_EQ(m.m[0], 0.8f);
    EXPECT_FLOAT_EQ(m.m[5], 0.8f);
    ASSERT_FALSE(drawn.alphas.empty());
    EXPECT_EQ(drawn.alphas.back(), 100);
    EXPECT_EQ(drawn.frameBinds, 1) << "the frame's data is bound for its list";
}

TEST_F(ZoomBoxPortraitTest, AMirroredBoxTurnsItsPortraitAndTakesTheOffsetLeftward) {
    mBox->flags |= kZbMirrored;
    const Drawn drawn =
        Draw([&](Gfx** gfx, Mtx** mtx) { zoombox_draw_portrait(mBox, gfx, mtx, 10, 0, mFrames, 1.0f); });
    ASSERT_TRUE(drawn.portraitMatrix.has_value());
    const Mtx& m = *drawn.portraitMatrix;
    EXPECT_FLOAT_EQ(m.m[12], 4.0f * (37 - 10) - 2.0f * screen_width());
    EXPECT_NEAR(m.m[0], -0.8f, 1e-5f) << "turned half round about y";
    EXPECT_EQ(drawn.alphas.back(), 200);
}

TEST_F(ZoomBoxPortraitTest, PortraitSeventyIsAlwaysFainter) {
    mBox->portrait = 70;
    const Drawn drawn =
        Draw([&](Gfx** gfx, Mtx** mtx) { zoombox_draw_portrait(mBox, gfx, mtx, 0, 0, mFrames, 1.0f); });
    EXPECT_EQ(drawn.alphas.back(), 150);
}

TEST_F(ZoomBoxPortraitTest, WithoutPreparedFramesNothingIsCalled) {
    const Drawn drawn =
        Draw([&](Gfx** gfx, Mtx** mtx) { zoombox_draw_portrait(mBox, gfx, mtx, 0, 0, nullptr, 1.0f); });
    EXPECT_EQ(drawn.frameBinds, 0);
}

// While the frame turns to a new portrait, the new one is drawn at the rest of the
// fade and the previous one at the fade; afterwards the new one alone, whole.
TEST_F(ZoomBoxPortraitTest, ACrossFadeDrawsBothPortraitsSharingTheBrightness) {
    std::vector<uint8_t> frameModel(256, 0);
    mBox->frameModel = frameModel.data();
    mBox->flags |= kZbVisible | kZbTwoPortraits;
    mBox->state = kZbOpening;
    mBox->brightness = 255;
    mBox->flags |= kZbHighlight;
    mBox->fade = 0.25f;
    mBox->portraitImage.frames = mFrames;
    mBox->previousImage.frames = mFrames;
    Drawn both = Draw([&](Gfx** gfx, Mtx** mtx) { zoombox_draw(mBox, gfx, mtx); });
    mBox->flags &= ~kZbTwoPortraits;
    Drawn one = Draw([&](Gfx** gfx, Mtx** mtx) { zoombox_draw(mBox, gfx, mtx); });
    mBox->frameModel = nullptr;
    mBox->portraitImage.frames = nullptr;
    mBox->previousImage.frames = nullptr;
    ASSERT_GE(both.alphas.size(), 2u);
    EXPECT_EQ(both.alphas[both.alphas.size() - 2], 191) << "the new portrait, at three quarters";
    EXPECT_EQ(both.alphas.back(), 63) << "the previous one, at a quarter";
    ASSERT_FALSE(one.alphas.empty());
    EXPECT_EQ(one.alphas.back(), 255);
}

// A frame model the model check refuses is left out of every box, and the refusal is
// said once however many boxes open.
TEST(ZoomBoxFrame, ARefusedFrameModelIsLeftOutAndReportedOnce) {
    CacheAsset(2205, RefusedModelBytes(), true);
    LogCapture log;
    for (int32_t round = 0; round < 2; round++) {
        ZoomBox* box = zoombox_new(160, 12, ZOOMBOX_KIND_SILENT, false, nullptr);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->frameModel, nullptr);
        zoombox_free(box);
    }
    EXPECT_EQ(log.CountContaining(spdlog::level::warn, "Model asset 2205 is refused by the model check"), 1u)
        << log.Text();
    ClearCachedAssets();
}

} // namespace

}  // namespace zoom_box_test
} // namespace qztest
