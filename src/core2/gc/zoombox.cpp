// Zoom boxes: creation and release, the text and portrait they are given, their
// layout, and the requests and transitions their owners ask for.
#include "core2/gc/zoombox_internal.h"

#include "core1/heap.h"
#include "core1/screen.h"
#include "core2/anim/animctrl.h"
#include "core2/model/assetfetch.h"
#include "core2/dialog/binload.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

constexpr int32_t kFrameModel = 2205;
constexpr int32_t kFrameAnimation = 312;
constexpr int32_t kSlideDistance = 139;
constexpr int32_t kSpeechVolume = 18000;
constexpr float kDefaultAnimationSeconds = 0.4f;
// The flags that describe the text on screen. zoombox_reset and zoombox_show_complete clear them
// as one group, so that nothing of the old page survives into the next.
constexpr uint32_t kTextFlags = kZbLastChunk | kZbLine0Shown | kZbLine1Shown | kZbFirstLineUp | kZbTypingLine1;
constexpr uint8_t kCommandByte = 253;

int32_t ScreenWidth() {
    return screen_width();
}

// The box only borrows these pointers, so they are forgotten here and not freed.
void ClearLinePointers(ZoomBox* box) {
    std::fill(std::begin(box->lines), std::end(box->lines), nullptr);
}

void ClearBuffers(ZoomBox* box) {
    box->line0[0] = 0;
    box->line1[0] = 0;
}

// The cast matters where char is signed: byte 253 would read as -3 and never match. A lone 253 at
// the end of a line does not count as a style, and neither does 253 'j', which SetAnswer must
// leave as it is.
bool IsStyleLine(const char* line) {
    return static_cast<uint8_t>(line[0]) == kCommandByte && line[1] != 0 && line[1] != 'j';
}

// Shifts a line two bytes right, within its buffer, and starts it with 253 'h'.
void PrefixHighlight(char* line) {
    // Source and destination overlap, hence memmove. The last two bytes have no room: a full line
    // of 47 characters keeps its first 45, and the next statement puts the terminator back in the
    // last byte.
    std::memmove(line + 2, line, kZoomBoxLineBytes - 2);
    line[kZoomBoxLineBytes - 1] = 0;
    line[0] = static_cast<char>(kCommandByte);
    line[1] = 'h';
}

// Turning an answer on gives "YES" the prefix 253 'h'; turning it off changes the 'h' to 'l', and
// turning it on again changes only that letter. The prefix is therefore added at most once, and a
// line that never had one stays plain when turned off.
void SetAnswer(char* line, bool on) {
    const bool styled = IsStyleLine(line);
    if (on) {
        if (styled) {
            line[1] = 'h';
        } else if (!(static_cast<uint8_t>(line[0]) == kCommandByte && line[1] == 'j')) {
            PrefixHighlight(line);
        }
    } else if (styled) {
        line[1] = 'l';
    }
}

} // namespace

ZoomBox* zoombox_new(int32_t y, int32_t portrait, int32_t kind, bool mirrored, ZoomBoxNoticeFn notice) {
    // No constructor runs on this block, so the default initialisers of the portrait images do not
    // apply. Whatever is not assigned below starts as heap_calloc left it.
    auto* box = static_cast<ZoomBox*>(heap_calloc(sizeof(ZoomBox)));
    if (box == nullptr) {
        return nullptr;
    }
    box->notice = notice;
    box->state = kZbOffScreen;
    // Clamped before narrowing to a byte: 5 becomes 3 and -1 becomes 0.
    box->kind = static_cast<uint8_t>(std::clamp(kind, 0, ZOOMBOX_KIND_QUESTION));
    box->requests = kZbReqFinish;
    box->brightness = 255;
    box->y = static_cast<int16_t>(y);
    box->drawY = static_cast<int16_t>(y);
    // Both sides start 139 units outside their resting place, the same distance as kSlideDistance:
    // -102 against 37 on the left, and on a screen 320 wide 422 against 283 on the right.
    if (mirrored) {
        box->textX = 45;
        box->targetX = static_cast<int16_t>(ScreenWidth() - 37);
        box->x = static_cast<int16_t>(ScreenWidth() + 102);
    } else {
        box->textX = 71;
        box->targetX = 37;
        box->x = -102;
    }
    box->flags = (mirrored ? kZbMirrored : 0u) | kZbHighlight | kZbSounds;
    box->animationEnd = 0.999f;
    box->scale = 1.0f;
    box->fade = 1.0f;
    box->frameInterval = 1.0f / 30.0f;
    box->frameModel = asset_fetch_model(kFrameModel);
    zoombox_load_portrait(box, portrait);
    box->anim = anim_controller_new();
    // A box without a controller is still returned, which is why the other functions test anim
    // before using it.
    if (box->anim != nullptr) {
        anim_controller_reset(box->anim);
        anim_controller_anim_id_set(box->anim, kFrameAnimation);
        anim_controller_start(box->anim);
        anim_controller_duration_set(box->anim, kDefaultAnimationSeconds);
    }
    box->linePause = 5;
    box->scrollSpeed = 2;
    box->typingInterval = 1.0f / 15.0f;
    box->speechVolume = kSpeechVolume;
    // This call is given no portrait index, so it follows zoombox_load_portrait, the same order as
    // in zoombox_set_portrait.
    zoombox_load_sounds(box);
    return box;
}

