#pragma once
// The zoom box record and the steps its update is made of, shared by the box's own
// sources and its tests.
#include "core2/gc/zoombox.h"

#include <cstddef>
#include <cstdint>

struct AnimController;
struct SpriteDrawState;

// Bytes of each text buffer; a line of this length or more is cut to one less.
constexpr size_t kZoomBoxLineBytes = 48;
constexpr size_t kZoomBoxSyllables = 32;
constexpr size_t kZoomBoxMouthSteps = 64;
constexpr int32_t kZoomBoxMaxLines = 8;
constexpr int32_t kZoomBoxSounds = 5;
// Visible characters a normal line's chunk holds before it wraps at a space.
constexpr int32_t kZoomBoxWrapWidth = 24;

enum ZoomBoxState : uint8_t {
    kZbFinished = 0,
    kZbStartChunk = 1,
    kZbTyping = 2,
    kZbPause = 3,
    kZbScroll = 4,
    kZbOpening = 5,
    kZbClosing = 6,
    kZbFinishing = 7,
    kZbSlideIn = 8,
    kZbSlideOut = 9,
    kZbPageDone = 10,
    kZbOffScreen = 11,
};

enum ZoomBoxRequest : uint8_t {
    kZbReqSlideIn = 0x01,
    kZbReqShow = 0x02,
    kZbReqText = 0x04,
    kZbReqHide = 0x08,
    kZbReqClose = 0x10,
    kZbReqFinish = 0x20,
};

enum ZoomBoxFlag : uint32_t {
    kZbLastChunk = 0x1,
    kZbLine0Shown = 0x2,
    kZbLine1Shown = 0x4,
    kZbVisible = 0x8,
    kZbFirstLineUp = 0x10,
    kZbTypingLine1 = 0x20,
    kZbPageEnds = 0x40,
    kZbMirrored = 0x80,
    kZbTalking = 0x100,
    kZbBlinking = 0x200,
    kZbBlinkClosing = 0x400,
    kZbExtended = 0x1000,
    kZbHighlight = 0x2000,
    kZbScrolling = 0x4000,
    kZbAnimating = 0x8000,
    kZbSmallFont = 0x10000,
    kZbCrossFading = 0x20000,
    kZbTwoPortraits = 0x40000,
    kZbSpeedUp = 0x80000,
    kZbSounds = 0x100000,
    kZbRawInput = 0x200000,
};

struct ZoomBoxPortraitImage {
    void* sprite = nullptr;
    SpriteDrawState* frames = nullptr;
    int8_t offsetX = 0;
    int8_t offsetY = 0;
};

struct ZoomBox {
    char line0[kZoomBoxLineBytes];
    char line1[kZoomBoxLineBytes];
    char source[kZoomBoxLineBytes];
    uint8_t syllables[kZoomBoxSyllables];
    int8_t mouth[kZoomBoxMouthSteps];
    void* frameModel;
    AnimController* anim;
    ZoomBoxPortraitImage portraitImage;
    ZoomBoxPortraitImage previousImage;
    uint8_t soundSlots[kZoomBoxSounds];
    float soundPitches[kZoomBoxSounds];
    int16_t soundVolumes[kZoomBoxSounds];
    int16_t speechVolume;
    ZoomBoxNoticeFn notice;
    uint8_t lastNotice;
    uint8_t state;
    uint8_t portrait;
    uint8_t lineCount;
    uint8_t lineIndex;
    uint8_t kind;
    uint8_t requests;
    uint8_t soundCount;
    const char* lines[kZoomBoxMaxLines];
    uint8_t chunkLength;
    bool continued;
    uint8_t typed;
    const char* chunk;
    int16_t y;
    int16_t textTop;
    int16_t brightness;
    int16_t textX;
    int16_t line0Y;
    int16_t line1Y;
    int16_t x;
    int16_t drawY;
    int16_t targetX;
    int8_t countdown;
    uint8_t linePause;
    float scrollStep;
    uint8_t scrollSpeed;
    uint8_t syllableCount;
    int8_t mouthFrame;
    uint8_t mouthPosition;
    uint8_t frameCount;
    uint8_t mouthLength;
    uint8_t slideStep;
    uint8_t lastSound;
    // While cross-fading, the previous portrait's share: 1 at the start, 0 at the end.
    float fade;
    float typingTimer;
    float typingInterval;
    float animationEnd;
    float scale;
    float frameTimer;
    float frameInterval;
    uint32_t flags;
};

// What one update reads: controller 0's A, B and Z held-frame counters, the frame's
// seconds and its display retraces.
struct ZoomBoxInput {
    int32_t a = 0;
    int32_t b = 0;
    int32_t z = 0;
    float seconds = 0.0f;
    int32_t retraces = 1;
};

// The chunk of text typed next: its length and whether the line goes on after it
// (past one space). Normal lines wrap at the last space that keeps at most 24
// visible characters before it; every chunk is cut to fit a line buffer.
struct ZoomBoxChunk {
    size_t length;
    bool continued;
};
ZoomBoxChunk zoombox_chunk_of(const char* text, bool extended);

// The update with its inputs given.
void zoombox_step(ZoomBox* box, const ZoomBoxInput& input);
// Plans the mouth movements of the current chunk into the bounded buffers.
void zoombox_plan_mouth(ZoomBox* box);
// Sends notice unless it was the last one sent.
void zoombox_send_notice(ZoomBox* box, int32_t notice);
void zoombox_begin_show(ZoomBox* box);
void zoombox_begin_hide(ZoomBox* box);
void zoombox_layout_lines(ZoomBox* box);
// Portrait and speech sounds of portrait index (clamped to the table).
void zoombox_load_portrait(ZoomBox* box, int32_t portrait);
void zoombox_release_portrait(ZoomBoxPortraitImage* image);
void zoombox_load_sounds(ZoomBox* box);
void zoombox_free_sounds(ZoomBox* box);
void zoombox_stop_sounds(ZoomBox* box);
void zoombox_play_syllable(ZoomBox* box, bool quick);

// Draws a portrait's current mouth frame over the box, offset by (offsetX, offsetY)
// screen units at the box's scale and at factor of the box's brightness as its alpha
// (portrait 70 always at 0.75); prepared frames the sprite lacks draw nothing. The
// camera's perspective projection is set again afterwards.
void zoombox_draw_portrait(ZoomBox* box, Gfx** gfx, Mtx** mtx, int32_t offsetX, int32_t offsetY,
                           const SpriteDrawState* frames, float factor);

// Keeps the game's random streams as they were across the boxes' draws in the special
// game modes, whose demos replay against them.
class ZoomBoxRandGuard {
  public:
    ZoomBoxRandGuard();
    ~ZoomBoxRandGuard();
    ZoomBoxRandGuard(const ZoomBoxRandGuard&) = delete;
    ZoomBoxRandGuard& operator=(const ZoomBoxRandGuard&) = delete;

  private:
    bool mSpecial;
};
