// The events of the spline paths: what an actor passing an event node does (music,
// keyed sounds, map flags, fades, dialogs, jumps to other nodes; waits, animations,
// facing and direction modes, speeds and interpolation windows).
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/splinepath_internal.h"
#include "core2/state/gameloop.h"
#include "core2/gc/dialog.h"
#include "core2/map/mapspecificflags.h"
#include "core2/hud/plinketscore.h"
#include "core2/level/world_actors.h"
#include "core2/zv/splineops.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <spdlog/spdlog.h>

#include <cmath>

namespace {

using splinepath::Bits;
using splinepath::kNoAngle;
using splinepath::kTurnedMarkerKind;
using splinepath::kWalkToLast;
using splinepath::NodeId;
using splinepath::Turned;

using splinepath::FloatWord;
using splinepath::WordFloat;

constexpr const char* kSource = "glspline";
constexpr int32_t kAnimStartLine = 1349;
constexpr int32_t kSoundBehaviour = 23;
constexpr int32_t kFineMeasureActor = 291;
// For this actor, outside the special game modes, SegmentSpeed passes an explicit count of 500
// steps to the length measure.
constexpr int32_t kFineMeasureSteps = 500;
constexpr int32_t kWindowKeepsGoingActor = 102;

// stateWord bits of the path modes.
constexpr uint32_t kFaceYaw = 1u << 23;
constexpr uint32_t kFacePitch = 1u << 24;
constexpr uint32_t kDirectionA = 1u << 25;
constexpr uint32_t kDirectionB = 1u << 26;
constexpr uint32_t kFacePlayer = 1u << 27;
constexpr uint32_t kMusicWaitShift = 28;
// This mask serves two words: in nodeWord it asks a special event for a fade, in flagWord it is
// the bit that ordinary events copy from nodeWord bit 6.
constexpr uint32_t kFlagNodeBit = 0x2u;
// These two bits match actionWord bits 16 and 17 moved down by nine places, so OpenWindow can copy
// both with one shift.
constexpr uint32_t kOptionWindowAngles = 1u << 7;
constexpr uint32_t kOptionWindowSpeed = 1u << 8;

// Turned kinds face away from their direction of travel.
float KindYaw(const ActorRecord* actor, float yaw) {
    // Yaws read from nodes pass through here before they reach the actor. For the turned kind a
    // node yaw of 90 becomes 270 and one of 200 becomes 20.
    return marker_kind_get(actor->marker) == kTurnedMarkerKind ? Turned(yaw) : yaw;
}

float NodeYaw(const PathEvent& event) {
    return static_cast<float>(Bits(event.motionWord, 23, 9));
}

float NodePitch(const PathEvent& event) {
    return static_cast<float>(Bits(event.actionWord, 7, 9));
}

// The field counts quarter seconds in 11 bits: 10 means 2.5 seconds and the largest value, 2047,
// means 511.75.
float SegmentSeconds(const PathEvent& event) {
    return static_cast<float>(Bits(event.motionWord, 12, 11)) / 4.0f;
}

// The speed that crosses the segment after t in the event's segment time; a time of
// 0 sets no speed.
bool SegmentSpeed(const ActorRecord* actor, const SplinePath* path, float t, const PathEvent& event, float* speed) {
    const float seconds = SegmentSeconds(event);
    // The point count test also keeps the division below from a zero divisor, since a path of one
    // point has no segment.
    if (path == nullptr || seconds == 0.0f || path->pointCount < 2) {
        return false;
    }
    // Points are evenly spaced in t, so one segment spans 1 / (points - 1). With five points and t
    // 0.25 the measured stretch runs to 0.5.
    const float end = t + 1.0f / static_cast<float>(path->pointCount - 1);
    const bool fine = actor_id_of(actor) == kFineMeasureActor && !gameloop_mode_is_special();
    const float length = fine ? path_spline_length_steps(path, t, end, kFineMeasureSteps)
                              : path_spline_length(path, t, end);
    *speed = length / seconds;
    return true;
}

// Searches one table only, so a window's target has to lie in the table that was passed in. If an
// id occurs twice, the one with the lower t wins.
const PathEvent* FindNode(const PathEventTable* table, int32_t nodeId) {
    for (int32_t i = 0; i < table->count; i++) {
        if (NodeId(table->events[i]) == nodeId) {
            return &table->events[i];
        }
    }
    return nullptr;
}

// False means that no sound slot was free. SpecialEvent then ends early and skips its jump.
bool KeyedSound(int32_t sound, int32_t volume, float pitch, int32_t slot) {
    if (!sfx_sound_exists(sound)) {
        sfx_play_id_pitch_volume(sound, pitch, volume);
        return true;
    }
    const uint8_t fresh = sfx_slot_alloc();
    // Leaving here keeps the keyed entry as it was, so a sound already held under this key is not
    // released.
    if (fresh == 0) {
        return false;
    }
    sfx_slot_set_sound(fresh, sound);
    sfx_slot_set_pitch(fresh, pitch);
    sfx_slot_set_volume(fresh, volume);
    sfx_slot_play(fresh);
    // The new sound is started before the old one under the same key is released. The entry must
    // then hold the new slot, because the release event and splinepaths_free find the sound only
    // through it.
    int16_t& keyed = splinepath::KeyedSlot(slot);
    if (keyed != 0) {
        sfx_slot_release(static_cast<uint8_t>(keyed));
    }
    keyed = fresh;
    return true;
}

void StartAnimation(ActorRecord* actor, const PathEvent& event) {
    // The duration is stored in quarter units and kept as float bits in kindWordA, from where it
    // is read back for the controller below: a field of 6 gives 1.5.
    actor->kindWordA = FloatWord(static_cast<float>(Bits(event.paramWord, 11, 11)) / 4.0f);
    const auto animId = static_cast<int32_t>(Bits(event.paramWord, 22, 10));
    // The low 15 bits of drawWord take the animation id, which has 10 bits and so cannot spill
    // into the bits kept above.
    actor->drawWord = (actor->drawWord & ~0x7FFFu) | static_cast<uint32_t>(animId);
    // The controller is made on first use. If that fails, the id and duration are already stored
    // on the actor but nothing is started.
    if (actor->animator == nullptr) {
        actor->animator = anim_controller_new();
        if (actor->animator == nullptr) {
            return;
        }
    }
    anim_controller_anim_id_set(actor->animator, animId);
    anim_controller_duration_set(actor->animator, WordFloat(actor->kindWordA));
    anim_controller_mode_set(actor->animator, ANIM_MODE_ONCE);
    SPDLOG_TRACE("[{}:{}] animation {} on actor {}", kSource, kAnimStartLine, animId, actor_id_of(actor));
    anim_controller_start(actor->animator);
}

// Commands 2 and 3 clear or set only the yaw bit, 4 and 5 only the pitch bit, 6 and 7 both, and
// all six end facing the player. Command 1 sets all three bits, and 0 changes nothing.
void ApplyPathMode(ActorRecord* actor, uint32_t command) {
    uint32_t& state = actor->stateWord;
    switch (command) {
    case 1: state |= kFaceYaw | kFacePitch | kFacePlayer; break;
    case 2: state &= ~(kFaceYaw | kFacePlayer); break;
    case 3: state = (state & ~kFacePlayer) | kFaceYaw; break;
    case 4: state &= ~(kFacePitch | kFacePlayer); break;
    case 5: state = (state & ~kFacePlayer) | kFacePitch; break;
    case 6: state &= ~(kFaceYaw | kFacePitch | kFacePlayer); break;
    case 7: state = (state & ~kFacePlayer) | kFaceYaw | kFacePitch; break;
    default: break;
    }
}

void ApplyDirection(ActorRecord* actor, uint32_t command) {
    uint32_t& state = actor->stateWord;
    // Taking the size first makes the commands independent of the current direction: from a speed
    // of -30, command 2 gives 30 and command 3 gives -30 again.
    const float speed = std::fabs(actor->pathSpeed);
    switch (command) {
    case 2:
    case 3:
        state &= ~(kDirectionA | kDirectionB);
        actor->pathSpeed = command == 2 ? speed : -speed;
        actor_anim_mode_once(actor);
        break;
    case 4:
    case 5:
        state = (state & ~kDirectionB) | kDirectionA;
        actor->pathSpeed = command == 4 ? speed : -speed;
        actor_anim_mode_loop(actor);
        break;
    // Unlike commands 2 to 5, this one leaves the speed and the animation mode alone.
    case 6: state = (state & ~kDirectionA) | kDirectionB; break;
    default: break;
    }
}

// The interpolation window from this node to the target node.
void OpenWindow(ActorRecord* actor, const PathEvent& event, const PathEvent& target, const SplinePath* path) {
    // Both option bits are replaced, so a new window does not inherit the angle or speed option of
    // an earlier one.
    actor->optionWord = (actor->optionWord & ~(kOptionWindowAngles | kOptionWindowSpeed)) |
                        (Bits(event.actionWord, 16, 2) << 7);
    // The t range is kept as float bits. A window that starts at t 0 has a zero word here, which
    // is why the open test in splinepath_run_events looks at both words.
    actor->kindWordB = FloatWord(event.t);
    actor->kindWordC = FloatWord(target.t);
    if (event.actionWord & (1u << 16)) {
        const auto startYaw = static_cast<uint32_t>(KindYaw(actor, NodeYaw(event)));
        const auto endYaw = static_cast<uint32_t>(KindYaw(actor, NodeYaw(target)));
        // The start and end yaw share animWord at bits 19-27 and 10-18. The two pitches go into
        // linkWord, start in bits 0-8 and end in bits 9-17.
        actor->animWord = (actor->animWord & ~((0x1FFu << 19) | (0x1FFu << 10))) | ((startYaw & 0x1FFu) << 19) |
                          ((endYaw & 0x1FFu) << 10);
        actor->linkWord = (actor->linkWord & ~0x3FFFFu) | Bits(event.actionWord, 7, 9) |
                          (Bits(target.actionWord, 7, 9) << 9);
        // The actor snaps to the start angles, current and target alike, so the interpolation
        // begins from the node's own values.
        actor->yaw = actor->targetYaw = static_cast<float>(startYaw);
        actor->pitch = actor->targetPitch = NodePitch(event);
    }
    if (event.actionWord & (1u << 17)) {
        // The start speed is the actor's present one. OrdinaryEvent has by then applied this
        // event's direction and speed, so the order there matters.
        actor->kindWordD = FloatWord(actor->pathSpeed);
        float speed;
        // The end speed comes from the target's own segment time, measured over the segment that
        // follows the target.
        if (SegmentSpeed(actor, path, target.t, target, &speed)) {
            actor->kindWordE = FloatWord(speed);
        }
    }
}

// The command in actionWord bits 1-3 decides how the other bits are read. Value, volume, fade and
// dialog arguments overlap, so the three locals above the switch have meaning only for the
// commands that use them.
int32_t SpecialEvent(ActorRecord* actor, const PathEvent& event, int32_t stop) {
    const uint32_t value = Bits(event.actionWord, 16, 16);
    const auto volume = static_cast<int32_t>(Bits(event.actionWord, 4, 12) * 8);
    const auto slot = static_cast<int32_t>(Bits(event.nodeWord, 1, 7));
    switch (Bits(event.actionWord, 1, 3)) {
    case 1: music_channel_mask_set(0, value, 3); break;
    case 2:
        // The track number is stored under the key so that command 4 can stop it later. No track
        // already held there is stopped first.
        splinepath::KeyedSlot(slot) = static_cast<int16_t>(value);
        music_track_play(static_cast<int32_t>(value), volume);
        break;
    case 3:
        if (PortEnhancements_VanillaBehavior(kSoundBehaviour, 1, actor)) {
            // A fixed-point number with 23 fraction bits: 8388608 gives pitch 1.0 and 4194304
            // gives 0.5.
            const float pitch = static_cast<float>(Bits(event.paramWord, 8, 24)) / 8388608.0f;
            if (!KeyedSound(static_cast<int32_t>(value), volume, pitch, slot)) {
                return stop == 1 ? PATH_EVENT_STOP : PATH_EVENT_NONE;
            }
        }
        break;
    case 4:
        if (int16_t& keyed = splinepath::KeyedSlot(slot); keyed != 0) {
            music_track_stop(keyed);
            // Clearing the entry keeps splinepaths_free from stopping the same track a second
            // time.
            keyed = 0;
        }
        break;
    case 5:
        if (int16_t& keyed = splinepath::KeyedSlot(slot); keyed != 0) {
            sfx_slot_release(static_cast<uint8_t>(keyed));
            keyed = 0;
        }
        break;
    case 6: flags_map_set(static_cast<int32_t>(value), 1); break;
    case 7: {
        if (event.nodeWord & kFlagNodeBit) {
            // Bit 31 picks the fade mode, and the 15 bits below it give the duration in quarter
            // units.
            const uint32_t mode = (event.actionWord & 0x80000000u) ? 2u : 1u;
            actor->fadeWord = (actor->fadeWord & ~(ACTOR_FADE_MODE_MASK << ACTOR_FADE_MODE_SHIFT)) |
                              (mode << ACTOR_FADE_MODE_SHIFT);
            actor->fadeDuration = static_cast<float>(Bits(event.actionWord, 16, 15)) / 4.0f;
            actor->fadeElapsed = 0.0f;
        }
        if (event.motionWord & (1u << 21)) {
            dialog_start_path_event(static_cast<int32_t>(Bits(event.motionWord, 13, 8)),
                                    static_cast<int32_t>(Bits(event.nodeWord, 2, 6)),
                                    static_cast<int32_t>(Bits(event.actionWord, 8, 24)),
                                    static_cast<int32_t>(Bits(event.actionWord, 4, 4)), puzzlepiece_total());
        }
        // A field of 1 clears the stop flag and 2 sets it; 0 and 3 leave it. The result of this
        // event still uses the value read before it ran, so a change counts from the next event
        // on.
        if (const uint32_t stopWord = Bits(event.motionWord, 22, 2); stopWord == 1 || stopWord == 2) {
            splinepath::StopFlag() = static_cast<int32_t>(stopWord) - 1;
        }
        break;
    }
    default: break;
    }

    const auto jumpNode = static_cast<int32_t>(Bits(event.motionWord, 1, 12));
    if (jumpNode == 0) {
        return stop == 1 ? PATH_EVENT_STOP : PATH_EVENT_NONE;
    }
    int32_t path;
    float t;
    Vec3f position;
    float yaw;
    float pitch;
    if (!spline_node_event_find(jumpNode, splinepath::ActorPath(actor), &path, &t, &position, &yaw, &pitch)) {
        return PATH_EVENT_JUMP;
    }
    splinepath::ActorPathSet(actor, path);
    actor->pathProgress = t;
    actor->position = position;
    // Angles come back only from an ordinary node of path mode 7. For other nodes the actor keeps
    // its own yaw and pitch through the jump.
    if (yaw != kNoAngle) {
        actor->yaw = actor->targetYaw = KindYaw(actor, yaw);
    }
    if (pitch != kNoAngle) {
        actor->pitch = actor->targetPitch = pitch;
    }
    if (yaw != kNoAngle || pitch != kNoAngle) {
        cutscene_trigger_on_path_end(actor);
    }
    return PATH_EVENT_JUMP;
}

int32_t OrdinaryEvent(ActorRecord* actor, const PathEvent& event, const PathEventTable* table, int32_t stop) {
    if (event.paramWord & (1u << 8)) {
        if (event.nodeWord & (1u << 5)) {
            // The four-bit marker is shifted by 7 and wraps at 16: 1 is stored as 8, 8 as 15 and 9
            // as 0.
            const uint32_t marker = (Bits(event.motionWord, 1, 4) + 7) % 16;
            actor->flagWord = (actor->flagWord & ~(0xFu << kMusicWaitShift)) | (marker << kMusicWaitShift);
        } else {
            actor->pathWait = static_cast<float>(Bits(event.motionWord, 1, 11)) / 4.0f;
        }
    }
    if (event.paramWord & (1u << 10)) {
        StartAnimation(actor, event);
    }
    ApplyPathMode(actor, Bits(event.actionWord, 4, 3));
    ApplyDirection(actor, Bits(event.actionWord, 1, 3));
    // Class 0 means no change, so an event cannot set the turn class back to 0.
    if (const uint32_t turnClass = Bits(event.actionWord, 18, 2); turnClass != 0) {
        actor->stateWord = (actor->stateWord & ~(ACTOR_TURN_CLASS_MASK << ACTOR_TURN_CLASS_SHIFT)) |
                           (turnClass << ACTOR_TURN_CLASS_SHIFT);
    }
    // Written by each ordinary event, so a node without bit 6 clears what an earlier one set.
    actor->flagWord = (actor->flagWord & ~kFlagNodeBit) | ((event.nodeWord & (1u << 6)) ? kFlagNodeBit : 0u);
    const SplinePath* path = splinepath_get(splinepath::ActorPath(actor));
    // This runs after ApplyDirection and replaces the speed it set, sign included.
    if (event.paramWord & (1u << 9)) {
        float speed;
        if (SegmentSpeed(actor, path, actor->pathProgress, event, &speed)) {
            actor->pathSpeed = speed;
        }
    }
    if (const auto targetId = static_cast<int32_t>(Bits(event.actionWord, 20, 12)); targetId != 0) {
        if (const PathEvent* target = FindNode(table, targetId); target != nullptr) {
            OpenWindow(actor, event, *target, path);
        }
    }
    const int32_t result = stop == 1 ? PATH_EVENT_STOP : PATH_EVENT_NONE;
    // While the actor faces the player, the node's angles must not overwrite its targets.
    if (actor->stateWord & kFacePlayer) {
        return result;
    }
    if (actor->stateWord & kFaceYaw) {
        // Only the target is set here; the current yaw is left for the motion step to turn.
        actor->targetYaw = KindYaw(actor, NodeYaw(event));
    }
    if (actor->stateWord & kFacePitch) {
        actor->targetPitch = NodePitch(event);
    }
    return result;
}

// The start belongs to the window and the end does not: for 0.25 to 0.5, a progress of 0.5 is
// outside. A target at or before the event's own t gives an empty range, which closes at once.
bool OutsideWindow(const ActorRecord* actor) {
    const float start = WordFloat(actor->kindWordB);
    const float end = WordFloat(actor->kindWordC);
    return !(actor->pathProgress >= start && actor->pathProgress < end);
}

} // namespace

