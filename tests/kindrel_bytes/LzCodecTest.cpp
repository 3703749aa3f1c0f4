/*
 * Runs four LZ codecs through the same checks by wrapping each one's encoder and decoder in a
 * table entry with a common shape, where a refused block comes back as an empty optional.
 * Parameterized suites take an entry at a time: one encodes varied inputs and expects them back
 * within a size bound, the other damages a good block and expects a refusal. Further tests pin
 * exact bytes, back-references and match choices, so a change in encoder output shows up even when
 * the round trip still works. Decoders are also fed hand-written blocks, which keeps them from
 * being judged only against their own encoders.
 */
#include "ByteFixtures.h"
#include "CodecInputs.h"
#include "codecs/Mio0.h"
#include "codecs/Yay.h"
#include "codecs/Yaz0.h"
#include "codecs/YazMatch.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace lz_codec_test {

namespace {

using Bytes = std::vector<uint8_t>;
using qztest::PeekBE32;

// Decoded buffers are released with free, so a decoder tested through this wrapper has to hand out
// memory that free accepts.
struct FreeDeleter {
    void operator()(uint8_t* p) const { std::free(p); }
};
using Owned = std::unique_ptr<uint8_t, FreeDeleter>;

// The decoded bytes of a block, or nothing when the decoder refuses it.
std::optional<Bytes> DecodeMio0(const Bytes& block) {
    // Nine times the block is enough for valid input: the densest token is a two-byte reference
    // yielding 18 bytes, 9 per byte, and flags and header only lower the ratio. The extra byte
    // keeps the buffer from being empty when the block is.
    Bytes out(block.size() * 9 + 1);
    const int64_t produced = QZ64::Mio0Decode(block.data(), block.size(), out.data(), out.size(), nullptr);
    if (produced < 0) {
        return std::nullopt;
    }
    out.resize(static_cast<size_t>(produced));
    return out;
}

// A null result is the refusal, while a non-null one carries its length in size. The bytes are
// copied into a vector before the owner frees the buffer on return.
std::optional<Bytes> DecodeWith(uint8_t* (*decode)(const uint8_t*, size_t, uint32_t*), const Bytes& block) {
    uint32_t size = 0;
    Owned decoded(decode(block.data(), block.size(), &size));
    if (!decoded) {
        return std::nullopt;
    }
    return Bytes(decoded.get(), decoded.get() + size);
}

// The functions behind the entries differ in signature and in how they report failure. Storing
// them as std::function in one shape lets a single test body drive them all.
struct Codec {
    const char* name;
    std::function<Bytes(const Bytes&)> encode;
    std::function<std::optional<Bytes>(const Bytes&)> decode;
};

const Codec kMio0 { "MIO0", [](const Bytes& d) { return QZ64::Mio0Encode(d.data(), static_cast<uint32_t>(d.size())); },
                    DecodeMio0 };
const Codec kYay0 { "Yay0", [](const Bytes& d) { return QZ64::Yay0Encode(d.data(), static_cast<uint32_t>(d.size())); },
                    [](const Bytes& b) { return DecodeWith(QZ64::Yay0Decode, b); } };
const Codec kYay1 { "Yay1", [](const Bytes& d) { return QZ64::Yay1Encode(d.data(), static_cast<uint32_t>(d.size())); },
                    [](const Bytes& b) { return DecodeWith(QZ64::Yay1Decode, b); } };
// Yaz0 blocks are derived here from Yay0 encoder output, so a failure in this entry can come from
// the Yay0 encoder, the conversion or the Yaz0 decoder.
const Codec kYaz0 { "Yaz0",
                    [](const Bytes& d) {
                        return qztest::Yaz0FromYay0(QZ64::Yay0Encode(d.data(), static_cast<uint32_t>(d.size())));
                    },
                    [](const Bytes& b) { return DecodeWith(QZ64::Yaz0Decode, b); } };

struct Input {
    const char* name;
    Bytes bytes;
};

// Sizes are picked around the format limits: three equal bytes are too few for a literal plus a
// reference of minimum length 3, a run of 300 exceeds the longest single reference of 273, and
// 9000 or more bytes outgrow the 4096-byte window.
std::vector<Input> Inputs() {
    Bytes run300(300, 'x');
    Bytes periodic;
    for (int i = 0; i < 9000; i++) {
        periodic.push_back(static_cast<uint8_t>("abcdefg"[i % 7]));
    }
    return { { "empty", {} },
             { "one", { 0x42 } },
             { "three", { 1, 1, 1 } },
             { "run300", run300 },
             { "periodic", periodic },
             { "text", qztest::TextLikeBytes(20000) },
             { "zero", qztest::ZeroBytes(20000) },
             { "random", qztest::RandomBytes(20000) },
             { "texture", qztest::TextureLikeBytes(20000) } };
}

class LzRoundTrip : public testing::TestWithParam<Codec> {};

TEST_P(LzRoundTrip, EveryInputDecodesBackToItself) {
    for (const Input& input : Inputs()) {
        const Bytes block = GetParam().encode(input.bytes);
        const std::optional<Bytes> decoded = GetParam().decode(block);
        ASSERT_TRUE(decoded.has_value()) << input.name;
        EXPECT_EQ(*decoded, input.bytes) << input.name;
        // The four formats share this header field: the decoded size, big-endian, at byte 4.
        EXPECT_EQ(PeekBE32(block, 4), input.bytes.size()) << input.name;
    }
}

TEST_P(LzRoundTrip, NoBlockIsLargerThanAllLiterals) {
    for (const Input& input : Inputs()) {
        const size_t n = input.bytes.size();
        // The bound is header plus flag bits rounded up to a word, then one byte per literal. For
        // 300 bytes that is (16 + 38 + 3) & ~3 = 56, plus 300, so 356. Only the name "Yaz0" has
        // 'z' as its third letter, and it gets a further n / 8, here 37.
        const size_t worst = ((16 + (n + 7) / 8 + 3) & ~size_t { 3 }) + n + (GetParam().name[2] == 'z' ? n / 8 : 0);
        EXPECT_LE(GetParam().encode(input.bytes).size(), worst) << input.name;
    }
}

TEST(LzEncoders, AllLiteralBlocksPadTheirFlagsToAWord) {
    // Five literals: five flag bits in one byte, padded to offset 20, then five
    // literals; three bytes more than 16 + length + (length + 7) / 8.
    const Bytes data = { 1, 2, 3, 4, 5 };
    // Yaz0 is left out because it mixes flags, literals and references in one stream and has no
    // stream offset at byte 8 to compare. With no references in the block, the reference stream is
    // empty and the literals begin at the same offset 20.
    for (const Codec* codec : { &kMio0, &kYay0, &kYay1 }) {
        const Bytes block = codec->encode(data);
        EXPECT_EQ(block.size(), 25u) << codec->name;
        EXPECT_EQ(PeekBE32(block, 8), 20u) << codec->name;
        EXPECT_EQ(codec->decode(block), data) << codec->name;
    }
}

INSTANTIATE_TEST_SUITE_P(Codecs, LzRoundTrip, testing::Values(kMio0, kYay0, kYay1, kYaz0),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LzEncoders, CompressRepetitiveInputs) {
    for (const Codec* codec : { &kMio0, &kYay0, &kYay1 }) {
        // MIO0 sets the limit, as its references stop at 18 bytes: 20000 equal bytes take about
        // 1111 references, or 2222 bytes, plus some 140 flag bytes and the 16-byte header, close
        // to 2380 in total.
        EXPECT_LT(codec->encode(qztest::ZeroBytes(20000)).size(), 2600u) << codec->name;
        EXPECT_LT(codec->encode(qztest::TextLikeBytes(20000)).size(), 12000u) << codec->name;
    }
}

TEST(Mio0Encode, FourEqualBytesAreALiteralAndOneBackReference) {
    const Bytes block = QZ64::Mio0Encode(reinterpret_cast<const uint8_t*>("AAAA"), 4);
    // The two offsets follow from the layout: flags fill bytes 16 to 19, so references start at
    // 0x14, and the single two-byte reference puts the literals at 0x16. In the flags a set bit
    // means literal and a clear bit means reference, read from the top bit down.
    const Bytes expected = { 'M',  'I',  'O', '0', 0, 0, 0, 4, 0, 0, 0, 0x14, 0, 0, 0, 0x16, // header
                             0x80, 0,    0,   0, // flags: literal, reference
                             0x00, 0x00,         // length 3, distance 1
                             'A' };
    EXPECT_EQ(block, expected);
    EXPECT_EQ(DecodeMio0(block), Bytes(4, 'A'));
}

struct BackRef {
    int length;
    int distance;
    bool operator==(const BackRef&) const = default;
};

// GoogleTest picks this operator up when a comparison fails, so vectors of references print as
// pairs such as (3, 8) instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const BackRef& ref) {
    return out << "(" << ref.length << ", " << ref.distance << ")";
}

