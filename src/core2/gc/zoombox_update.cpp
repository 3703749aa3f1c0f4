// The zoom box's per-frame state machine: sliding in and out, the frame model's
// opening and closing, and typing its lines chunk by chunk into the two line buffers,
// every copy bounded by the buffers.
#include "core2/gc/zoombox_internal.h"

#include "core1/joy.h"
#include "core1/sfxplayer.h"
#include "core2/anim/animctrl.h"
#include "core2/model/assetfetch.h"
#include "core2/dialog/binload.h"
#include "core2/sprite/frame_index.h"
#include "core2/state/frametime.h"
#include "core2/state/gameloop.h"
#include "core2/util/rand.h"

#include <algorithm>
#include <cstring>

namespace {

// Advances a zoom box one state per call, from sliding in through opening, typing, pausing and
// scrolling to closing, sliding out and finishing. zoombox_update gathers pad and timing input and
// zoombox_step hands it to the handler of the current state. Other code steers the box through
// bits in requests, which resting states test once their motion is done, and hears back through
// zoombox_send_notice. Text flows from lines through source, one chunk at a time, into line0 and
// line1. Handlers share the flags, so the order in which these are set and cleared matters.
constexpr int32_t kSlideTable[] = { 70, 35, 18, 9, 4, 2, 1 };
// Index of the last entry in kSlideTable; slideStep rests here while the box is in place and at 0
// once it is out.
constexpr uint8_t kSlideLastStep = 6;
// Must equal the sum of kSlideTable: 70 + 35 + 18 + 9 + 4 + 2 + 1 = 139. Otherwise the box would
// jump when SlideIn sets x to targetX.
constexpr int32_t kSlideDistance = 139;
constexpr uint8_t kCommandByte = 253;
constexpr int32_t kSoundSlideIn = 207;
constexpr int32_t kSoundSlideOut = 206;
constexpr int32_t kSoundOpen = 204;
constexpr int32_t kSoundClose = 205;
// Extra seconds taken off the typing timer at a pause character; the quick value applies while A
// speeds the text up.
constexpr float kPausePenalty = 0.1f;
constexpr float kQuickPausePenalty = 0.05f;
// The portrait that opens its mouth less often.
constexpr int32_t kQuietPortrait = 95;

// Extended text uses its own byte codes, so the ASCII punctuation test does not apply to it.
bool IsPauseCharacter(uint8_t c, bool extended) {
    if (extended) {
        return c == 1 || c == 52 || c == 64 || c == 66;
    }
    return c == '!' || c == ',' || c == '-' || c == '.' || c == '?';
}

float Spacing(const ZoomBox* box) {
    return (box->flags & kZbExtended) ? 15.0f : 12.0f;
}

bool SpeedUp(const ZoomBox* box) {
    return (box->flags & kZbSpeedUp) != 0;
}

// Copies the first count bytes of the source into a line buffer.
void CopyTyped(char* line, const char* source, size_t count) {
    // One byte is held back for the terminator, so a longer count is cut short.
    const size_t n = std::min(count, kZoomBoxLineBytes - 1);
    std::memcpy(line, source, n);
    line[n] = 0;
}

// The flag is set even without an animation controller. Opening and Closing then see the null
// controller and end the animation on their next step, so a box without one does not get stuck.
void StartAnimation(ZoomBox* box, int32_t direction) {
    box->flags |= kZbAnimating;
    if (box->anim != nullptr) {
        anim_controller_mode_set(box->anim, ANIM_MODE_ONCE);
        anim_controller_direction_set(box->anim, direction);
        anim_controller_start(box->anim);
    }
}

void EndAnimation(ZoomBox* box) {
    // previousImage is released only after a cross-fade, the case in which it was still needed
    // during the animation.
    if (box->flags & kZbCrossFading) {
        zoombox_release_portrait(&box->previousImage);
    }
    box->flags &= ~(kZbAnimating | kZbCrossFading | kZbTwoPortraits);
}

void PlayBoxSound(const ZoomBox* box, int32_t sound, float pitch, bool water) {
    if (!(box->flags & kZbSounds)) {
        return;
    }
    if (water) {
        sfx_play_id_pitch_volume(sound, pitch, box->speechVolume);
    } else {
        sfx_play_id_pitch_volume_no_water(sound, pitch, box->speechVolume);
    }
}

// Walks kSlideTable forwards, so the box starts fast and slows down. It then stays in this state
// at the last step until a show or close request arrives.
void SlideIn(ZoomBox* box) {
    if (box->slideStep == 0) {
        box->flags |= kZbVisible;
    }
    if (box->slideStep == 1) {
        PlayBoxSound(box, kSoundSlideIn, 1.0f, true);
    }
    const int32_t d = kSlideTable[box->slideStep];
    box->x = static_cast<int16_t>(box->x + ((box->flags & kZbMirrored) ? -d : d));
    if (box->slideStep < kSlideLastStep) {
        box->slideStep++;
        return;
    }
    // While the box waits here the last table step is added again on each call; setting x back
    // keeps it from creeping.
    box->x = box->targetX;
    zoombox_send_notice(box, ZOOMBOX_NOTICE_SLID_IN);
    if (box->requests & kZbReqShow) {
        zoombox_begin_show(box);
    } else if (box->requests & kZbReqClose) {
        box->requests &= ~kZbReqClose;
        box->state = kZbSlideOut;
    }
}

// Walks the same table backwards, from 1 up to 70, so the box speeds up as it leaves. It relies on
// SlideIn having left slideStep at the last index.
void SlideOut(ZoomBox* box) {
    if (box->slideStep == kSlideLastStep) {
        PlayBoxSound(box, kSoundSlideOut, 1.0f, true);
    }
    const int32_t d = kSlideTable[box->slideStep];
    box->x = static_cast<int16_t>(box->x + ((box->flags & kZbMirrored) ? d : -d));
    if (box->slideStep > 0) {
        box->slideStep--;
        return;
    }
    box->flags &= ~kZbVisible;
    zoombox_send_notice(box, ZOOMBOX_NOTICE_SLID_OUT);
    if (box->requests & kZbReqFinish) {
        box->state = kZbFinishing;
    } else if (box->requests & kZbReqSlideIn) {
        box->requests &= ~kZbReqSlideIn;
        box->state = kZbSlideIn;
    }
}

float Phase(const ZoomBox* box) {
    return box->anim != nullptr ? anim_controller_phase_get(box->anim) : 0.0f;
}

bool Crossed(const ZoomBox* box, float phase) {
    return box->anim != nullptr && anim_controller_crossed(box->anim, phase);
}

// Runs the opening animation, then waits in the same state with kZbAnimating clear until text or a
// hide is requested.
void Opening(ZoomBox* box) {
    if (box->flags & kZbAnimating) {
        if (box->anim != nullptr) {
            anim_controller_update(box->anim);
        }
        if (box->flags & kZbCrossFading) {
            // The fade falls from 1 to 0 as the phase nears animationEnd: phase 0.25 with an end
            // of 0.5 gives 0.5.
            box->fade = 1.0f - Phase(box) / box->animationEnd;
        }
        if (Crossed(box, 0.1f)) {
            PlayBoxSound(box, kSoundOpen, 1.1f, false);
        }
        if (box->anim == nullptr || Phase(box) >= box->animationEnd || anim_controller_stopped(box->anim)) {
            if (box->anim != nullptr) {
                // The phase may have run past the end within one update, so it is pinned there
                // before the controller is stopped.
                anim_controller_phase_set(box->anim, box->animationEnd);
                anim_controller_mode_set(box->anim, ANIM_MODE_STOPPED);
            }
            EndAnimation(box);
        }
    }
    if (box->flags & kZbAnimating) {
        return;
    }
    zoombox_send_notice(box, ZOOMBOX_NOTICE_SHOWN);
    if (box->requests & kZbReqText) {
        box->state = kZbStartChunk;
    } else if (box->requests & kZbReqHide) {
        zoombox_begin_hide(box);
    }
}

void Closing(ZoomBox* box) {
    if (box->flags & kZbAnimating) {
        if (box->anim != nullptr) {
            anim_controller_update(box->anim);
        }
        if (box->flags & kZbCrossFading) {
            // Without the subtraction used in Opening, a phase at animationEnd gives 1 and a phase
            // of 0 gives 0.
            box->fade = Phase(box) / box->animationEnd;
        }
        if (Crossed(box, 0.9f)) {
            PlayBoxSound(box, kSoundClose, 1.1f, true);
        }
        if (box->anim == nullptr || anim_controller_stopped(box->anim)) {
            EndAnimation(box);
        }
    }
    if (box->flags & kZbAnimating) {
        return;
    }
    zoombox_send_notice(box, ZOOMBOX_NOTICE_HIDDEN);
    if (box->requests & kZbReqClose) {
        box->requests &= ~kZbReqClose;
        box->state = kZbSlideOut;
    } else if (box->requests & kZbReqShow) {
        zoombox_begin_show(box);
    }
}

// Loads the next piece of text and resets the typing state. A line too wide for one row is handed
// out over several calls, with continued set until its last piece.
void StartChunk(ZoomBox* box) {
    if (!box->continued) {
        // An index past the end or a null line still leaves the later calls a string to read.
        const bool present = box->lineIndex < box->lineCount && box->lines[box->lineIndex] != nullptr;
        box->chunk = present ? box->lines[box->lineIndex] : "";
        const bool extended = dialog_text_is_extended(reinterpret_cast<const uint8_t*>(box->chunk));
        box->flags = extended ? box->flags | kZbExtended : box->flags & ~kZbExtended;
        box->textTop = static_cast<int16_t>((extended ? 17.0f : 20.0f) * box->scale + box->y);
    } else {
        // chunkLength stopped at the space where the line was broken, so the extra 1 steps over
        // it. The pointer still runs through the caller's text, which must stay alive until the
        // line is done.
        box->chunk += box->chunkLength + 1;
    }
    const ZoomBoxChunk chunk = zoombox_chunk_of(box->chunk, (box->flags & kZbExtended) != 0);
    box->chunkLength = static_cast<uint8_t>(chunk.length);
    box->continued = chunk.continued;
    std::memcpy(box->source, box->chunk, chunk.length);
    box->source[chunk.length] = 0;
    // The index moves on only when the whole line is used up, so the last-line test below also
    // waits for the final piece.
    if (!box->continued) {
        box->lineIndex++;
    }
    if (!box->continued && box->lineIndex >= box->lineCount) {
        box->flags |= kZbLastChunk | kZbPageEnds;
    } else {
        box->flags &= ~(kZbLastChunk | kZbPageEnds);
    }
    if (box->flags & kZbFirstLineUp) {
        box->flags = (box->flags | kZbTypingLine1 | kZbLine0Shown) & ~kZbLine1Shown;
    } else {
        box->flags &= ~kZbTypingLine1;
    }
    zoombox_plan_mouth(box);
    box->state = kZbTyping;
    // Typing extended text starts past its first two bytes.
    box->typed = (box->flags & kZbExtended) ? 2 : 0;
    box->typingTimer = 0.0f;
    box->flags |= kZbTalking;
    zoombox_layout_lines(box);
}

// Spends the elapsed time on characters, then copies everything typed so far into the active line.
// typed reaching chunkLength + 1 is the signal that the chunk is finished.
void Type(ZoomBox* box, const ZoomBoxInput& input) {
    const bool extended = (box->flags & kZbExtended) != 0;
    const bool quick = SpeedUp(box) && input.a > 0;
    float interval = box->typingInterval * (extended ? 1.5f : 1.0f);
    if (quick) {
        interval *= 0.5f;
    } else if (SpeedUp(box) && input.z > 0) {
        interval *= 2.0f;
    }
    box->typingTimer += input.seconds;
    // Several characters can appear in one call: with an interval of 0.03 and 0.07 on the timer,
    // two are typed and 0.01 carries over.
    while (box->typingTimer > interval && box->typed <= box->chunkLength) {
        box->typed++;
        // source[typed] is the character after the last one shown, so the extra wait falls just
        // before the punctuation appears.
        if (box->typed <= box->chunkLength &&
            IsPauseCharacter(static_cast<uint8_t>(box->source[box->typed]), extended)) {
            box->typingTimer -= quick ? kQuickPausePenalty : kPausePenalty;
        }
        box->typingTimer -= interval;
    }
    const size_t shown = std::min<size_t>(box->typed, box->chunkLength);
    if (box->flags & kZbTypingLine1) {
        CopyTyped(box->line1, box->source, shown);
        box->flags |= kZbLine1Shown;
    } else {
        CopyTyped(box->line0, box->source, shown);
        box->flags |= kZbFirstLineUp | kZbLine0Shown;
    }
    if (box->typed <= box->chunkLength) {
        return;
    }
    box->typed = box->chunkLength;
    box->flags &= ~kZbTalking;
    if (box->flags & (kZbLastChunk | kZbTypingLine1)) {
        box->countdown = static_cast<int8_t>(box->linePause);
        box->state = kZbPause;
    } else {
        box->state = kZbScroll;
    }
}

void Pause(ZoomBox* box, const ZoomBoxInput& input) {
    // The test is for zero or more, so a countdown of 2 holds the text for three calls and the
    // fourth moves on. Holding A on a box that allows speeding up ends the wait at once.
    if (!(SpeedUp(box) && input.a > 0) && box->countdown >= 0) {
        box->countdown--;
        return;
    }
    box->state = kZbScroll;
    // The step follows the retraces that passed, so scrolling keeps its pace on slow frames: speed
    // 4 over 2 retraces moves 4 units.
    box->scrollStep = static_cast<float>(box->scrollSpeed) * static_cast<float>(input.retraces) * 0.5f;
}

// Moves both lines up by one spacing, or skips the movement when there is still a free line or the
// page is over. Buttons only replace the step that Pause computed, so speed 4 over 2 retraces
// becomes 6 with A and 3 with Z.
void Scroll(ZoomBox* box, const ZoomBoxInput& input) {
    if (SpeedUp(box) && input.a > 0) {
        box->scrollStep = static_cast<float>(box->scrollSpeed + 2) * static_cast<float>(input.retraces) * 0.5f;
        box->flags &= ~kZbTalking;
    } else if (SpeedUp(box) && input.z > 0) {
        box->scrollStep = static_cast<float>(box->scrollSpeed - 1) * static_cast<float>(input.retraces) * 0.5f;
    }
    box->flags &= ~kZbScrolling;
    if (!(box->flags & (kZbLastChunk | kZbTypingLine1))) {
        if (!(box->flags & kZbTalking)) {
            box->state = kZbStartChunk;
        }
        return;
    }
    if (box->flags & kZbPageEnds) {
        zoombox_clear_text(box);
        box->state = kZbPageDone;
        return;
    }
    if (!(box->flags & kZbTalking)) {
        box->flags |= kZbScrolling;
        box->line0Y = static_cast<int16_t>(box->line0Y - box->scrollStep);
        box->line1Y = static_cast<int16_t>(box->line1Y - box->scrollStep);
    }
    if (box->line0Y <= box->textTop - Spacing(box)) {
        std::memcpy(box->line0, box->line1, kZoomBoxLineBytes);
        box->line1[0] = 0;
        box->line0Y = box->textTop;
        box->line1Y = static_cast<int16_t>(box->textTop + Spacing(box));
        box->flags = (box->flags | kZbLine0Shown) & ~kZbLine1Shown;
        box->state = kZbStartChunk;
    }
}

void PageDone(ZoomBox* box) {
    zoombox_send_notice(box, ZOOMBOX_NOTICE_PAGE_SHOWN);
    if (box->requests & kZbReqHide) {
        box->flags &= ~kZbFirstLineUp;
        zoombox_begin_hide(box);
    } else if (box->requests & kZbReqText) {
        // kZbPageEnds has to go, or Scroll would end the page again at once. kZbLastChunk stays
        // set, which lets Scroll roll up before the next chunk starts.
        box->flags &= ~kZbPageEnds;
        box->state = kZbScroll;
        // Forgetting the last notice lets the next page send the same page-shown notice again.
        box->lastNotice = 0;
    }
}

// Releases what the box holds and nulls the model and controller pointers. The notice comes last,
// so its receiver sees a box already in the finished state.
void Finish(ZoomBox* box) {
    zoombox_free_sounds(box);
    asset_release(box->frameModel);
    box->frameModel = nullptr;
    anim_controller_free(box->anim);
    box->anim = nullptr;
    zoombox_release_portrait(&box->portraitImage);
    zoombox_release_portrait(&box->previousImage);
    zoombox_clear_text(box);
    box->state = kZbFinished;
    zoombox_send_notice(box, ZOOMBOX_NOTICE_FINISHED);
}

} // namespace