int32_t splinepath_node_event(ActorRecord* actor, const PathEvent* event, const PathEventTable* table) {
    // The flag is read before the event runs, because a special event may change it.
    const int32_t stop = splinepath::StopFlag();
    if (event->motionWord & 0x1u) {
        return SpecialEvent(actor, *event, stop);
    }
    return OrdinaryEvent(actor, *event, table, stop);
}

int32_t splinepath_run_events(ActorRecord* actor, int32_t path, int32_t from, int32_t to, int32_t step) {
    const PathEventTable* table = splinepath_events_get(path);
    if (table == nullptr) {
        return PATH_EVENT_NONE;
    }
    // In an empty table this gives -1, and the loop below does not run.
    if (from == kWalkToLast) {
        from = table->count - 1;
    }
    if (to == kWalkToLast) {
        to = table->count;
    }
    const bool backward = step < 0;
    int32_t result = PATH_EVENT_NONE;
    float stopT = 0.0f;
    // Only the sign of step counts. In a table of four events, a walk from the last one to -1 with
    // step -1 visits 3, 2, 1 and 0.
    for (int32_t i = from; i != to && i >= 0 && i < table->count; i += backward ? -1 : 1) {
        const PathEvent& event = table->events[i];
        if (((event.nodeWord & 0x1u) != 0) != backward) {
            continue;
        }
        // Noted before the event runs, so that it matches the flag value the event itself sees.
        if (splinepath::StopFlag() == 1) {
            stopT = event.t;
        }
        result = splinepath_node_event(actor, &event, table);
        // Checked after each event, since an event may open a window or move the actor out of one
        // by a jump.
        if ((actor->kindWordB != 0 || actor->kindWordC != 0) && OutsideWindow(actor)) {
            actor->kindWordB = actor->kindWordC = 0;
        }
        const bool windowOpen = actor->kindWordB != 0 || actor->kindWordC != 0;
        // This one actor passes stops while its window is open.
        if (result == PATH_EVENT_STOP && !(actor_id_of(actor) == kWindowKeepsGoingActor && windowOpen)) {
            break;
        }
    }
    if (splinepath::StopFlag() == 1 && result == PATH_EVENT_STOP) {
        // Placed a hair past the stop event, so that splinepath_event_index_at counts it as
        // passed: an event at 0.5 leaves the actor at 0.50001. The position is then taken from the
        // curve to agree with the new t.
        actor->pathProgress = stopT + 0.00001f;
        if (const SplinePath* spline = splinepath_get(splinepath::ActorPath(actor)); spline != nullptr) {
            path_spline_point_clamped(spline, actor->pathProgress, &actor->position);
        }
    }
    return result;
}

// The result is dropped, so a caller is not told when no slot was free.
void sfx_keyed_play_path(int32_t sound, int32_t volume, float pitch, int32_t slot) {
    KeyedSound(sound, volume, pitch, slot);
}