// The block itself goes last, because the calls before it still read the box's members.
void zoombox_free(ZoomBox* box) {
    if (box == nullptr) {
        return;
    }
    zoombox_free_sounds(box);
    asset_release(box->frameModel);
    anim_controller_free(box->anim);
    zoombox_release_portrait(&box->portraitImage);
    zoombox_release_portrait(&box->previousImage);
    heap_free(box);
}

void zoombox_relocate(ZoomBox* box) {
    if (box != nullptr && box->anim != nullptr) {
        anim_controller_relocate(box->anim);
    }
}

// Passing the address of the parameter works because zoombox_set_lines copies the pointer out
// before it returns. The characters are not copied.
bool zoombox_set_text(ZoomBox* box, const char* text) {
    return text != nullptr && zoombox_set_lines(box, 1, &text);
}

// Refuses while an earlier text is still pending, so a caller that wants to replace it must call
// zoombox_clear_text or zoombox_reset first. Of 12 lines the first 8 are kept.
bool zoombox_set_lines(ZoomBox* box, int32_t count, const char** lines) {
    if ((box->requests & kZbReqText) || lines == nullptr || count <= 0) {
        return false;
    }
    const int32_t kept = std::min(count, kZoomBoxMaxLines);
    // All slots are emptied first, so those beyond the new count hold null and not a pointer from
    // the previous text.
    ClearLinePointers(box);
    std::copy(lines, lines + kept, box->lines);
    box->lineCount = static_cast<uint8_t>(kept);
    box->lineIndex = 0;
    box->requests |= kZbReqText;
    return true;
}

// Also withdraws the pending request, which lets zoombox_set_lines accept text again. The
// characters already in the line buffers stay.
void zoombox_clear_text(ZoomBox* box) {
    ClearLinePointers(box);
    box->requests &= ~kZbReqText;
    box->lineCount = 0;
}

bool zoombox_set_portrait(ZoomBox* box, int32_t portrait) {
    if (box == nullptr || portrait == box->portrait) {
        return false;
    }
    switch (box->state) {
    case kZbClosing:
    case kZbPageDone:
        // The image from an earlier switch is released before its slot is overwritten, or its
        // memory would be lost.
        zoombox_release_portrait(&box->previousImage);
        box->previousImage = box->portraitImage;
        // Ownership has moved to previousImage. Emptying this slot keeps the two from holding the
        // same sprite, which would otherwise be released twice.
        box->portraitImage = {};
        zoombox_free_sounds(box);
        zoombox_load_portrait(box, portrait);
        zoombox_load_sounds(box);
        box->flags |= kZbCrossFading | kZbTwoPortraits;
        // The previous portrait starts with the whole share and the new one with none.
        box->fade = 1.0f;
        box->mouthFrame = 0;
        return true;
    case kZbSlideOut:
    case kZbOffScreen:
        // In these two states the portrait is replaced outright, with no cross-fade, so neither
        // old image is kept.
        zoombox_release_portrait(&box->portraitImage);
        zoombox_release_portrait(&box->previousImage);
        zoombox_free_sounds(box);
        zoombox_load_portrait(box, portrait);
        zoombox_load_sounds(box);
        box->mouthFrame = 0;
        return true;
    default: return false;
    }
}

void zoombox_free_sprite(ZoomBox* box) {
    if (box != nullptr) {
        zoombox_release_portrait(&box->previousImage);
    }
}

