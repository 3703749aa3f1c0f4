// The readers that rebuild the game's byte images from the extractor's payloads:
// texts, animations, demo input, sounds and music.
#include "ReaderPayloads.h"
#include "ResourceFixture.h"

#include "corran/resource/File.h"
#include "corran/resource/type/Blob.h"
#include "port/Resource/MusicResource.h"

#include <cstring>
#include <random>

namespace byte_image_readers_test {

namespace {

using namespace qztest;
using spdlog::level::err;
using spdlog::level::warn;

// Reads entries straight through a loader with the port's readers.
class ReaderTest : public PortResourceTest {
  protected:
    void SetUp() override {
        PortResourceTest::SetUp();
        // The port's readers are registered on the test's own loader, so entries reach them
        // without an archive being mounted.
        GameEngine::RegisterResourceFactories(mLoader);
    }

    // Wraps the bytes in a file that is already filled and marked as loaded, then lets the loader
    // choose the reader by the entry's header. A refused entry comes back as null, and the log
    // names the path given here, "assets/x" unless a test passes its own.
    std::shared_ptr<Corran::IResource> Read(const std::string& entry, const std::string& path = "assets/x") {
        auto file = std::make_shared<Corran::File>();
        file->Buffer = std::make_shared<std::vector<char>>(entry.begin(), entry.end());
        file->IsLoaded = true;
        return mLoader->LoadResource(path, file);
    }

    // The image of a blob result; "<null>" when there is none.
    std::string Image(const std::string& entry) {
        // The cast also gives null for a resource that is no blob, so "<null>" stands for both a
        // refusal and a wrong kind.
        const auto blob = std::dynamic_pointer_cast<Corran::Blob>(Read(entry));
        return blob != nullptr ? std::string(blob->Data.begin(), blob->Data.end()) : "<null>";
    }