// The back-references of an encoded block, in order.
std::vector<BackRef> Mio0BackRefs(const Bytes& block) {
    std::vector<BackRef> refs;
    // The reference stream lies between the offsets stored at bytes 8 and 12, two bytes per entry,
    // so no flags need to be walked to list it.
    for (size_t at = PeekBE32(block, 8); at < PeekBE32(block, 12); at += 2) {
        // The high nibble is length - 3 and the other 12 bits are distance - 1. Bytes F0 12 give
        // 15 + 3 = 18 and 0x012 + 1 = 19.
        refs.push_back({ (block[at] >> 4) + 3, ((block[at] & 0xF) << 8 | block[at + 1]) + 1 });
    }
    return refs;
}

TEST(Mio0Encode, LongRunsReachBackToTheOldestEqualBytes) {
    const Bytes run(300, 'x');
    std::vector<BackRef> expected;
    // After one literal, the k-th reference starts at position 1 + 18 * k, and the distance equals
    // that position because it reaches back to byte 0. Sixteen of them cover 1 + 288 = 289 bytes,
    // leaving 11 for the last.
    for (int k = 0; k < 16; k++) {
        expected.push_back({ 18, 1 + 18 * k });
    }
    expected.push_back({ 11, 289 });
    EXPECT_EQ(Mio0BackRefs(QZ64::Mio0Encode(run.data(), 300)), expected);
}