void zoombox_set_motion(ZoomBox* box, float charactersPerSecond, int32_t linePause, int32_t scrollSpeed,
                        float animationSeconds, bool speedUp, bool rawInput) {
    if (box == nullptr) {
        return;
    }
    // A speed of zero or less keeps the current interval and avoids the division; 20 characters a
    // second gives 0.05 seconds.
    box->typingInterval = charactersPerSecond > 0.0f ? 1.0f / charactersPerSecond : box->typingInterval;
    // The limit of 127 is also the most that the signed 8-bit countdown can hold.
    box->linePause = static_cast<uint8_t>(std::clamp(linePause, 0, INT8_MAX));
    box->scrollSpeed = static_cast<uint8_t>(std::clamp(scrollSpeed, 0, UINT8_MAX));
    if (box->anim != nullptr) {
        anim_controller_duration_set(box->anim, animationSeconds);
    }
    box->flags = speedUp ? box->flags | kZbSpeedUp : box->flags & ~kZbSpeedUp;
    box->flags = rawInput ? box->flags | kZbRawInput : box->flags & ~kZbRawInput;
}

// For a mirrored box x counts from the right edge. With x 37, scale 1 and the normal font this
// gives the positions zoombox_new sets: text at 71 on the left, or at 45 when mirrored. The small
// font moves only the left box's text, to 77. The box itself is put back at the outer end of its
// slide, so calling this on a box already in place takes it away from there.
void zoombox_set_layout(ZoomBox* box, int32_t x, float scale, float animationEnd, bool smallFont) {
    if (box == nullptr) {
        return;
    }
    if (box->flags & kZbMirrored) {
        box->targetX = static_cast<int16_t>(ScreenWidth() - x);
        box->textX = static_cast<int16_t>(x + 8.0f * scale);
        box->x = static_cast<int16_t>(ScreenWidth() - x + kSlideDistance);
    } else {
        box->targetX = static_cast<int16_t>(x);
        box->textX = static_cast<int16_t>(x + (smallFont ? 40.0f : 34.0f) * scale);
        box->x = static_cast<int16_t>(x - kSlideDistance);
    }
    box->scale = scale;
    box->animationEnd = animationEnd;
    box->flags = smallFont ? box->flags | kZbSmallFont : box->flags & ~kZbSmallFont;
}

// A rate of zero or less leaves the interval as it was. AnimatePortrait uses the interval to step
// looping portraits.
void zoombox_set_frame_rate(ZoomBox* box, float framesPerSecond) {
    if (box != nullptr && framesPerSecond > 0.0f) {
        box->frameInterval = 1.0f / framesPerSecond;
    }
}

void zoombox_set_speech_volume(ZoomBox* box, int32_t volume) {
    if (box != nullptr) {
        // Without the clamp a volume such as 40000 would not fit 16 bits; it is stored as 32767.
        box->speechVolume = static_cast<int16_t>(std::clamp(volume, 0, INT16_MAX));
    }
}

void zoombox_set_y(ZoomBox* box, int32_t y) {
    if (box == nullptr) {
        return;
    }
    box->y = static_cast<int16_t>(y);
    box->drawY = static_cast<int16_t>(y);
    // At y 100 and scale 1 the text begins at 120, or at 117 for extended text. The lines are laid
    // out afterwards, once all three positions are new.
    box->textTop = static_cast<int16_t>(((box->flags & kZbExtended) ? 17.0f : 20.0f) * box->scale + y);
    zoombox_layout_lines(box);
}

// Changes only the goal: zoombox_draw then eases the brightness towards 255 or 128 over several
// draws.
void zoombox_set_highlight(ZoomBox* box, bool on) {
    box->flags = on ? box->flags | kZbHighlight : box->flags & ~kZbHighlight;
}

bool zoombox_is_highlighted(const ZoomBox* box) {
    return (box->flags & kZbHighlight) != 0;
}

void zoombox_set_sounds(ZoomBox* box, bool on) {
    box->flags = on ? box->flags | kZbSounds : box->flags & ~kZbSounds;
}

// Edits the line buffers in place, so the mark lasts only until new text is written into them.
// Lines not shown are skipped.
void zoombox_set_answer(ZoomBox* box, bool on) {
    if (box == nullptr) {
        return;
    }
    if (box->flags & kZbLine0Shown) {
        SetAnswer(box->line0, on);
    }
    if (box->flags & kZbLine1Shown) {
        SetAnswer(box->line1, on);
    }
}

// Requests are single bits: asking twice before an update is the same as asking once, and
// different requests can be pending together.
void zoombox_request_slide_in(ZoomBox* box) {
    box->requests |= kZbReqSlideIn;
}

void zoombox_request_show(ZoomBox* box) {
    box->requests |= kZbReqShow;
}

void zoombox_request_hide(ZoomBox* box) {
    box->requests |= kZbReqHide;
}