    std::shared_ptr<Corran::ResourceLoader> mLoader = std::make_shared<Corran::ResourceLoader>();
};

// The least a dialog's second list can hold: one line with command 0x04 and a lone NUL as text,
// which is 04 01 00 in the image.
const std::vector<TextLine> kFiller = { { 0x04, std::string(1, '\0') } };

// One language of a dialog: a single 0x80 line, the filler as the second list, no options. The NUL
// is appended as a string of length 1, because a literal "\0" would add nothing.
TextBlock DialogBlock(const std::string& bottom) {
    return { { { 0x80, bottom + std::string(1, '\0') } }, kFiller, {} };
}

TEST_F(ReaderTest, ASingleLanguageDialogGetsTheConsoleLayout) {
    const std::string entry = Entry("QZDL", TextPayload(TextKind::Dialog, { DialogBlock("HI") }));
    // Marker 1 and three 16-bit offsets make 7 bytes, so the only block starts at 7 and all three
    // offsets say so. In the block each list has a count byte, and each line has a command, a
    // length with the NUL included, and its text: 80 03 "HI" 00.
    EXPECT_EQ(Image(entry), Bytes({ 0x01, 0x07, 0x00, 0x07, 0x00, 0x07, 0x00, 0x01, 0x80, 0x03, 0x48, 0x49, 0x00, 0x01,
                                    0x04, 0x01, 0x00 }));
}

TEST_F(ReaderTest, ThreeLanguageTextsComeBackAsTheConsoleLayout) {
    const std::vector<TextBlock> dialog = { DialogBlock("HELLO"), DialogBlock("SALUT"), DialogBlock("HALLO") };
    const std::vector<TextBlock> quiz = {
        { { { 0x80, "Q1" } }, { { 0x81, "A" }, { 0x82, "B" }, { 0x83, "C" } }, {} },
        { { { 0x80, "Q2" }, { 0x80, "more" } }, { { 0x81, "A" }, { 0x82, "B" }, { 0x83, "C" } }, {} },
        { { { 0x80, "Q3" } }, {}, {} },
    };
    // The languages need not match: the second has one option where the first has two, and the
    // third has no lines at all.
    const std::vector<TextBlock> villain = {
        { { { 0x80, "Which?" } }, {}, { { 0x80, 0x8A, 0x02, "A" }, { 0x80, 0x8B, 0x02, "Bb" } } },
        { { { 0x80, "Quel?" } }, {}, { { 0x80, 0x8A, 0x02, "A" } } },
        { {}, {}, {} },
    };
    // The expected image is built by ConsoleTextImage from the same blocks, so the reader is held
    // against a second writer of the layout.
    EXPECT_EQ(Image(Entry("QZDL", TextPayload(TextKind::Dialog, dialog))), ConsoleTextImage(TextKind::Dialog, dialog));
    EXPECT_EQ(Image(Entry("QZQQ", TextPayload(TextKind::Quiz, quiz))), ConsoleTextImage(TextKind::Quiz, quiz));
    EXPECT_EQ(Image(Entry("QZJQ", TextPayload(TextKind::VillainQuestion, villain))),
              ConsoleTextImage(TextKind::VillainQuestion, villain));
    // Written out by hand, so that a mistake shared by the reader and ConsoleTextImage would still
    // be seen here.
    EXPECT_EQ(Image(Entry("QZQQ", TextPayload(TextKind::Quiz, quiz))).substr(0, 3), Bytes({ 3, 1, 2 }));
}

TEST_F(ReaderTest, TheOffsetTableRepeatsTheLastBlockUpToThreeLanguages) {
    // Each of these blocks is 9 bytes: a count, 80 02 "A" 00, another count and 04 01 00. The
    // second block therefore starts at 7 + 9 = 16.
    const std::string two = Image(Entry("QZDL", TextPayload(TextKind::Dialog, { DialogBlock("A"), DialogBlock("B") })));
    // Marker 3, then offsets 7, 7 + block size, and that again.
    EXPECT_EQ(two.substr(0, 7), Bytes({ 3, 7, 0, 16, 0, 16, 0 }));
    const std::string four =
        Image(Entry("QZDL", TextPayload(TextKind::Dialog,
                                        { DialogBlock("A"), DialogBlock("B"), DialogBlock("C"), DialogBlock("D") })));
    // A fourth language lengthens the table instead of being dropped: 1 + 4 * 2 = 9 bytes come
    // first, then a block every 9 bytes.
    EXPECT_EQ(four.substr(0, 9), Bytes({ 3, 9, 0, 18, 0, 27, 0, 36, 0 }));
}

TEST_F(ReaderTest, AVillainQuestionCarriesItsOptionPrefixes) {
    // The length is given because the text ends in a NUL, which a plain literal would lose.
    const std::vector<TextBlock> villain = { { {}, {}, { { 0x80, 0x8A, 0x02, std::string("A\0", 2) } } } };
    const std::string image = Image(Entry("QZJQ", TextPayload(TextKind::VillainQuestion, villain)));
    // Three bytes stand before the three offsets here, not one as in a dialog, so the block starts
    // at 3 + 6 = 9.
    EXPECT_EQ(image.substr(0, 9), Bytes({ 1, 3, 0, 9, 0, 9, 0, 9, 0 }));
    // The two prefix bytes count towards the length: 8A 02 "A" 00 makes 4. The empty question adds
    // no count of its own; a single count covers question lines and options together.
    EXPECT_EQ(image.substr(9), Bytes({ 1, 0x80, 0x04, 0x8A, 0x02, 0x41, 0x00 }));
}

TEST_F(ReaderTest, ATextWithoutLanguagesGivesNothing) {
    const std::string none = Bytes({ 0, 0, 0, 0 });
    // A language count of zero gives no resource at all, not an image with an empty offset table.
    for (const std::string& entry : { Entry("QZDL", none), Entry("QZQQ", none), Entry("QZJQ", none) }) {
        EXPECT_EQ(Read(entry), nullptr) << entry.substr(4, 4);
    }
}

TEST_F(ReaderTest, TextsTheConsoleLayoutCannotHoldAreRefused) {
    struct Case {
        const char* name;
        std::string entry;
    };
    // Lengths and counts are single bytes and offsets have 16 bits. 255 letters and the NUL make
    // 256; so do 254 letters and two prefix bytes. The quiz has 200 and 56 lines, each fine alone,
    // but they share one count and add up to 256. In the last case a block takes 1 + 2 + 250 + 1 +
    // 3 = 257 bytes, so 300 of them run far past offset 65535.
    const std::vector<Case> cases = {
        { "LongLine", Entry("QZDL", TextPayload(TextKind::Dialog, { DialogBlock(std::string(255, 'x')) })) },
        { "LongOption", Entry("QZJQ", TextPayload(TextKind::VillainQuestion,
                                                  { { {}, {}, { { 0x80, 1, 2, std::string(254, 'o') } } } })) },
        { "ManyLines", Entry("QZDL", TextPayload(TextKind::Dialog,
                                                 { { std::vector<TextLine>(256, { 0x80, "a" }), kFiller, {} } })) },
        { "ManyQuestionLines", Entry("QZQQ", TextPayload(TextKind::Quiz, { { std::vector<TextLine>(200, { 0x80, "a" }),
                                                                             std::vector<TextLine>(56, { 0x81, "b" }),
                                                                             {} } })) },
        { "PastTheOffsetRange",
          Entry("QZDL",
                TextPayload(TextKind::Dialog,
                            std::vector<TextBlock>(
                                300, { std::vector<TextLine>(1, { 0x80, std::string(250, 'x') }), kFiller, {} }))) },
    };
    for (const Case& c : cases) {
        // Cleared for each case, or the error of the case before would satisfy the check below.
        log.Clear();
        EXPECT_EQ(Read(c.entry), nullptr) << c.name;
        EXPECT_TRUE(log.HasPrefix(err, "Failed to load resource at path assets/x: ")) << c.name << "\n" << log.Text();
    }
    // The largest that fit.
    EXPECT_NE(Read(Entry("QZDL", TextPayload(TextKind::Dialog, { DialogBlock(std::string(254, 'x')) }))), nullptr);
}

TEST_F(ReaderTest, AnAnimationGetsItsPackedWords) {
    // Without elements only the 8-byte head is left: the two numbers as 16-bit words, then a count
    // of zero.
    EXPECT_EQ(Image(Entry("QZAN", AnimationPayload(3, 40, {}))), Bytes({ 3, 0, 40, 0, 0, 0, 0, 0 }));
    const std::string image =
        Image(Entry("QZAN", AnimationPayload(-1, 9, { { 3, 7, { { 1, 0, 5, -2 }, { 0, 3, 0x3FFF, 300 } } } })));
    // An element's first word has the transform in the top four bits and the bone in the lower
    // twelve: 0x7003. A key's first word has flag A in bit 0, flag B in bit 1 and the frame above
    // them: 5 << 2 | 1 is 0x15, and 0x3FFF << 2 | 2 is 0xFFFE. Flag B is given as 3, and only its
    // low bit may enter, or it would spill into the frame.
    EXPECT_EQ(image, Bytes({ 0xFF, 0xFF, 9, 0, 1, 0, 0, 0,
                             // Bone 3, transform 7; two keyframes.
                             0x03, 0x70, 0, 0, 2, 0, 0, 0,
                             // Flag A, frame 5: 0x0015; value -2.
                             0x15, 0x00, 0xFE, 0xFF,
                             // Flag B only (its low bit), frame 0x3FFF; value 300.
                             0xFE, 0xFF, 0x2C, 0x01 }));
}

// Key counts keep their 32 bits: 40000 keys are counted as such, and the next element
// starts right after them.
TEST_F(ReaderTest, AnElementOfMoreThan32767KeysKeepsItsCount) {
    // More than a signed 16-bit number holds: read that way, 40000 would turn into -25536.
    std::vector<Keyframe> keys(40000, { 0, 0, 1, 2 });
    const std::string image =
        Image(Entry("QZAN", AnimationPayload(0, 9, { { 1, 2, keys }, { 3, 4, { { 0, 0, 5, 6 } } } })));
    ASSERT_EQ(image.size(), 8u + 8 + 4 * 40000 + 8 + 4);
    uint32_t count = 0;
    // The count is at byte 4 of the element, which follows the 8-byte head. Copying it out avoids
    // reading a number through a char pointer that may not be aligned for it.
    std::memcpy(&count, image.data() + 8 + 4, 4);
    EXPECT_EQ(count, 40000u);
    const size_t next = 8 + 8 + 4 * 40000;
    // Bone 3 and transform 4 make 0x4003. Finding them at this place shows that all 40000 keys of
    // 4 bytes were written before them.
    EXPECT_EQ(image.substr(next, 8), Bytes({ 0x03, 0x40, 0, 0, 1, 0, 0, 0 }));
}

TEST_F(ReaderTest, ABoneIndexKeepsItsTwelveBits) {
    // Bit 12 of 0x1FFF must be cut off. Left in, it would run into the transform's bits and turn 2
    // into 3, giving 0x3FFF instead of 0x2FFF.
    const std::string image = Image(Entry("QZAN", AnimationPayload(0, 1, { { 0x1FFF, 0x2, {} } })));
    EXPECT_EQ(image.substr(8, 2), Bytes({ 0xFF, 0x2F }));
}

TEST_F(ReaderTest, DemoInputGetsItsRecordsBehindTheirByteCount) {
    EXPECT_EQ(Image(Entry("QZDI", DemoPayload({}))), Bytes({ 0, 0, 0, 0 }));
    // Two records of 6 bytes give the 12 in front: bytes, not records. In the first, -5 becomes
    // 0xFB and 0x8001 is stored low byte first as 01 80.
    const std::string image = Image(Entry("QZDI", DemoPayload({ { -5, 80, 0x8001, 3, 1 }, { 0, 0, 0, 255, 0 } })));
    EXPECT_EQ(image, Bytes({ 12, 0, 0, 0, 0xFB, 80, 0x01, 0x80, 3, 1, 0, 0, 0, 0, 255, 0 }));
}

TEST_F(ReaderTest, SoundsPassTheirPayloadUnchanged) {
    EXPECT_EQ(Image(Entry("QZSN", "")), "") << "a header alone is an empty sound, not none";
    EXPECT_EQ(Image(Entry("QZSN", "\x01\x02\x03")), "\x01\x02\x03");
    // The payload has a NUL in the middle, so its length of 9 is passed along; without it both
    // sides would end at "bank" and the test would prove little.
    EXPECT_EQ(Image(Entry("QZSB", std::string("bank\0data", 9))), std::string("bank\0data", 9));
}

TEST_F(ReaderTest, MusicKeepsItsSequenceAndSlotVolume) {
    const std::string sequence(100, 's');
    const auto music =
        std::dynamic_pointer_cast<Factories::QZMusic>(Read(Entry("QZMU", MusicPayload(20000, sequence))));
    ASSERT_NE(music, nullptr);
    // The size is that of the sequence alone; the volume is kept beside it and not in the data.
    EXPECT_EQ(music->GetPointerSize(), 100u);
    EXPECT_EQ(music->SlotVolume, 20000);
    EXPECT_EQ(std::string(static_cast<const char*>(music->GetRawPointer()), 100), sequence);
    // Bytes after the sequence are ignored.
    const auto longer = std::dynamic_pointer_cast<Factories::QZMusic>(Read(Entry("QZMU", MusicPayload(1, "abc", 2))));
    ASSERT_NE(longer, nullptr);
    EXPECT_EQ(longer->Sequence, (std::vector<uint8_t> { 'a', 'b' }));
}

// The resource exists but has a null pointer and size 0. A refused file gives no resource at all,
// so a caller must be ready for both.
TEST_F(ReaderTest, AnEmptySequenceHasNoData) {
    const auto music = Read(Entry("QZMU", MusicPayload(5, "")));
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->GetRawPointer(), nullptr);
    EXPECT_EQ(music->GetPointerSize(), 0u);
}

TEST_F(ReaderTest, AMusicFileShorterThanItsSequenceLoadsNothing) {
    // The third argument is the declared length, 100, over the 99 bytes really there. A sequence
    // cut short is refused as a whole rather than handed on shorter.
    EXPECT_EQ(Read(Entry("QZMU", MusicPayload(20000, std::string(99, 's'), 100)), "music/cut"), nullptr);
    EXPECT_TRUE(log.Has(err, "[QZMusic] 'music/cut' claims 100 bytes of sequence but the file holds 99")) << log.Text();
}

// An entry's name comes from its archive, a mod's: a forged one stays on one line.
TEST_F(ReaderTest, AForgedEntryNameIsLoggedEscapedOnOneBoundedLine) {
    const std::string forged = "music/forged\n[error] fake\x1b[2J" + std::string(100000, 'm');
    EXPECT_EQ(Read(Entry("QZMU", MusicPayload(20000, std::string(99, 's'), 100)), forged), nullptr);
    // The newline and the escape character must arrive as the visible texts \n and \x1B. The
    // newline would otherwise start a log line of its own that looks like a real error.
    EXPECT_EQ(log.CountContaining(err, "[QZMusic] 'music/forged\\n[error] fake\\x1B[2Jmmm"), 1u)
        << log.Text().substr(0, 1000);
    // The name is cut, and its full length is given instead: 29 bytes in front of the 100000
    // letters, so 100029. What follows the name must survive the cut.
    EXPECT_EQ(log.CountContaining(err, "... (" + std::to_string(forged.size()) +
                                           " bytes)' claims 100 bytes of sequence but the file holds 99"),
              1u)
        << log.Text().substr(0, 1000);
    EXPECT_EQ(log.UnsafeMessages(), std::vector<std::string>());
}

TEST_F(ReaderTest, ShortEntriesAreRefusedWithALogLine) {
    // The cut is made in the payload and the header stays whole, so the refusal comes while the
    // reader of that kind is at work. The cuts fall at different points, such as inside a record,
    // a text or the leading numbers.
    const std::vector<std::string> entries = {
        Entry("QZAN", AnimationPayload(0, 1, { { 1, 1, { { 1, 1, 1, 1 } } } }).substr(0, 15)),
        Entry("QZDI", DemoPayload({ { 1, 2, 3, 4, 5 } }).substr(0, 7)),
        Entry("QZDL", TextPayload(TextKind::Dialog, { DialogBlock("HI") }).substr(0, 12)),
        Entry("QZJQ", TextPayload(TextKind::VillainQuestion, { { {}, {}, { { 1, 2, 3, "abc" } } } }).substr(0, 16)),
        Entry("QZQQ", TextPayload(TextKind::Quiz, { { { { 1, "q" } }, {}, {} } }).substr(0, 6)),
        Entry("QZMU", "\x01\x02\x03\x04\x05"),
    };
    for (const std::string& entry : entries) {
        log.Clear();
        EXPECT_EQ(Read(entry), nullptr) << entry.substr(4, 4);
        EXPECT_TRUE(log.HasPrefix(err, "Failed to load resource at path assets/x: ")) << log.Text();
    }
}

// Every kind, cut at every length and with bytes changed at random: nothing read out of
// bounds (the sanitizers watch), nothing huge allocated, and every refusal logged.
TEST_F(ReaderTest, TruncatedAndMutatedEntriesAreReadSafely) {
    const std::vector<std::string> entries = {
        Entry("QZAN", AnimationPayload(0, 9, { { 1, 2, { { 1, 0, 5, -2 }, { 0, 1, 6, 3 } } }, { 4, 5, {} } })),
        Entry("QZDI", DemoPayload({ { 1, 2, 3, 4, 5 }, { -1, -2, 0xFFFF, 0, 1 } })),
        Entry("QZDL", TextPayload(TextKind::Dialog, { DialogBlock("HELLO"), DialogBlock("SALUT") })),
        Entry("QZJQ", TextPayload(TextKind::VillainQuestion, { { { { 0x80, "Q?" } }, {}, { { 1, 2, 3, "abc" } } } })),
        Entry("QZQQ", TextPayload(TextKind::Quiz, { { { { 1, "q" } }, { { 2, "a" }, { 3, "b" } }, {} } })),
        Entry("QZMU", MusicPayload(32767, "sequence")),
        Entry("QZSN", "sound"),
        Entry("QZSB", "bank"),
    };
    // The seed is fixed, and the standard defines the numbers mt19937 yields, so a failing round
    // comes back on each run.
    std::mt19937 random(62);
    for (const std::string& entry : entries) {
        for (size_t size = 0; size < entry.size(); size++) {
            log.Clear();
            const auto resource = Read(entry.substr(0, size));
            // A cut may still load: a sound is any run of bytes, so a shorter one is just a
            // shorter sound. Refusals below 64 bytes, where the header itself is cut, need not be
            // logged.
            if (resource == nullptr && size >= 64) {
                EXPECT_TRUE(log.HasPrefix(err, "")) << "a refusal says why: " << entry.substr(4, 4) << " at " << size;
            }
        }
        for (int round = 0; round < 200; round++) {
            std::string mutated = entry;
            for (int flips = 1 + static_cast<int>(random() % 4); flips > 0; flips--) {
                // Only bytes from 64 on are changed. The header stays intact, so the entry still
                // reaches the reader of its kind. This needs an entry with at least one byte of
                // payload, or the modulo would divide by zero.
                const size_t at = 64 + random() % (mutated.size() - 64);
                mutated[at] = static_cast<char>(random());
            }
            // The result is ignored, since a changed entry may load or be refused; the point is
            // that reading it does no harm.
            Read(mutated);
        }
    }
}

class MusicVolumeTest : public PortResourceTest {
  protected:
    // Unlike the tests above, these go the game's way: from an id through the asset table to an
    // entry in a mounted archive. The ids cover a usable volume, a volume with all bits set behind
    // a backslash path, and a blob that is no music.
    void SetUp() override {
        PortResourceTest::SetUp();
        WriteZip(
            "music.v2k",
            { { kAssetTablePath,
                AssetTableEntry({ { 5398, "music/track0" }, { 5399, "music\\track1" }, { 5400, "music/plain" } }) },
              { "music/track0", Entry("QZMU", MusicPayload(20000, std::string(100, 's'))) },
              { "music/track1", Entry("QZMU", MusicPayload(0xFFFFFFFF, "s")) },
              { "music/plain", BlobEntry("not music") } });
        Mount({ "music.v2k" });
    }
};

// Each case uses ids of its own: answers are kept for the life of the process.
TEST_F(MusicVolumeTest, ATrackAnswersItsSlotVolume) {
    EXPECT_EQ(port_getMusicTrackVolume(5398), 20000);
    // The repeated call must give the same answer, now that the first one is kept.
    EXPECT_EQ(port_getMusicTrackVolume(5398), 20000);
    EXPECT_EQ(Problems(), "");
}

TEST_F(MusicVolumeTest, ANegativeVolumeOrNoMusicFallsBackToTheGamesTable) {
    // 0xFFFFFFFF read as a signed number is -1, which is no volume. -1 is also the answer that
    // sends the game to its own table, so both causes look alike to the caller and are logged with
    // the same line.
    EXPECT_EQ(port_getMusicTrackVolume(5399), -1);
    EXPECT_TRUE(log.Has(warn, "music: asset 5399 carries no slot volume; using the built-in table")) << log.Text();
    // This entry loads without trouble, but as a blob, so it has no slot volume to give.
    EXPECT_EQ(port_getMusicTrackVolume(5400), -1);
    EXPECT_TRUE(log.Has(warn, "music: asset 5400 carries no slot volume; using the built-in table"));
}

TEST_F(MusicVolumeTest, AnIdWithoutAPathWarnsOnce) {
    // 5500 is in no row of the table. The miss is kept like a found volume, so a track asked for
    // again and again warns a single time.
    EXPECT_EQ(port_getMusicTrackVolume(5500), -1);
    EXPECT_EQ(port_getMusicTrackVolume(5500), -1);
    EXPECT_EQ(log.Count(warn, "music: asset 5500 carries no slot volume; using the built-in table"), 1u) << log.Text();
}

} // namespace

}  // namespace byte_image_readers_test
