// The eyelid channels, the blink sequences and the spaced timer slots.
#include "core2/zv/eyelids.h"

#include "core1/math_scalar.h"
#include "core2/state/frametime.h"
#include "core2/zv/appearance.h"

#include <cmath>

namespace {

constexpr int32_t kEndChannel = 4;
constexpr float kEyesCloseRate = 0.09f;
constexpr float kEyesOpenRate = 0.034f;
constexpr float kSlotSpacing = 0.25f;

// rate is the time in seconds of a full ramp between 0 and 1, so a smaller rate moves the eyelid
// faster. With rate 0.1 and a 0.02 s frame the value moves 0.2 per update.
struct Channel {
    float rate;
    uint8_t mode;
};

// wait counts from the moment the previous entry was due, not from the start of the sequence. An
// entry with kEndChannel closes the table and is not raised: its wait only tells repeat (not 0)
// from stop (0), so the 1.0 that ends kSequenceA adds no pause.
struct SequenceEntry {
    float wait;
    int32_t channel;
    float rate;
};

// The idle blink: the right eye shuts 0.034 s before the left; repeats.
constexpr SequenceEntry kSequenceA[] = {
    { 2.0f, 1, 0.1f },  { 0.034f, 0, 0.1f },  { 5.0f, 1, 0.06f },          { 0.034f, 0, 0.06f },
    { 0.2f, 1, 0.09f }, { 0.034f, 0, 0.09f }, { 1.0f, 1, 0.1f },           { 0.034f, 0, 0.1f },
    { 5.0f, 1, 0.1f },  { 0.034f, 0, 0.1f },  { 1.0f, kEndChannel, 0.0f },
};
// One blink, then stop.
constexpr SequenceEntry kSequenceB[] = {
    { 0.0f, 1, 0.1f },
    { 0.034f, 0, 0.1f },
    { 0.0f, kEndChannel, 0.0f },
};

struct Sequence {
    const SequenceEntry* table;
    float timeLeft;
    uint8_t index;
    bool running;
};

struct SpacedSlots {
    float slots[SPACED_SLOT_COUNT];
    float pending;
    bool enabled;
};

Channel sChannels[PLAYER_APPEARANCE_CHANNELS];
Sequence sSequence;
SpacedSlots sSpaced;

bool ChannelExists(int32_t channel) {
    return channel >= 0 && channel < PLAYER_APPEARANCE_CHANNELS;
}

float ChannelValue(int32_t channel) {
    switch (channel) {
        case 0:
            return player_eye_left_get();
        case 1:
            return player_eye_right_get();
        default:
            return 0.0f;
    }
}

void ChannelValueSet(int32_t channel, float value) {
    if (channel == 0) {
        player_eye_left_set(value);
    } else if (channel == 1) {
        player_eye_right_set(value);
    }
}

void ChannelSet(int32_t channel, float rate, uint8_t mode) {
    if (ChannelExists(channel)) {
        sChannels[channel] = { rate, mode };
    }
}

// A raised channel goes through RISE, HOLD, FALL and IDLE, one whole blink with no further call.
// HOLD lasts a single update. RISE_STAY goes to IDLE at the top instead, which leaves the eye shut
// until the channel is set again.
void ChannelStep(int32_t channel, float dt) {
    Channel& c = sChannels[channel];
    switch (c.mode) {
        case CHANNEL_RISE:
        case CHANNEL_RISE_STAY: {
            const float value = ChannelValue(channel) + dt / c.rate;
            if (value >= 1.0f) {
                ChannelValueSet(channel, 1.0f);
                c.mode = c.mode == CHANNEL_RISE ? CHANNEL_HOLD : CHANNEL_IDLE;
            } else {
                ChannelValueSet(channel, value);
            }
            break;
        }
        case CHANNEL_HOLD:
            c.mode = CHANNEL_FALL;
            break;
        case CHANNEL_FALL:
        case CHANNEL_FALL_B: {
            const float value = ChannelValue(channel) - dt / c.rate;
            if (value <= 0.0f) {
                ChannelValueSet(channel, 0.0f);
                c.mode = CHANNEL_IDLE;
            } else {
                ChannelValueSet(channel, value);
            }
            break;
        }
        default:
            break;
    }
}

void SequenceStart(const SequenceEntry* table) {
    sSequence = { table, table[0].wait, 0, true };
}

// A time is near when any slot lies later than t - 0.25, slots beyond t included. For t = 1.0 the
// limit is 0.75: a slot at 0.8 or 3.0 blocks it, one at 0.75 does not.
bool SlotNear(float t) {
    for (const float s : sSpaced.slots) {
        if (s > t - kSlotSpacing) {
            return true;
        }
    }
    return false;
}

// 0 marks a free slot. Returns false with nothing stored when all slots are taken.
bool SlotStore(float t) {
    for (float& s : sSpaced.slots) {
        if (s == 0.0f) {
            s = t;
            return true;
        }
    }
    return false;
}

} // namespace

