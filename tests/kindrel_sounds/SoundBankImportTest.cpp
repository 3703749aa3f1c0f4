// Sound banks rebuilt from modding files written by hand: defaults, sharing, the side
// file, re-encoded samples and the refusals.
#include "AudioFiles.h"
#include "factories/qz64/SoundfontModdingImport.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace sound_bank_import_test {

namespace {

using Bytes = std::vector<uint8_t>;

// Lowest byte first: the value 0x0102 with count 2 is stored as 02 01. The count must not exceed
// 4, since shifting a 32-bit value by 32 or more is undefined.
void AppendLE(Bytes& bytes, uint32_t value, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// A side file: a book of the given coefficients, state words and sample bytes.
Bytes SideFile(const std::vector<int16_t>& book, const std::vector<int16_t>& state, const Bytes& sample) {
    // Three 32-bit words come first: 2 and 1 when there is a book (0 and 0 when there is none),
    // then the number of coefficients. The coefficients, the state words and the sample bytes each
    // follow their own 32-bit count, so a file with nothing in it is still 20 bytes long.
    Bytes file;
    AppendLE(file, book.empty() ? 0 : 2, 4);
    AppendLE(file, book.empty() ? 0 : 1, 4);
    AppendLE(file, static_cast<uint32_t>(book.size()), 4);
    for (int16_t value : book) {
        AppendLE(file, static_cast<uint16_t>(value), 2);
    }
    AppendLE(file, static_cast<uint32_t>(state.size()), 4);
    for (int16_t value : state) {
        AppendLE(file, static_cast<uint16_t>(value), 2);
    }
    AppendLE(file, static_cast<uint32_t>(sample.size()), 4);
    file.insert(file.end(), sample.begin(), sample.end());
    return file;
}

// The iterator pair keeps zero bytes, at which a conversion from a C string would stop.
void WriteBytes(const std::string& path, const Bytes& bytes) {
    qztest::WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

class SoundBankImport : public testing::Test {
  protected:
    // Sound names resolve against the folder passed here, ".", and the tests write their files by
    // relative path, so both meet in the current directory.
    std::shared_ptr<QZ64::SoundfontData> Import(const std::string& bank) {
        return QZ64::ImportSoundfontModding(Bytes(bank.begin(), bank.end()), ".");
    }
    // Gives the refusal's text, or "" when the import succeeds, so comparing with a message also
    // fails if the bank was wrongly accepted.
    std::string ImportError(const std::string& bank) {
        try {
            Import(bank);
        } catch (const std::exception& error) {
            return error.what();
        }
        return "";
    }
    // The reference points into data, so the caller has to keep the imported bank alive while
    // using it. EXPECT is used because a fatal ASSERT cannot stand in a function that returns a
    // value.
    const QZ64::SoundfontSound& OnlySound(const QZ64::SoundfontData& data) {
        EXPECT_EQ(data.sounds.size(), 1u);
        return data.sounds.begin()->second;
    }

    qztest::TempDir dir;
    // Collects messages for the whole test. A test that imports twice has to clear it before
    // looking for lines of the second import.
    qztest::LogCapture log;
};

TEST_F(SoundBankImport, EveryKeyHasADefault) {
    qztest::WriteFile("a.yaml", "{}");
    // An empty mapping names no sample, so the sound takes its data from the side file of the same
    // name.
    WriteBytes("a.bin", SideFile({}, {}, { 1, 2, 3 }));
    const auto data = Import("Instruments: [{Sounds: [a]}, {Present: false}]");
    EXPECT_EQ(data->revision, 0x4231);
    ASSERT_EQ(data->banks.size(), 1u);
    const QZ64::SoundfontBank& bank = data->bankRecords.at(data->banks[0]);
    EXPECT_EQ(bank.sampleRate, 22050u);
    EXPECT_EQ(bank.instruments.size(), 2u);
    // A slot marked as not present keeps its place in the list and holds key 0. Real records start
    // at key 1, so 0 is free to mean "none".
    EXPECT_EQ(bank.instruments[1], 0u);
    const QZ64::SoundfontInstrument& instrument = data->instruments.at(bank.instruments[0]);
    EXPECT_EQ(instrument.volume, 127);
    EXPECT_EQ(instrument.pan, 64);
    EXPECT_EQ(instrument.priority, 5);
    EXPECT_EQ(instrument.bendRange, 200);
    const QZ64::SoundfontSound& sound = OnlySound(*data);
    EXPECT_EQ(sound.samplePan, 64);
    EXPECT_EQ(sound.sampleVolume, 127);
    const QZ64::SoundfontKeyMap& keyMap = data->keyMaps.at(sound.keyMap);
    // Byte 4 is the key base. Its default of 60 is the value at which a sample plays at the bank's
    // own rate.
    EXPECT_EQ(std::vector<uint8_t>(keyMap.bytes, keyMap.bytes + 6), (std::vector<uint8_t> { 0, 0, 0, 0, 60, 0 }));
    EXPECT_EQ(data->envelopes.at(sound.envelope).decayTime, 0);
    const QZ64::SoundfontWaveTable& table = data->waveTables.at(sound.waveTable);
    EXPECT_EQ(table.loop, 0u);
    // The side file has no coefficients, yet the wave table still refers to a book record, one of
    // order 0.
    EXPECT_EQ(data->books.at(table.book).order, 0);
    // Three bytes stay three: no padding is added behind the last sample.
    EXPECT_EQ(data->tbl, (Bytes { 1, 2, 3 }));
    // Keys are handed out in turn: book, wave table, envelope, key map, sound,
    // instrument, bank.
    EXPECT_EQ(table.book, 1u);
    EXPECT_EQ(sound.waveTable, 2u);
    EXPECT_EQ(data->banks[0], 7u);
    EXPECT_TRUE(log.Has("info", "Soundfont: rebuilt 1 sounds from modding files -- 0 re-encoded, 1 verbatim"));

    // A file without an instrument list still yields a bank, just one with no instruments.
    EXPECT_TRUE(Import("SampleRate: 8000")->bankRecords.begin()->second.instruments.empty());
}

// ChainNext is 786 = 0x312: its low byte 0x12 fills byte 0 and its upper bits, 3, become the top
// two bits of byte 2, where 0xC0 + VolumeGroup 7 = 0xC7. Byte 3 joins KeyMaxFlags 48 and
// ReverbSend 10 into 0x3A, and Detune -5 is stored as 0xFB in two's complement.
TEST_F(SoundBankImport, KeyMapFieldsPackIntoTheirBytes) {
    qztest::WriteFile("a.yaml", "{ChainNext: 786, ChainDelayFrames: 5, VolumeGroup: 7, ReverbSend: 10, "
                                "KeyMaxFlags: 48, KeyBase: 64, Detune: -5, WaveFlags: 1, SamplePan: 3, "
                                "SampleVolume: 4, Flags: 2}");
    WriteBytes("a.bin", SideFile({}, {}, {}));
    const auto data = Import("Instruments: [{Sounds: [a]}]");
    const QZ64::SoundfontSound& sound = OnlySound(*data);
    const QZ64::SoundfontKeyMap& keyMap = data->keyMaps.at(sound.keyMap);
    EXPECT_EQ(std::vector<uint8_t>(keyMap.bytes, keyMap.bytes + 6),
              (std::vector<uint8_t> { 0x12, 0x05, 0xC7, 0x3A, 64, 0xFB }));
    // WaveFlags and Flags go to different records, the wave table and the sound, and their values
    // differ here so that a mix-up shows.
    EXPECT_EQ(data->waveTables.at(sound.waveTable).flags, 1);
    EXPECT_EQ(sound.flags, 2);
}

TEST_F(SoundBankImport, SoundsAreSharedByNameAndSamplesAlignToEightBytes) {
    std::filesystem::create_directories("sfx");
    qztest::WriteFile("sfx/a.yaml", "Loop: {Start: 0, End: 32, Count: -1}");
    // Nine bytes are deliberately not a multiple of eight, which makes the start of the next
    // sample show the alignment.
    WriteBytes("sfx/a.bin", SideFile({ 1, 2 }, std::vector<int16_t>(12, 5), Bytes(9, 0xAA)));
    // The same endless count as -1 above, spelled unsigned. Both spellings have to end up as
    // 0xFFFFFFFF.
    qztest::WriteFile("sfx/b.yaml", "Loop: {Start: 16, End: 32, Count: 4294967295}");
    std::vector<int16_t> state(16);
    // A negative last word shows that all 16 words are read and that their sign survives.
    state[15] = -9;
    WriteBytes("sfx/b.bin", SideFile({}, state, Bytes(18, 0xBB)));
    const auto data = Import("Instruments: [{Sounds: [sfx/a, '', sfx/b]}, {Sounds: [sfx/a, ./sfx/a]}]");
    EXPECT_EQ(data->sounds.size(), 3u); // "./sfx/a" is another text, read again
    const auto& instruments = data->bankRecords.begin()->second.instruments;
    const auto& first = data->instruments.at(instruments[0]).sounds;
    const auto& second = data->instruments.at(instruments[1]).sounds;
    // An empty name makes an empty slot with key 0, and no file is looked up for it.
    EXPECT_EQ(first[1], 0u);
    EXPECT_EQ(second[0], first[0]);
    EXPECT_NE(second[1], first[0]);
    const QZ64::SoundfontWaveTable& a = data->waveTables.at(data->sounds.at(first[0]).waveTable);
    const QZ64::SoundfontWaveTable& b = data->waveTables.at(data->sounds.at(first[2]).waveTable);
    EXPECT_EQ(a.base, 0u);
    EXPECT_EQ(a.length, 9);
    // The first sample ends at byte 9, and the next multiple of eight is 16. The length stays at
    // the true 9 bytes, without the padding.
    EXPECT_EQ(b.base, 16u);
    EXPECT_EQ(b.length, 18);
    EXPECT_EQ(data->loops.at(a.loop).state, std::vector<int16_t>(16, 0)); // 12 words are not a state
    EXPECT_EQ(data->loops.at(b.loop).state, state);
    EXPECT_EQ(data->loops.at(a.loop).count, 0xFFFFFFFFu);
    EXPECT_EQ(data->loops.at(b.loop).count, 0xFFFFFFFFu);
    EXPECT_EQ(data->books.at(a.book).coefficients, (std::vector<int16_t> { 1, 2 }));
}

TEST_F(SoundBankImport, SideFilesAreCheckedAgainstTheirLength) {
    QZ64::SoundfontAdpcmBook book;
    std::vector<int16_t> state;
    Bytes sample;
    const Bytes good = SideFile({ 7 }, { 1, 2 }, { 9, 8, 7 });
    ASSERT_TRUE(QZ64::ParseSampleSideFile(good, book, state, sample));
    EXPECT_EQ(book.coefficients, std::vector<int16_t> { 7 });
    // The parser hands back two state words as they are. Replacing a state that is not 16 words
    // long by zeros happens later, in the import.
    EXPECT_EQ(state, (std::vector<int16_t> { 1, 2 }));
    EXPECT_EQ(sample, (Bytes { 9, 8, 7 }));
    // The good file is 29 bytes long: 12 of header words, 2 of book, 4 + 4 of state and 4 + 3 of
    // sample. Cutting 1 to 28 bytes off the end ends it inside each of these parts in turn, and
    // the counts then promise more than is left.
    for (size_t cut = 1; cut < good.size(); ++cut) {
        EXPECT_FALSE(QZ64::ParseSampleSideFile(Bytes(good.begin(), good.end() - cut), book, state, sample)) << cut;
    }
    Bytes huge = SideFile({}, {}, {});
    // Bytes 8 to 11 are the coefficient count. At two bytes apiece the size no longer fits in 32
    // bits, so a length check that wraps around could let it pass.
    huge[8] = huge[9] = huge[10] = huge[11] = 0xFF; // four billion coefficients
    EXPECT_FALSE(QZ64::ParseSampleSideFile(huge, book, state, sample));
}

TEST_F(SoundBankImport, RatesAndSilence) {
    QZ64::SoundfontKeyMap keyMap;
    keyMap.bytes[4] = 72;
    // Twelve semitones above 60 double the rate: 22050 × 2 = 44100.
    EXPECT_EQ(QZ64::KeyMapSampleRate(22050, &keyMap), 44100);
    keyMap.bytes[4] = 60;
    EXPECT_EQ(QZ64::KeyMapSampleRate(22050, &keyMap), 22050);
    // Byte 5 is the detune in cents, read as signed: 0xFB is -5, and 22050 × 2^(-5/1200) rounds to
    // 21986.
    keyMap.bytes[5] = 0xFB;
    EXPECT_EQ(QZ64::KeyMapSampleRate(22050, &keyMap), 21986);
    EXPECT_EQ(QZ64::KeyMapSampleRate(32000, nullptr), 32000);

    std::vector<int16_t> samples(3000, 100);
    // The first and last samples loud enough to count, one of them negative, so that loudness has
    // to be judged by magnitude.
    samples[1000] = -600;
    samples[1999] = 513;
    double start = 0;
    double end = 0;
    QZ64::TrimSampleSilence(samples, 22050, start, end);
    // 44 samples are kept on either side of the sound. The cut starts at 1000 - 44 = 956 and stops
    // before 1999 + 44 + 1 = 2044, leaving 1088 samples.
    ASSERT_EQ(samples.size(), 2000u - 956 + 44);
    EXPECT_EQ(samples[44], -600);
    // The two results are the seconds removed from the front and from the back.
    EXPECT_DOUBLE_EQ(start, 956.0 / 22050);
    EXPECT_DOUBLE_EQ(end, (3000.0 - 2044) / 22050);
    // 512 still counts as quiet, where 513 above did not. A sample that is quiet throughout is
    // left whole instead of being trimmed to nothing.
    std::vector<int16_t> quiet(50, 512);
    QZ64::TrimSampleSilence(quiet, 22050, start, end);
    EXPECT_EQ(quiet.size(), 50u);
    // The variable still held the previous call's 956 / 22050, so a zero here proves that it is
    // written even when nothing is trimmed.
    EXPECT_EQ(start, 0.0);
}

TEST_F(SoundBankImport, AnAudioFileIsEncodedAndTheDecayFitted) {
    qztest::WriteFile("a.yaml", "{Sample: tone.wav, KeyBase: 72, Envelope: {AttackTime: 100000, AttackVolume: 127, "
                                "DecayTime: 9, DecayVolume: 0, ReleaseTime: 200000}}");
    // Key base 72 decodes at twice the bank's rate; the sample plays for its length
    // at the bank's rate, here half a second.
    ASSERT_TRUE(soundtest::WriteMonoWave("tone.wav", 88200, std::vector<float>(22050, 0.25f)));
    // 22050 frames at 88200 Hz become 11025 at the decoding rate of 44100, which last 500000 µs at
    // 22050. Taking off the attack of 100000 and the release of 200000 leaves a decay of 200000.
    const auto data = Import("Instruments: [{Sounds: [a]}]");
    const QZ64::SoundfontSound& sound = OnlySound(*data);
    EXPECT_EQ(data->envelopes.at(sound.envelope).decayTime, 200000);
    const QZ64::SoundfontWaveTable& table = data->waveTables.at(sound.waveTable);
    // A frame packs 16 samples into 9 bytes. 11025 / 16 is 689 with a remainder, so the + 1 counts
    // the part-filled frame: 690 × 9 = 6210 bytes.
    EXPECT_EQ(table.length, static_cast<int32_t>(11025 / 16 + 1) * 9);
    EXPECT_EQ(data->books.at(table.book).coefficients.size(), 16u);
    EXPECT_TRUE(log.Has("info", "Soundfont: a envelope fitted to the new sample -- DecayTime 9 -> 200000 (0.500s)"))
        << log.Text();
    EXPECT_TRUE(log.Contains("Soundfont: encoded a from tone.wav -- 11025 samples, ")) << log.Text();
    EXPECT_TRUE(log.Has("info", "Soundfont: rebuilt 1 sounds from modding files -- 1 re-encoded, 0 verbatim"));

    ASSERT_TRUE(soundtest::WriteMonoWave("tone.wav", 88200, std::vector<float>(8820, 0.25f))); // 0.2 s
    log.Clear();
    const auto shorter = Import("Instruments: [{Sounds: [a]}]");
    // 200000 µs of sound minus 300000 of attack and release would be negative, so the decay stops
    // at 0.
    EXPECT_EQ(shorter->envelopes.at(OnlySound(*shorter).envelope).decayTime, 0);
    EXPECT_TRUE(log.Has("warning", "Soundfont: a is shorter than its attack and release together; it will be clipped "
                                   "whatever the decay"))
        << log.Text();
}

// A sound's name and its sample's file name are the modder's: every line about them
// names forged ones escaped.
TEST_F(SoundBankImport, ForgedSoundAndSampleNamesAreLoggedEscaped) {
    // A raw line break in a name would start a log line of its own, here one dressed up as an
    // error.
    const std::string sound = "s\n[error] forged\x01";
    const std::string sample = "t\x1b[2J.wav";
    // YAML reads \e inside double quotes as the escape character, so this names the file written
    // below.
    qztest::WriteFile(sound + ".yaml", "{Sample: \"t\\e[2J.wav\", Envelope: {AttackTime: 100000, AttackVolume: 127, "
                                       "DecayTime: 9, DecayVolume: 0, ReleaseTime: 200000}}");
    // Silence before and after the sound, which the import trims; 0.2 s of sound, less
    // than its attack and release.
    std::vector<float> samples(22050, 0.0f);
    // 4410 samples at 22050 Hz are 200000 µs, and the margins kept by trimming add about 4000.
    // That stays below the 300000 of attack and release, so the warning is logged as well.
    std::fill(samples.begin() + 5000, samples.begin() + 5000 + 4410, 0.25f);
    ASSERT_TRUE(soundtest::WriteMonoWave(sample, 22050, samples));
    Import("Instruments: [{Sounds: [\"s\\n[error] forged\\x01\"]}]");
    // Doubled backslashes: the log has to show the escapes as visible characters.
    const std::string shown = "s\\n[error] forged\\x01";
    for (const std::string& line : { "Soundfont: " + shown + " trimmed ",
                                     "Soundfont: " + shown + " envelope fitted to the new sample",
                                     "Soundfont: encoded " + shown + " from t\\x1B[2J.wav -- ",
                                     "Soundfont: " + shown + " is shorter than its attack and release together" }) {
        EXPECT_TRUE(log.Contains(line)) << line << "\n" << log.Text();
    }
    EXPECT_EQ(log.UnsafeMessages(), std::vector<std::string> {}) << log.Text();
}

TEST_F(SoundBankImport, ASoundThatHoldsUntilStoppedKeepsItsDecay) {
    qztest::WriteFile("a.yaml", "{Sample: tone.wav, Loop: {Start: 0, End: 1000, Count: -1}, Envelope: {AttackTime: "
                                "1000, AttackVolume: 127, DecayTime: -1, DecayVolume: 127, ReleaseTime: 10000}}");
    // 1000 samples last 45351 µs. Fitting would turn the decay into 45351 - 11000 = 34351, but a
    // decay of -1 is exempt.
    ASSERT_TRUE(soundtest::WriteMonoWave("tone.wav", 22050, std::vector<float>(1000, 0.25f)));
    const auto data = Import("Instruments: [{Sounds: [a]}]");
    EXPECT_EQ(data->envelopes.at(OnlySound(*data).envelope).decayTime, -1);
    EXPECT_FALSE(log.Contains("envelope fitted")) << log.Text();
}

TEST_F(SoundBankImport, RefusesWhatItCannotRead) {
    // Finding the text at position 0 means "starts with". What follows is the parser's own wording
    // and is not compared.
    EXPECT_EQ(ImportError("Instruments: [").rfind("Soundfont: modding yaml is malformed: ", 0), 0u);
    EXPECT_EQ(ImportError("Instruments: [{Sounds: [gone]}]").rfind("Soundfont: cannot read gone.yaml: ", 0), 0u);
    qztest::WriteFile("a.yaml", "Sample: raw");
    EXPECT_EQ(ImportError("Instruments: [{Sounds: [a]}]"),
              "Soundfont: a.bin is missing or malformed: \"a.bin\" isn't there");
    // Eleven bytes end inside the third header word. The file can be read this time, so the
    // message carries no reason behind it.
    WriteBytes("a.bin", Bytes(11, 0));
    EXPECT_EQ(ImportError("Instruments: [{Sounds: [a]}]"), "Soundfont: a.bin is missing or malformed");
    // The keyword for the side file is matched by case: "RAW" is taken as the name of an audio
    // file.
    qztest::WriteFile("a.yaml", "Sample: RAW");
    EXPECT_EQ(ImportError("Instruments: [{Sounds: [a]}]"),
              "Soundfont: a names sample 'RAW', which is not next to it: \"RAW\" isn't there");
    qztest::WriteFile("a.yaml", "Sample: a.ogg");
    // The file has to exist, or the refusal would be that it is missing and not that its format is
    // unsupported.
    qztest::WriteFile("a.ogg", "OggS");
    EXPECT_EQ(ImportError("Instruments: [{Sounds: [a]}]"),
              "Soundfont: unsupported audio format (use .wav, .mp3 or .flac)");
    qztest::WriteFile("a.yaml", "Sample: a.wav");
    qztest::WriteFile("a.wav", "RIFF");
    EXPECT_EQ(ImportError("Instruments: [{Sounds: [a]}]"), "Soundfont: could not decode ./a.wav");
    EXPECT_EQ(ImportError("SampleRate: 0"), "Soundfont: SampleRate 0 is not above 0");
    // A readable side file again, so the refusals below can come only from the yaml.
    WriteBytes("a.bin", SideFile({}, {}, {}));
    // Loop may be left out altogether, but once it is given its Start has no default. Envelope
    // below treats AttackVolume the same way.
    qztest::WriteFile("a.yaml", "Loop: {End: 3, Count: 1}");
    EXPECT_NE(ImportError("Instruments: [{Sounds: [a]}]").find("'Start'"), std::string::npos);
    qztest::WriteFile("a.yaml", "Envelope: {AttackTime: 1}");
    EXPECT_NE(ImportError("Instruments: [{Sounds: [a]}]").find("'AttackVolume'"), std::string::npos);
}

TEST_F(SoundBankImport, FilesOutsideTheBanksFolderAreNotRead) {
    qztest::WriteFile("a.yaml", "Sample: raw");
    // The files outside are valid and readable, which leaves their location as the one reason to
    // refuse them.
    WriteBytes("a.bin", SideFile({}, {}, Bytes(9, 1)));
    std::filesystem::create_directory("bank");
    const auto importFrom = [](const std::string& text) {
        try {
            QZ64::ImportSoundfontModding(Bytes(text.begin(), text.end()), "bank");
        } catch (const std::exception& error) {
            return std::string(error.what());
        }
        // Text that matches no refusal, so an import that goes through fails the comparison
        // visibly.
        return std::string("(accepted)");
    };
    EXPECT_EQ(importFrom("Instruments: [{Sounds: [../a]}]"),
              "Soundfont: cannot read ../a.yaml: \"../a.yaml\" lies outside the modding folder");
    EXPECT_EQ(importFrom("Instruments: [{Sounds: [" + std::filesystem::absolute("a").string() + "]}]"),
              "Soundfont: cannot read " + std::filesystem::absolute("a.yaml").string() + ": \"" +
                  std::filesystem::absolute("a.yaml").string() + "\" lies outside the modding folder");

    // The link's own name lies inside the folder and only its target is outside, hence "leads" and
    // not "lies". The target is absolute because a relative one would be resolved from within
    // bank.
    std::filesystem::create_symlink(std::filesystem::absolute("a.yaml"), "bank/b.yaml");
    EXPECT_EQ(importFrom("Instruments: [{Sounds: [b]}]"),
              "Soundfont: cannot read b.yaml: \"b.yaml\" leads outside the modding folder");

    // Opening a pipe for reading normally waits for a writer, so the kind of file has to be
    // checked before it is opened, or this test would hang.
    ASSERT_EQ(mkfifo("bank/c.yaml", 0600), 0);
    EXPECT_EQ(importFrom("Instruments: [{Sounds: [c]}]"),
              "Soundfont: cannot read c.yaml: \"c.yaml\" isn't a regular file");

    // Samples pass through the same checks as sound files. This device would never reach an end if
    // it were read.
    qztest::WriteFile("bank/d.yaml", "Sample: /dev/zero");
    EXPECT_EQ(importFrom("Instruments: [{Sounds: [d]}]"),
              "Soundfont: d names sample '/dev/zero', which is not next to it: \"/dev/zero\" lies outside the "
              "modding folder");
    ASSERT_EQ(mkfifo("bank/e.wav", 0600), 0);
    qztest::WriteFile("bank/e.yaml", "Sample: e.wav");
    EXPECT_EQ(importFrom("Instruments: [{Sounds: [e]}]"),
              "Soundfont: e names sample 'e.wav', which is not next to it: \"e.wav\" isn't a regular file");
}

} // namespace

}  // namespace sound_bank_import_test