ZoomBoxChunk zoombox_chunk_of(const char* text, bool extended) {
    const size_t length = strnlen(text, kZoomBoxLineBytes - 1);
    // Extended text is never wrapped, and a text with fewer bytes than the width cannot have too
    // many visible characters.
    if (extended || length < static_cast<size_t>(kZoomBoxWrapWidth)) {
        return { length, false };
    }
    // The last space with at most 24 visible characters before it; 253 and the byte
    // after it are not seen.
    int32_t visible = 0;
    size_t wrap = 0;
    bool wraps = false;
    for (size_t k = 0; k < length; k++) {
        const auto c = static_cast<uint8_t>(text[k]);
        if (c == kCommandByte) {
            // Together with the loop's own increment this skips the command byte and the one after
            // it, so a space in that second byte is not taken as a break.
            k++;
            continue;
        }
        if (c == ' ' && visible <= kZoomBoxWrapWidth) {
            wrap = k;
            wraps = true;
        }
        visible++;
    }
    // A line that fits, or one with no space early enough, stays whole. Otherwise a break at index
    // 23 gives length 23 and the next chunk starts at 24.
    if (visible <= kZoomBoxWrapWidth || !wraps) {
        return { length, false };
    }
    return { wrap, true };
}

// Resting states call this on each step, so a repeat of the last notice is dropped. lastNotice is
// stored before the callback runs, so a nested call with the same notice is dropped too.
void zoombox_send_notice(ZoomBox* box, int32_t notice) {
    if (box->lastNotice == notice) {
        return;
    }
    box->lastNotice = static_cast<uint8_t>(notice);
    if (box->notice != nullptr) {
        box->notice(box->portrait, notice);
    }
}