void player_appearance_channels_reset(void) {
    for (Channel& c : sChannels) {
        c = { 1.0f, CHANNEL_IDLE };
    }
    player_eye_left_set(0.0f);
    player_eye_right_set(0.0f);
}

void player_appearance_channel_raise(int32_t channel, float rate) {
    ChannelSet(channel, rate, CHANNEL_RISE);
}

void player_appearance_channel_lower(int32_t channel, float rate) {
    ChannelSet(channel, rate, CHANNEL_FALL_B);
}

int32_t player_appearance_channel_mode(int32_t channel) {
    return ChannelExists(channel) ? sChannels[channel].mode : static_cast<int32_t>(CHANNEL_IDLE);
}

// A running sequence can still raise these channels, and such a raise ends in a fall, so the eyes
// stay shut only while no sequence entry fires.
void player_eyes_close(void) {
    ChannelSet(0, kEyesCloseRate, CHANNEL_RISE_STAY);
    ChannelSet(1, kEyesCloseRate, CHANNEL_RISE_STAY);
}

void player_eyes_open(void) {
    ChannelSet(0, kEyesOpenRate, CHANNEL_FALL_B);
    ChannelSet(1, kEyesOpenRate, CHANNEL_FALL_B);
}

void player_appearance_channels_update(void) {
    const float dt = frametime_delta();
    for (int32_t channel = 0; channel < PLAYER_APPEARANCE_CHANNELS; channel++) {
        ChannelStep(channel, dt);
    }
}

void player_sequence_clear(void) {
    sSequence = { nullptr, 0.0f, 0, false };
}

void player_sequence_start(void) {
    SequenceStart(kSequenceA);
}

void player_sequence_start_alt(void) {
    SequenceStart(kSequenceB);
}

void player_sequence_stop(void) {
    // The table, index and remaining wait are kept, but both start functions begin again at the
    // first entry.
    sSequence.running = false;
}

bool player_sequence_running(void) {
    return sSequence.running;
}

void player_sequence_update(void) {
    const float dt = frametime_delta();
    if (!sSequence.running || sSequence.table == nullptr || dt <= 0.0f) {
        return;
    }
    float step = dt;
    // Time left over from one entry is charged to the next, so a long frame can fire several.
    // kSequenceB with a 0.04 s frame: the first wait goes from 0 to -0.04 and raises channel 1,
    // the 0.04 left takes the 0.034 wait to -0.006 and raises channel 0, then the end entry stops
    // the sequence.
    while (step > 0.0f) {
        sSequence.timeLeft -= step;
        if (sSequence.timeLeft > 0.0f) {
            return;
        }
        step = std::fabs(sSequence.timeLeft);
        const SequenceEntry& entry = sSequence.table[sSequence.index];
        player_appearance_channel_raise(entry.channel, entry.rate);
        // Looking one entry ahead stays in bounds because both tables close with a kEndChannel
        // entry and the index never moves onto it.
        const SequenceEntry& next = sSequence.table[sSequence.index + 1];
        if (next.channel == kEndChannel) {
            if (next.wait == 0.0f) {
                sSequence.running = false;
                return;
            }
            sSequence.index = 0;
        } else {
            sSequence.index++;
        }
        sSequence.timeLeft = sSequence.table[sSequence.index].wait;
    }
}

void spaced_slots_enable(int32_t flag) {
    sSpaced.enabled = flag != 0;
    if (flag == 0) {
        sSpaced = {};
    }
}

bool spaced_slot_add(float t) {
    if (SlotNear(t) || !SlotStore(t)) {
        // Only one time can wait; a second refused time replaces it.
        sSpaced.pending = t;
        return false;
    }
    return true;
}

int32_t spaced_slots_count(void) {
    int32_t count = 0;
    for (const float s : sSpaced.slots) {
        count += s != 0.0f ? 1 : 0;
    }
    return count;
}

void spaced_slots_clear(void) {
    // enabled is cleared along with the times, so updates do nothing until spaced_slots_enable is
    // called again.
    sSpaced = {};
}

void spaced_slots_update(void) {
    if (!sSpaced.enabled) {
        return;
    }
    // Slots count down before the pending time is tried again, so one that has just become free
    // can take it. The pending time itself does not count down while it waits.
    for (float& s : sSpaced.slots) {
        timer_countdown_dt(&s);
    }
    const float pending = sSpaced.pending;
    if (pending == 0.0f) {
        return;
    }
    sSpaced.pending = 0.0f;
    if (SlotNear(pending) || !SlotStore(pending)) {
        sSpaced.pending = pending;
    }
}

float spaced_slot_get(int32_t i) {
    return i >= 0 && i < SPACED_SLOT_COUNT ? sSpaced.slots[i] : 0.0f;
}

float spaced_slot_pending_get(void) {
    return sSpaced.pending;
}
