// The bank builder over descriptors and sound payloads written here: the banks it
// lays out, the descriptors and sounds it refuses, and the bank loaded by name through
// the resource manager.
#include "Audio/AudioSoundFont.h"
#include "SoundFontBytes.h"
#include "archive/ResourceHeader.h"
#include "corran/resource/ResourceManager.h"
#include "corran/utils/DmaRegion.h"
#include "port/Engine.h"
#include "support/ContextFixture.h"
#include "support/GraphicsResources.h"
#include "support/LogCapture.h"
#include "support/ZipFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace sound_font_test {

namespace {

using namespace audiotest;

// Runs the builder without an archive: a test puts payloads in sounds under their paths, builds
// from a descriptor, then looks at the bank, at asked and at the log.
class SoundFontTest : public testing::Test {
  protected:
    // Neither call takes a bank, so what they clear lives outside the fixture. Left in place,
    // built banks and registered sample blocks would reach the next test.
    void TearDown() override {
        AudioSoundFont_FreeAll();
        dma_regions_clear();
    }

    SoundBankFile* Build(const std::vector<BankBytes>& banks) { return BuildFrom(DescriptorBytes(banks)); }
    // Takes raw bytes so that the refusal tests can pass descriptors that DescriptorBytes would
    // not write.
    SoundBankFile* BuildFrom(const Bytes& descriptor) {
        return AudioSoundFont_Build("assets/test_bank", descriptor, [this](const std::string& path) {
            // Recorded before the lookup, so a path that has no payload shows up in asked as well.
            asked.push_back(path);
            const auto found = sounds.find(path);
            // The span views the vector inside the map and copies nothing, so the entries of
            // sounds must stay unchanged while a build runs.
            return found != sounds.end() ? std::optional<std::span<const uint8_t>>(found->second) : std::nullopt;
        });
    }

    static InstrumentBytes Instrument(std::vector<std::string> paths) {
        InstrumentBytes instrument;
        instrument.sounds = std::move(paths);
        return instrument;
    }

    std::map<std::string, Bytes> sounds;
    std::vector<std::string> asked;
    qztest::LogCapture log;
};

// Values wrap past 255. The two runs used below, 1 to 27 and 100 to 108, share no value, so
// samples taken from the wrong sound would show.
Bytes Numbered(size_t count, uint8_t first) {
    Bytes bytes(count);
    for (size_t i = 0; i < count; i++) {
        bytes[i] = static_cast<uint8_t>(first + i);
    }
    return bytes;
}

TEST_F(SoundFontTest, BuildsTheBanksInstrumentsAndSoundsWithTheSamplesInOneAlignedBlock) {
    SoundBytes looped;
    looped.pan = 30;
    looped.volume = 90;
    looped.samples = Numbered(27, 1);
    // Three states, fewer than the sixteen the built loop holds, so the check further down also
    // covers the zeros that fill the rest.
    looped.loop = LoopBytes { 16, 40, 3, { 1, 2, 3 } };
    looped.book = std::vector<int16_t> { 5, -6, 7, 8 };
    // The last byte is read back as signed: 0xFB is 251, or -5 as the detune.
    looped.keyMap = std::vector<uint8_t> { 1, 2, 3, 4, 5, 0xFB };
    SoundBytes plain;
    plain.samples = Numbered(9, 100);
    plain.book.reset();
    sounds["s/a"] = SoundPayload(looped);
    sounds["s/b"] = SoundPayload(plain);

    // Covers three kinds of slot: a named sound, an empty name that gives a null slot, and a name
    // used twice.
    InstrumentBytes first = Instrument({ "s/a", "", "s/b", "s/a" });
    // Twelve different values, so a swapped pair cannot hide. The checks look at the first,
    // volume, and the last, vibratoDelay.
    first.parameters = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };
    first.bendRange = -300;
    BankBytes bank;
    bank.sampleRate = 16000;
    bank.flags = 7;
    bank.pad = 9;
    bank.instruments = { first, std::nullopt, Instrument({ "s/b" }) };
    // The second bank has no instruments. That is valid, so a count of zero in a complete bank
    // entry must not be taken for an error.
    SoundBankFile* file = Build({ bank, BankBytes {} });
    ASSERT_NE(file, nullptr) << log.Text();
    // Five slots name a sound across the two instruments, but each path is fetched once, in order
    // of first use, and the empty name is not looked up.
    EXPECT_EQ(asked, (std::vector<std::string> { "s/a", "s/b" }));