void zoombox_begin_show(ZoomBox* box) {
    box->state = kZbOpening;
    StartAnimation(box, 1);
    box->requests &= ~kZbReqShow;
    box->lastNotice = 0;
}

void zoombox_begin_hide(ZoomBox* box) {
    box->state = kZbClosing;
    StartAnimation(box, 0);
    box->flags &= ~(kZbTalking | kZbLastChunk | kZbLine0Shown | kZbLine1Shown | kZbFirstLineUp | kZbTypingLine1);
    box->line0[0] = 0;
    box->line1[0] = 0;
    zoombox_stop_sounds(box);
    box->requests &= ~kZbReqHide;
    box->lastNotice = 0;
}

void zoombox_layout_lines(ZoomBox* box) {
    const float spacing = Spacing(box);
    // A page's only line is centred over the two rows: with textTop 40, spacing 12 and scale 1 it
    // lands at 46.
    if ((box->flags & kZbLastChunk) && !(box->flags & kZbTypingLine1)) {
        box->line0Y = static_cast<int16_t>(box->textTop + spacing / 2.0f * box->scale);
    } else {
        box->line0Y = box->textTop;
        box->line1Y = static_cast<int16_t>(box->textTop + spacing);
    }
}

// Builds a random list of syllables for the chunk, then expands it into mouth frames, each opening
// followed by a closed 0. The guard keeps these draws out of the random sequence in the special
// game mode.
void zoombox_plan_mouth(ZoomBox* box) {
    ZoomBoxRandGuard guard;
    const float open = box->portrait == kQuietPortrait ? 0.4f : 0.8f;
    size_t entries = 0;
    // Each step after the first adds an entry about half the time, and the first 0 ends the list.
    // One place stays free for the closing 0.
    for (size_t step = 0; step <= box->chunkLength && entries < kZoomBoxSyllables - 1; step++) {
        if (step == 0) {
            box->syllables[entries++] = 1;
        } else if (rand_unit() < 0.5f) {
            const uint8_t syllable = rand_unit() < open ? 1 : 0;
            box->syllables[entries++] = syllable;
            if (syllable == 0) {
                break;
            }
        }
    }
    box->syllables[entries] = 0;
    box->syllableCount = static_cast<uint8_t>(entries + 1);
    const int32_t frames = box->frameCount;
    size_t length = 0;
    // Up to two entries are written per syllable, hence the + 2. With 10 frames, syllables 1, 1,
    // 1, 0, 0 become 1 or 2, 0, 2 or 3, 0, 4, 0, 0, 0.
    for (size_t k = 0; k < box->syllableCount && length + 2 <= kZoomBoxMouthSteps; k++) {
        if (box->syllables[k] == 1) {
            const bool next = k + 1 < box->syllableCount && box->syllables[k + 1] == 1;
            const bool afterNext = next && k + 2 < box->syllableCount && box->syllables[k + 2] == 1;
            int32_t target = frames - 6;
            if (afterNext) {
                target = rand_unit() < 0.3f ? 1 : 2;
            } else if (next) {
                target = rand_unit() < 0.5f ? 2 : (frames - 4) / 2;
            }
            box->mouth[length++] = static_cast<int8_t>(target);
        }
        box->mouth[length++] = 0;
    }
    box->mouthLength = static_cast<uint8_t>(length);
    box->mouthPosition = 0;
}