void zoombox_request_close(ZoomBox* box) {
    box->requests |= kZbReqClose;
}

void zoombox_cancel_show(ZoomBox* box) {
    box->requests &= ~kZbReqShow;
}

void zoombox_cancel_hide(ZoomBox* box) {
    box->requests &= ~kZbReqHide;
}

// Drops everything, including the finish request set at creation and a pending text's request;
// zoombox_close_now sets the finish request again.
void zoombox_clear_requests(ZoomBox* box) {
    box->requests = 0;
}

bool zoombox_reset(ZoomBox* box) {
    if (box == nullptr) {
        return false;
    }
    switch (box->state) {
    case kZbFinished:
    case kZbClosing:
    case kZbFinishing:
    case kZbSlideOut:
    case kZbOffScreen: return false;
    default: break;
    }
    ClearBuffers(box);
    box->flags &= ~(kTextFlags | kZbTalking);
    box->continued = false;
    // The range test relies on the enum order from kZbStartChunk to kZbScroll. A box that is
    // sliding in or opening keeps its state and only loses its text.
    if ((box->state >= kZbStartChunk && box->state <= kZbScroll) || box->state == kZbPageDone) {
        box->state = kZbPageDone;
        // Written directly, so the owner is not called, and zoombox_send_notice will hold back a
        // page-shown notice that comes next.
        box->lastNotice = ZOOMBOX_NOTICE_PAGE_SHOWN;
    }
    zoombox_clear_text(box);
    return true;
}

bool zoombox_begin_close(ZoomBox* box) {
    // kZbClosing alone is no reason to refuse: the box counts as hidden only once the hidden
    // notice has been sent.
    if (box == nullptr || box->state == kZbFinished || box->state == kZbFinishing || box->state == kZbSlideOut ||
        (box->state == kZbClosing && box->lastNotice == ZOOMBOX_NOTICE_HIDDEN)) {
        return false;
    }
    if (box->state == kZbSlideIn) {
        box->state = kZbClosing;
    } else {
        zoombox_begin_hide(box);
    }
    zoombox_clear_text(box);
    // A show request left pending could open the box again after the close.
    box->requests &= ~kZbReqShow;
    return true;
}

// Unlike zoombox_begin_close, this accepts a box that is already hidden, and it leaves the text
// alone. The close and finish requests are set before hiding starts, so they are already pending
// when it does.
bool zoombox_close_now(ZoomBox* box) {
    if (box == nullptr || box->state == kZbFinished || box->state == kZbFinishing || box->state == kZbSlideOut) {
        return false;
    }
    box->requests |= kZbReqClose | kZbReqFinish;
    zoombox_begin_hide(box);
    return true;
}

bool zoombox_is_finished(const ZoomBox* box) {
    return box != nullptr && box->state == kZbFinished;
}

int32_t zoombox_display_state(const ZoomBox* box) {
    // 0 stands for no box and is none of the notice values, which begin at 1.
    return box != nullptr ? box->lastNotice : 0;
}

// Needs a box whose page is done and whose text is pending, as after zoombox_reset followed by
// zoombox_set_lines; otherwise it does nothing.
void zoombox_show_complete(ZoomBox* box) {
    if (box == nullptr || box->state != kZbPageDone || !(box->requests & kZbReqText) || box->lineCount == 0) {
        return;
    }
    char* buffers[] = { box->line0, box->line1 };
    // There are two buffers, so of five lines the first two appear and zoombox_clear_text drops
    // the other three.
    const int32_t shown = std::min<int32_t>(box->lineCount, 2);
    for (int32_t k = 0; k < shown; k++) {
        // The chunk is cut to leave room for the terminator. Its continued mark is ignored, so
        // whatever follows the first chunk of a long line is not shown.
        const ZoomBoxChunk chunk = zoombox_chunk_of(box->lines[k], dialog_text_is_extended(
                                                                         reinterpret_cast<const uint8_t*>(box->lines[k])));
        std::memcpy(buffers[k], box->lines[k], chunk.length);
        buffers[k][chunk.length] = 0;
    }
    box->flags = (box->flags & ~(kTextFlags | kZbTalking | kZbScrolling)) | kZbLastChunk | kZbPageEnds |
                 kZbLine0Shown | (shown > 1 ? kZbLine1Shown | kZbTypingLine1 | kZbFirstLineUp : 0u);
    zoombox_layout_lines(box);
    // Must come after the copying, because it nulls the line pointers.
    zoombox_clear_text(box);
    box->state = kZbPageDone;
    box->lastNotice = ZOOMBOX_NOTICE_PAGE_SHOWN;
}