TEST(Yay0Encode, LongRunsUseTheLongLengthForm) {
    const Bytes run(300, 'x');
    const Bytes block = QZ64::Yay0Encode(run.data(), 300);
    // The lengths add up as 1 + 273 + 26 = 300. An extra length byte stops at 255, which makes 255
    // + 18 = 273 the longest reference, and the second distance is stored as 274 - 1 = 0x111.
    const uint32_t back = PeekBE32(block, 8);
    const uint32_t data = PeekBE32(block, 12);
    // Length 273 at distance 1, then length 26 at distance 274, both with a zero nibble.
    EXPECT_EQ(Bytes(block.begin() + back, block.begin() + data), (Bytes { 0x00, 0x00, 0x01, 0x11 }));
    // The data stream: the literal, then each length - 18 where its reference was coded.
    EXPECT_EQ(Bytes(block.begin() + data, block.end()), (Bytes { 'x', 255, 8 }));
}

TEST(LzEncoders, EquallyLongMatchesPreferTheFarthest) {
    const std::string text = "abcZabcWabcQ";
    const Bytes data(text.begin(), text.end());
    EXPECT_EQ(Mio0BackRefs(QZ64::Mio0Encode(data.data(), 12)), (std::vector<BackRef> { { 3, 4 }, { 3, 8 } }));

    QZ64::MatchIndex index;
    // Only positions before 8 are indexed, so the search from 8 can find "abc" at 4 and at 0. Both
    // matches end after three bytes, at 'W' and 'Z' against 'Q', and the one at distance 8 has to
    // win.
    for (int p = 0; p < 8; p++) {
        index.Add(data.data(), p);
    }
    int distance = 0;
    EXPECT_EQ(QZ64::YazFindMatch(data.data(), 8, 4, &distance, &index), 3);
    EXPECT_EQ(distance, 8);
}

