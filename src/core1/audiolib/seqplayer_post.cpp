/*
 * Turns calls on a sequence player into events in that player's queue, so the posting functions
 * change none of its playback fields themselves. Each poster fills a zeroed event and hands it
 * over with no delay. Only seqplayer_get_channel_volume goes past the queue and reads the player's
 * channel array directly.
 */
#include "core1/audiolib/seqplayer.h"

#include <cstring>

namespace {

constexpr uint8_t kControllerStatus = 0xB0;
constexpr uint8_t kMetaStatus = 0xFF;
constexpr uint8_t kMetaTempo = 0x51;

void Post(SeqPlayer* player, const SeqPlayerEvent& event) {
    audio_evtq_post(&player->queue, &event.payload, 0);
}

SeqPlayerEvent Request(int16_t type) {
    SeqPlayerEvent event;
    // Clears the whole event, so the bytes a request leaves unset are queued as zero and not as
    // stack leftovers.
    std::memset(&event, 0, sizeof(event));
    event.type = type;
    return event;
}

void PostController(SeqPlayer* player, uint8_t channel, uint8_t controller, uint8_t value) {
    SeqPlayerEvent event = Request(SEQP_EVENT_MIDI);
    // The low four status bits hold the channel: 17 is sent as channel 1, status 0xB1.
    event.midi.status = kControllerStatus | (channel & 15);
    event.midi.data1 = controller;
    event.midi.data2 = value;
    Post(player, event);
}

void PostObject(SeqPlayer* player, int16_t type, void* object) {
    SeqPlayerEvent event = Request(type);
    event.target.object = object;
    Post(player, event);
}

} // namespace

static_assert(sizeof(SeqPlayerEvent) == AUDIO_EVENT_PAYLOAD_BYTES);

void seqplayer_post_channel_on(SeqPlayer* player, uint8_t channel) {
    // The channel travels as the controller's value under status channel 0, so here it is not cut
    // to four bits.
    PostController(player, 0, SEQP_CONTROLLER_CHANNEL_ON, channel);
}

void seqplayer_post_channel_off(SeqPlayer* player, uint8_t channel) {
    PostController(player, 0, SEQP_CONTROLLER_CHANNEL_OFF, channel);
}

void seqplayer_post_channel_volume(SeqPlayer* player, uint8_t channel, uint8_t value) {
    PostController(player, channel, SEQP_CONTROLLER_CHANNEL_VOLUME, value);
}

void seqplayer_post_tempo(SeqPlayer* player, int32_t tempo) {
    SeqPlayerEvent event = Request(SEQP_EVENT_META);
    event.midi.status = kMetaStatus;
    event.midi.data1 = kMetaTempo;
    // High byte first, 24 bits in all: 500000 (0x07A120) goes out as 07, A1, 20, and higher bits
    // are dropped.
    event.midi.tempo[0] = static_cast<uint8_t>(tempo >> 16);
    event.midi.tempo[1] = static_cast<uint8_t>(tempo >> 8);
    event.midi.tempo[2] = static_cast<uint8_t>(tempo);
    Post(player, event);
}

void seqplayer_post_volume(SeqPlayer* player, int16_t volume) {
    SeqPlayerEvent event = Request(SEQP_EVENT_VOLUME);
    event.volume.volume = volume;
    Post(player, event);
}

void seqplayer_post_sequence(SeqPlayer* player, CompactSeq* sequence) {
    PostObject(player, SEQP_EVENT_SEQUENCE, sequence);
}

void seqplayer_post_bank(SeqPlayer* player, SoundBank* bank) {
    PostObject(player, SEQP_EVENT_BANK, bank);
}

void seqplayer_post_play(SeqPlayer* player) {
    Post(player, Request(SEQP_EVENT_PLAY));
}

void seqplayer_post_stop(SeqPlayer* player) {
    Post(player, Request(SEQP_EVENT_STOP_REQUEST));
}

void seqplayer_post_float_params(SeqPlayer* player, float a, float b) {
    SeqPlayerEvent event = Request(SEQP_EVENT_FLOATS);
    event.floats.a = a;
    event.floats.b = b;
    Post(player, event);
}

uint8_t seqplayer_get_channel_volume(const SeqPlayer* player, uint8_t channel) {
    // A missing channel answers 0, the same as a silent one. A volume request still in the queue
    // does not show here.
    if (player->channels == nullptr || channel >= player->channelCount) {
        return 0;
    }
    return player->channels[channel].volume;
}