// Runs one handler per call, so a state set by a handler first acts on the next call.
void zoombox_step(ZoomBox* box, const ZoomBoxInput& input) {
    switch (box->state) {
    case kZbOffScreen:
        if (box->requests & kZbReqSlideIn) {
            box->requests &= ~kZbReqSlideIn;
            box->state = kZbSlideIn;
            // Starts the box one full slide away from its target, on the right when mirrored and
            // on the left otherwise.
            box->x = static_cast<int16_t>(box->targetX + ((box->flags & kZbMirrored) ? kSlideDistance : -kSlideDistance));
        }
        break;
    case kZbSlideIn: SlideIn(box); break;
    case kZbOpening: Opening(box); break;
    case kZbStartChunk: StartChunk(box); break;
    case kZbTyping: Type(box, input); break;
    case kZbPause: Pause(box, input); break;
    case kZbScroll: Scroll(box, input); break;
    case kZbPageDone: PageDone(box); break;
    case kZbClosing: Closing(box); break;
    case kZbSlideOut: SlideOut(box); break;
    case kZbFinishing: Finish(box); break;
    default: break;
    }
}

void zoombox_update(ZoomBox* box) {
    if (box == nullptr) {
        return;
    }
    const bool raw = (box->flags & kZbRawInput) != 0;
    int32_t face[6] = {};
    int32_t shoulders[3] = {};
    if (raw) {
        pad_face_buttons_get_raw(0, face);
        pad_shoulder_buttons_get_raw(0, shoulders);
    } else {
        pad_face_buttons_get(0, face);
        pad_shoulder_buttons_get(0, shoulders);
    }
    ZoomBoxInput input;
    input.a = face[0];
    input.b = face[1];
    input.z = shoulders[0];
    input.seconds = raw ? frame_time_seconds() : frametime_delta();
    // At least one retrace is counted, so a frame that reports none still scrolls.
    input.retraces = std::max(frametime_retraces(), 1);
    zoombox_step(box, input);
}

// The mode is remembered here so that the destructor restores only what was backed up, even if the
// mode changes in between.
ZoomBoxRandGuard::ZoomBoxRandGuard() : mSpecial(gameloop_mode_is_special()) {
    if (mSpecial) {
        rand_backup();
    }
}

ZoomBoxRandGuard::~ZoomBoxRandGuard() {
    if (mSpecial) {
        rand_restore();
    }
}