TEST(YazFindMatch, LooksNoFurtherBackThan4096Bytes) {
    for (const int back : { 4096, 4097 }) {
        Bytes data = qztest::ZeroBytes(back + 3);
        const Bytes pattern = { 7, 8, 9 };
        std::copy(pattern.begin(), pattern.end(), data.begin());
        std::copy(pattern.begin(), pattern.end(), data.begin() + back);
        QZ64::MatchIndex index;
        for (int p = 0; p < back; p++) {
            index.Add(data.data(), p);
        }
        // Starting from -1 shows that a failed search writes 0 to the distance as well as
        // returning length 0. The bytes between the two patterns are zero, so the copy at the very
        // start is the only candidate.
        int distance = -1;
        const int length = QZ64::YazFindMatch(data.data(), back, 3, &distance, &index);
        EXPECT_EQ(length, back <= 4096 ? 3 : 0) << back;
        EXPECT_EQ(distance, back <= 4096 ? back : 0) << back;
    }
}

TEST(Yaz0Decode, DecodesHandBuiltBlocks) {
    // "abc" as literals, then length 7 at distance 3.
    const Bytes shortRef = { 'Y', 'a', 'z', '0', 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0xE0, 'a', 'b', 'c', 0x50, 0x02 };
    // Flag byte 0xE0 is 1110 0000: three literals, then a reference. In 50 02 the nibble 5 means
    // length 5 + 2 = 7, and 0x002 + 1 gives distance 3.
    EXPECT_EQ(DecodeWith(QZ64::Yaz0Decode, shortRef), (Bytes { 'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 'c', 'a' }));

    // One literal, then length 20 (third byte 2) at distance 1.
    const Bytes longRef = { 'Y', 'a', 'z', '0', 0, 0, 0, 21, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 'q', 0x00, 0x00, 0x02 };
    // A zero length nibble says that a third byte follows, and the length is that byte plus 18,
    // here 2 + 18 = 20.
    EXPECT_EQ(DecodeWith(QZ64::Yaz0Decode, longRef), Bytes(21, 'q'));
}

TEST(Yay0Decode, FollowsThePersSzpWrapper) {
    const Bytes data = qztest::TextLikeBytes(500);
    const Bytes inner = QZ64::Yay0Encode(data.data(), 500);
    // The last four bytes are the big-endian offset of the inner block, 0x20. Filler 0xEE up to
    // that point makes a decoder that ignores the offset land on bytes without a magic.
    Bytes wrapped = { 'P', 'E', 'R', 'S', '-', 'S', 'Z', 'P', 0, 0, 0, 0x20 };
    wrapped.resize(0x20, 0xEE);
    wrapped.insert(wrapped.end(), inner.begin(), inner.end());
    EXPECT_EQ(DecodeWith(QZ64::Yay0Decode, wrapped), data);
    // Yay1 has no wrapper.
    EXPECT_EQ(DecodeWith(QZ64::Yay1Decode, wrapped), std::nullopt);
}

TEST(LzDecoders, ALastReferencePastTheDecodedSizeStopsThere) {
    // The reference 80 00 asks for 8 + 2 = 10 bytes at distance 1, but after the literal only 4 of
    // the 5 declared bytes remain, so the copy has to end there without an error.
    const Bytes block = { 'Y', 'a', 'z', '0', 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 'a', 0x80, 0x00 };
    EXPECT_EQ(DecodeWith(QZ64::Yaz0Decode, block), Bytes(5, 'a'));
}

// A well-formed block broken in one way.
struct Breakage {
    const char* name;
    std::function<void(Bytes&)> apply;
    const char* logged; // a text of the error line; empty when the refusal is silent
};

std::vector<Breakage> Breakages(bool yaz0) {
    std::vector<Breakage> all = {
        { "truncated tokens", [](Bytes& b) { b.resize(b.size() - 3); }, "past the block" },
        { "header only", [](Bytes& b) { b.resize(12); }, "Header needs" },
        { "wrong magic", [](Bytes& b) { b[0] = 'X'; }, "" },
        { "decoded size no block can hold", [](Bytes& b) { qztest::PokeBE32(b, 4, 0x7FFFFFF0); }, "can hold" },
    };
    // Bytes 12 to 15 hold a stream offset only in the formats with separate streams, so this
    // damage would mean nothing to Yaz0.
    if (!yaz0) {
        all.push_back({ "stream offset past the block",
                        [](Bytes& b) { qztest::PokeBE32(b, 12, static_cast<uint32_t>(b.size() + 1)); }, "lie past" });
    }
    return all;
}

class LzMalformed : public testing::TestWithParam<Codec> {};

TEST_P(LzMalformed, BrokenBlocksAreRefusedWithALogLine) {
    const bool yaz0 = std::string(GetParam().name) == "Yaz0";
    for (const Breakage& breakage : Breakages(yaz0)) {
        Bytes block = GetParam().encode(qztest::TextLikeBytes(3000));
        breakage.apply(block);
        // Shrinking a vector keeps its old capacity, which could hide a read past the end. This
        // asks for an allocation of the exact size so that a memory checker can notice one.
        block.shrink_to_fit();
        qztest::LogCapture log;
        EXPECT_EQ(GetParam().decode(block), std::nullopt) << breakage.name;
        if (*breakage.logged != '\0') {
            EXPECT_EQ(log.CountContaining(spdlog::level::err, breakage.logged), 1u) << breakage.name << "\n"
                                                                                    << log.Text();
        }
    }
}

TEST_P(LzMalformed, AReferenceBeforeTheStartIsRefused) {
    // Literal 'a', then a reference at distance 2 with one byte produced.
    Bytes block = GetParam().encode({ 'a', 'a', 'a', 'a' });
    const bool yaz0 = std::string(GetParam().name) == "Yaz0";
    // In Yaz0 the reference follows 16 header bytes, one flag byte and the literal, hence 18. The
    // other formats store the start of their reference stream at byte 8.
    const size_t refAt = yaz0 ? 18 : PeekBE32(block, 8);
    // The low distance byte goes from 0 to 1, which turns distance 1 into 2 while the length stays
    // as it was.
    block[refAt + 1] = 1;
    qztest::LogCapture log;
    EXPECT_EQ(GetParam().decode(block), std::nullopt);
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "before the start"), 1u) << log.Text();
}

INSTANTIATE_TEST_SUITE_P(Codecs, LzMalformed, testing::Values(kMio0, kYay0, kYay1, kYaz0),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Mio0Decode, ReportsTheMissingMagicAndTheBytesConsumed) {
    const Bytes data = qztest::TextLikeBytes(100);
    const Bytes block = QZ64::Mio0Encode(data.data(), 100);
    Bytes out(100);
    uint32_t consumed = 0;
    ASSERT_EQ(QZ64::Mio0Decode(block.data(), block.size(), out.data(), out.size(), &consumed), 100);
    EXPECT_EQ(consumed, block.size()); // the literal stream ends the block
    EXPECT_EQ(out, data);

    // The two failure codes are distinct: -2 for input without the magic, -1 for a block that has
    // it but cannot be decoded into the given output.
    EXPECT_EQ(QZ64::Mio0Decode(data.data(), data.size(), out.data(), out.size(), nullptr), -2);
    // An output smaller than the decoded size is refused before anything is written.
    qztest::LogCapture log;
    EXPECT_EQ(QZ64::Mio0Decode(block.data(), block.size(), out.data(), 99, nullptr), -1);
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "exceeds the output"), 1u);
}

} // namespace

}  // namespace lz_codec_test
