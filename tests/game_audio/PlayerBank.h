#pragma once
// A sound bank assembled in memory for the players' tests: instruments of sounds over
// wave tables of AudioScene. The records live as long as the bank.
#include "core1/audiolib/soundbank.h"

#include <deque>
#include <vector>

namespace audiotest {

struct SoundRecipe {
    BankEnvelope envelope { 1000, 100000, 20000, 127, 127 };
    // Read by the sequence player as velocity and key ranges, key base and detune;
    // by the sound player as chain, delay, effect-mix and flag bytes, base key, detune.
    BankKeyMap keyMap { 0, 127, 0, 127, 60, 0 };
    const BankWaveTable* wave = nullptr;
    uint8_t pan = 64;
    uint8_t volume = 127;
};

class PlayerBank {
  public:
    PlayerBank() { mBank.instruments = nullptr; }
    PlayerBank(const PlayerBank&) = delete;
    PlayerBank& operator=(const PlayerBank&) = delete;

    // Adds an instrument (volume, pan and priority as given, bend range 200).
    SoundInstrument& Instrument(const std::vector<SoundRecipe>& sounds, uint8_t volume = 127, uint8_t pan = 64,
                                uint8_t priority = 5) {
        std::vector<BankSound*>& pointers = mSoundLists.emplace_back();
        for (const SoundRecipe& recipe : sounds) {
            const BankEnvelope* envelope = &mEnvelopes.emplace_back(recipe.envelope);
            const BankKeyMap* keyMap = &mKeyMaps.emplace_back(recipe.keyMap);
            pointers.push_back(
                &mSounds.emplace_back(BankSound { envelope, keyMap, recipe.wave, recipe.pan, recipe.volume, 0 }));
        }
        SoundInstrument& instrument = mInstruments.emplace_back();
        instrument.volume = volume;
        instrument.pan = pan;
        instrument.priority = priority;
        instrument.bendRange = 200;
        instrument.soundCount = static_cast<int16_t>(pointers.size());
        instrument.sounds = pointers.data();
        mInstrumentPointers.push_back(&instrument);
        return instrument;
    }

    // Adds an empty instrument slot.
    void EmptySlot() { mInstrumentPointers.push_back(nullptr); }

    SoundBank* Bank() {
        mBank.instrumentCount = static_cast<int16_t>(mInstrumentPointers.size());
        mBank.instruments = mInstrumentPointers.data();
        mBank.sampleRate = 22050;
        return &mBank;
    }

  private:
    std::deque<BankEnvelope> mEnvelopes;
    std::deque<BankKeyMap> mKeyMaps;
    std::deque<BankSound> mSounds;
    std::deque<std::vector<BankSound*>> mSoundLists;
    std::deque<SoundInstrument> mInstruments;
    std::vector<SoundInstrument*> mInstrumentPointers;
    SoundBank mBank {};
};

} // namespace audiotest