    EXPECT_EQ(file->magic, SOUND_BANK_MAGIC);
    ASSERT_EQ(file->bankCount, 2);
    const SoundBank* built = file->banks[0];
    EXPECT_EQ(built->instrumentCount, 3);
    EXPECT_EQ(built->flags, 7);
    EXPECT_EQ(built->pad, 9);
    EXPECT_EQ(built->sampleRate, 16000);
    EXPECT_EQ(built->percussion, nullptr);
    EXPECT_EQ(built->instruments[1], nullptr);
    EXPECT_EQ(file->banks[1]->instrumentCount, 0);

    const SoundInstrument* instrument = built->instruments[0];
    EXPECT_EQ(instrument->volume, 1);
    EXPECT_EQ(instrument->vibratoDelay, 12);
    EXPECT_EQ(instrument->bendRange, -300);
    ASSERT_EQ(instrument->soundCount, 4);
    EXPECT_EQ(instrument->sounds[1], nullptr);
    // One sound named twice is one record, in every instrument that names it.
    EXPECT_EQ(instrument->sounds[0], instrument->sounds[3]);
    EXPECT_EQ(built->instruments[2]->sounds[0], instrument->sounds[2]);

    const BankSound* a = instrument->sounds[0];
    EXPECT_EQ(a->pan, 30);
    EXPECT_EQ(a->volume, 90);
    EXPECT_EQ(a->envelope->decayTime, 100000);
    EXPECT_EQ(a->keyMap->detune, -5);
    ASSERT_NE(a->wavetable, nullptr);
    EXPECT_EQ(a->wavetable->length, 27u);
    EXPECT_EQ(Bytes(a->wavetable->base, a->wavetable->base + 27), looped.samples);
    ASSERT_NE(a->wavetable->loop, nullptr);
    EXPECT_EQ(a->wavetable->loop->count, 3);
    EXPECT_EQ(std::vector<int16_t>(a->wavetable->loop->state, a->wavetable->loop->state + 16),
              (std::vector<int16_t> { 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
    ASSERT_NE(a->wavetable->book, nullptr);
    EXPECT_EQ(std::vector<int16_t>(a->wavetable->book->entries, a->wavetable->book->entries + 4),
              (std::vector<int16_t> { 5, -6, 7, 8 }));

    // The second sound follows at the next 16-byte boundary; the block ends there and
    // is registered, so copies from it stop at its end.
    const BankSound* b = instrument->sounds[2];
    // The first sound has 27 bytes, rounded up to 32. Subtracting the two pointers is meaningful
    // only because both sounds lie in one block.
    EXPECT_EQ(b->wavetable->base - a->wavetable->base, 32);
    EXPECT_EQ(b->wavetable->book, nullptr);
    EXPECT_EQ(b->wavetable->loop, nullptr);
    EXPECT_EQ(Bytes(b->wavetable->base, b->wavetable->base + 9), plain.samples);
    // The nine bytes of the second sound are padded to 16, which makes the block 32 + 16 = 48
    // bytes long. A copy of 512 starting at offset 32 is therefore cut to 16.
    EXPECT_EQ(dma_region_clamp(b->wavetable->base, 512), 16u);
}

// Writes 64 states numbered 1 to 64. The builder has to read past the last 48 to reach the book
// and samples behind them, though it stores only 1 to 16.
TEST_F(SoundFontTest, OnlyTheFirstSixteenLoopStatesAreKept) {
    SoundBytes sound;
    sound.loop = LoopBytes { 0, 16, -1, std::vector<int16_t>(64, 0) };
    for (int16_t i = 0; i < 64; i++) {
        sound.loop->state[i] = static_cast<int16_t>(i + 1);
    }
    sounds["s"] = SoundPayload(sound);
    SoundBankFile* file = Build({ BankBytes { 22050, 0, 0, { Instrument({ "s" }) } } });
    ASSERT_NE(file, nullptr);
    const BankAdpcmLoop* loop = file->banks[0]->instruments[0]->sounds[0]->wavetable->loop;
    EXPECT_EQ(loop->state[0], 1);
    EXPECT_EQ(loop->state[15], 16);
}

// The accepted side of the limit; the SeventeenBanks case below is the refused side.
TEST_F(SoundFontTest, SixteenBanksAreAccepted) {
    EXPECT_NE(Build(std::vector<BankBytes>(16)), nullptr) << log.Text();
}

// Owns its bytes, because the cases are made when the tests are registered, before a fixture
// exists. The name becomes part of the test's name, so it must be unique and made of letters and
// digits.
struct DescriptorCase {
    const char* name;
    Bytes descriptor;
    const char* message;
};

class RefusedDescriptorTest : public SoundFontTest, public testing::WithParamInterface<DescriptorCase> {};

TEST_P(RefusedDescriptorTest, IsLoggedAndBuildsNoBank) {
    const DescriptorCase& c = GetParam();
    EXPECT_EQ(BuildFrom(c.descriptor), nullptr);
    EXPECT_TRUE(log.Has(spdlog::level::err, c.message)) << log.Text();
    // No descriptor in the list holds a complete sound name ahead of its error, so there is
    // nothing to ask for. A new case that does hold one needs this check thought over.
    EXPECT_TRUE(asked.empty());
}

// Writes a descriptor of one bank whose instrument count need not match rest: WithBank(3, ...) can
// be followed by a single byte. The chain ends in an lvalue, so bytes is copied out before the
// temporary goes away.
Bytes WithBank(uint32_t instruments, const Bytes& rest = {}) {
    return LittleEndian().U32(1).U32(22050).U8(0).U8(0).U32(instruments).Raw(rest).bytes;
}

// One present instrument up to its sound count, 1 + 12 + 2 + 4 = 19 bytes. The names are left to
// the caller, so the count can promise more than follows.
Bytes InstrumentHead(uint32_t sounds) {
    return LittleEndian().U8(1).Raw(Bytes(12, 0)).U16(200).U32(sounds).bytes;
}

// The messages show how far parsing got. With no bytes at all the bank count reads as 0, and a
// bank entry cut after its flags reports 0 instruments although a complete entry with 0 is
// accepted. NamePastTheEnd promises 50 characters and has one; InstrumentCutShort has 5 of 12
// parameter bytes. PresentBytesMissing has one presence byte for three slots and gets the message
// for the whole descriptor.
INSTANTIATE_TEST_SUITE_P(
    Descriptors, RefusedDescriptorTest,
    testing::Values(DescriptorCase { "NoBank", LittleEndian().U32(0).bytes,
                                     "[Audio] soundfont descriptor 'assets/test_bank' declares 0 banks" },
                    DescriptorCase { "SeventeenBanks", DescriptorBytes(std::vector<BankBytes>(17)),
                                     "[Audio] soundfont descriptor 'assets/test_bank' declares 17 banks" },
                    DescriptorCase { "Empty", {}, "[Audio] soundfont descriptor 'assets/test_bank' declares 0 banks" },
                    DescriptorCase { "TooManyInstruments", WithBank(4097),
                                     "[Audio] 'assets/test_bank' bank 0: 4097 instruments" },
                    DescriptorCase { "BankEntryCutShort", LittleEndian().U32(1).U32(22050).U8(0).bytes,
                                     "[Audio] 'assets/test_bank' bank 0: 0 instruments" },
                    DescriptorCase { "TooManySounds", WithBank(1, InstrumentHead(4097)),
                                     "[Audio] 'assets/test_bank' bank 0: instrument 0 is malformed" },
                    DescriptorCase { "NamePastTheEnd",
                                     WithBank(1, LittleEndian().Raw(InstrumentHead(1)).U32(50).Raw({ 'a' }).bytes),
                                     "[Audio] 'assets/test_bank' bank 0: instrument 0 is malformed" },
                    DescriptorCase { "InstrumentCutShort", WithBank(2, LittleEndian().U8(1).Raw(Bytes(5, 0)).bytes),
                                     "[Audio] 'assets/test_bank' bank 0: instrument 0 is malformed" },
                    DescriptorCase { "PresentBytesMissing", WithBank(3, LittleEndian().U8(0).bytes),
                                     "[Audio] soundfont descriptor 'assets/test_bank' ended early" }),
    [](const testing::TestParamInfo<DescriptorCase>& info) { return std::string(info.param.name); });

// Has no message of its own, since each refused payload is logged with the same text and its path.
struct SoundCase {
    const char* name;
    Bytes payload;
};

class RefusedSoundTest : public SoundFontTest, public testing::WithParamInterface<SoundCase> {};

// The bad sound stands before the good one, so the test also shows that the builder carries on
// after a refusal. Refused and missing sounds leave null slots, and the others keep their index.
TEST_P(RefusedSoundTest, CostsOnlyThatSound) {
    sounds["good"] = SoundPayload(SoundBytes {});
    sounds["bad"] = GetParam().payload;
    SoundBankFile* file = Build({ BankBytes { 22050, 0, 0, { Instrument({ "bad", "good", "missing" }) } } });
    ASSERT_NE(file, nullptr) << log.Text();
    const SoundInstrument* instrument = file->banks[0]->instruments[0];
    EXPECT_EQ(instrument->sounds[0], nullptr);
    EXPECT_NE(instrument->sounds[1], nullptr);
    EXPECT_EQ(instrument->sounds[2], nullptr);
    EXPECT_TRUE(log.Has(spdlog::level::err, "[Audio] sound resource 'bad' is missing or malformed")) << log.Text();
    EXPECT_TRUE(log.Has(spdlog::level::err, "[Audio] sound resource 'missing' is missing or malformed"));
}

SoundBytes WithLoopStates(size_t count) {
    SoundBytes sound;
    sound.loop = LoopBytes { 0, 16, -1, std::vector<int16_t>(count, 1) };
    return sound;
}

// Order and predictors stay at 2 and 1, so the entry count is the one thing that changes.
SoundBytes WithBookEntries(size_t count) {
    SoundBytes sound;
    sound.book = std::vector<int16_t>(count, 1);
    return sound;
}

SoundBytes DeclaringSamples(uint32_t count) {
    SoundBytes sound;
    sound.declaredSamples = count;
    return sound;
}

// Meant for keep below the payload's size; a larger value would make resize add zeros instead of
// cutting.
Bytes CutShort(Bytes payload, size_t keep) {
    payload.resize(keep);
    return payload;
}

// The first two payloads really contain all 65 states and 16385 entries, so it is the limit that
// refuses them and not a lack of data. After the sample count come 18 sample bytes and 4 user
// bytes, 22 in all, so 23 is the smallest count that runs out. Keeping 9 bytes leaves the four
// leading bytes, the attack and one byte of the decay. The empty payload is found by the lookup,
// unlike a missing one.
INSTANTIATE_TEST_SUITE_P(Sounds, RefusedSoundTest,
                         testing::Values(SoundCase { "SixtyFiveLoopStates", SoundPayload(WithLoopStates(65)) },
                                         SoundCase { "BookOf16385Entries", SoundPayload(WithBookEntries(16385)) },
                                         // The four bytes of the user value are all that follow the samples.
                                         SoundCase { "SamplesPastTheData", SoundPayload(DeclaringSamples(23)) },
                                         SoundCase { "CutInTheEnvelope", CutShort(SoundPayload(SoundBytes {}), 9) },
                                         SoundCase { "Empty", {} }),
                         [](const testing::TestParamInfo<SoundCase>& info) { return std::string(info.param.name); });

TEST_F(SoundFontTest, LimitsThemselvesAreAccepted) {
    sounds["a"] = SoundPayload(WithLoopStates(64));
    sounds["b"] = SoundPayload(WithBookEntries(16384));
    // The smallest payload SoundPayload can write, six bytes: pan, volume, flags and three zero
    // presence flags.
    SoundBytes bare;
    bare.hasWaveTable = false;
    bare.envelope.reset();
    bare.keyMap.reset();
    sounds["c"] = SoundPayload(bare);
    SoundBankFile* file = Build({ BankBytes { 22050, 0, 0, { Instrument({ "a", "b", "c" }) } } });
    ASSERT_NE(file, nullptr);
    const SoundInstrument* instrument = file->banks[0]->instruments[0];
    EXPECT_NE(instrument->sounds[0], nullptr);
    EXPECT_EQ(instrument->sounds[1]->wavetable->book->entryCount, 16384);
    // A sound without a wave table is a record with none.
    ASSERT_NE(instrument->sounds[2], nullptr);
    EXPECT_EQ(instrument->sounds[2]->wavetable, nullptr);
    EXPECT_EQ(instrument->sounds[2]->envelope, nullptr);
    // The error for a refused sound contains this word, so one check covers all three sounds.
    EXPECT_FALSE(log.Contains("malformed")) << log.Text();
}

// Through the resource manager: the descriptor and its sounds are archive entries.
class SoundFontArchiveTest : public qztest::ContextTest {
  protected:
    // Runs before the fixture's members and bases are destroyed, so the banks are freed while the
    // context still exists.
    void TearDown() override {
        AudioSoundFont_FreeAll();
        dma_regions_clear();
    }

    // The archive must be written before the resource manager opens it, and the factories
    // registered before the first load. A failed ASSERT leaves only this function; the calling
    // test goes on.
    void Open(const std::vector<qztest::ZipEntry>& entries) {
        qztest::WriteZip("game.v2k", entries);
        ASSERT_TRUE(mContext.Get()->InitResourceManager({ "game.v2k" }, {}, 100000, true));
        GameEngine::RegisterResourceFactories(mContext.Get()->GetResourceManager()->GetResourceLoader());
    }

    qztest::LogCapture log;
};

// A resource of type around payload.
std::string Resource(QZ64::ResourceType type, const Bytes& payload) {
    // Built from a pair of iterators, so zero bytes in the payload are kept and do not end the
    // string.
    return qztest::GraphicsHeader(static_cast<uint32_t>(type), 0) + std::string(payload.begin(), payload.end());
}

TEST_F(SoundFontArchiveTest, LoadsTheDescriptorAndItsSoundsByName) {
    InstrumentBytes instrument;
    // Must equal the name of the sound's archive entry below, since this text is what the sound is
    // looked up by.
    instrument.sounds = { "assets/sfx/one" };
    Open({ { "assets/sfx_bank",
             Resource(QZ64::ResourceType::SoundBank, DescriptorBytes({ BankBytes { 22050, 0, 0, { instrument } } })) },
           { "assets/sfx/one", Resource(QZ64::ResourceType::Sounds, SoundPayload(SoundBytes {})) } });
    SoundBankFile* file = port_alBnkfLoad("assets/sfx_bank");
    ASSERT_NE(file, nullptr) << log.Text();
    ASSERT_NE(file->banks[0]->instruments[0]->sounds[0], nullptr) << log.Text();
    // 18 is the size of the default samples in SoundBytes.
    EXPECT_EQ(file->banks[0]->instruments[0]->sounds[0]->wavetable->length, 18u);
}

TEST_F(SoundFontArchiveTest, AMissingDescriptorIsLogged) {
    // The archive opens and holds a sound, so the load fails for want of the descriptor and not
    // for want of an archive.
    Open({ { "assets/other", Resource(QZ64::ResourceType::Sounds, SoundPayload(SoundBytes {})) } });
    EXPECT_EQ(port_alBnkfLoad("assets/instrument_bank"), nullptr);
    EXPECT_TRUE(log.Has(spdlog::level::err, "[Audio] soundfont descriptor 'assets/instrument_bank' is missing"))
        << log.Text();
}

} // namespace

}  // namespace sound_font_test
