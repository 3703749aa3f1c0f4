/*
 * Checks how code added to a ROM is recognised, first as a blob in the last mebibyte of a 64 MiB
 * image and then through jumps that the patched overlay makes into high RAM. CheckCustomCodeBlob
 * judges a single blob, FindInjectedCustomCode searches a ROM for one, and
 * DetectOverlayHookedCustomCode starts from the overlay's jump targets. GetInjectedCodeSha1 joins
 * both ways and falls back to the hooks when no blob turns up. Each result carries a SHA-1 that
 * identifies the code, and the tests recompute it independently.
 */
#include "RomhackRoms.h"
#include "factories/qz64/RomhackAnalysis.h"
#include "support/LogCapture.h"
#include "utils/Sha1.h"

#include <gtest/gtest.h>

namespace custom_code_test {

namespace {

using namespace romhacktest;

constexpr size_t kBlobAt = 0x3F00000;
constexpr uint32_t kOverlayAt = 0x1010000;

struct BlobCase {
    int jals;
    bool prologue;
    bool code;
};

class CodeBlobCheck : public testing::TestWithParam<BlobCase> {};

TEST_P(CodeBlobCheck, NeedsAPrologueAndFourJalsIntoHighRam) {
    // A jal word keeps only the low 28 bits of its target, shifted right by two: 0x80400100
    // becomes 0x0C100040. The top digit 8 in the expected addresses is therefore put back by the
    // check. The filler 0x11 has another opcode and adds no jals.
    Bytes blob = CodeBlob(0x400, GetParam().jals);
    if (!GetParam().prologue) {
        PutWord(blob, 0, 0);
    }
    uint32_t jals = 0, first = 0, base = 0;
    uint8_t sha1[20] = {};
    EXPECT_EQ(QZ64::CheckCustomCodeBlob(blob.data(), blob.size(), jals, first, base, sha1), GetParam().code);
    if (GetParam().code) {
        EXPECT_EQ(jals, static_cast<uint32_t>(GetParam().jals));
        EXPECT_EQ(first, 0x80400100u);
        EXPECT_EQ(base, 0x80400000u);
        EXPECT_EQ(QZ64::Sha1Text(sha1), sha1::HashHex(blob.data(), blob.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(Blobs, CodeBlobCheck,
                         testing::Values(BlobCase { 3, true, false }, BlobCase { 4, true, true },
                                         BlobCase { 9, true, true }, BlobCase { 4, false, false }));

TEST(CodeBlobCheck, APrologueBeyondTheFirst256BytesDoesNotCount) {
    Bytes blob = CodeBlob(0x400, 5);
    // Word 0 is cleared because CodeBlob puts a prologue there. 0x100 is the first offset outside
    // the window and 0xFC the last word inside it; the five jals end before 0x30, so neither write
    // touches them.
    PutWord(blob, 0, 0);
    PutWord(blob, 0x100, kPrologue);
    uint32_t jals = 0, first = 0, base = 0;
    EXPECT_FALSE(QZ64::CheckCustomCodeBlob(blob.data(), blob.size(), jals, first, base));
    PutWord(blob, 0xFC, kPrologue);
    EXPECT_TRUE(QZ64::CheckCustomCodeBlob(blob.data(), blob.size(), jals, first, base));
}

// A 64 MiB ROM, 0xFF from 0x3F00000 on, with a raw code blob there whose last byte
// is not 0xFF.
Bytes RawBlobRom(size_t blobLength) {
    Bytes rom(64 * kMiB, 0);
    // The fill has to come before the blob, which it would otherwise overwrite. The blob ends in
    // 0x11, so trimming the trailing 0xFF bytes gives back exactly blobLength.
    std::fill(rom.begin() + kBlobAt, rom.end(), 0xFF);
    Put(rom, kBlobAt, CodeBlob(blobLength, 4));
    return rom;
}

TEST(InjectedCode, ARawBlobNeedsSixteenKibibytesAfterTrimming) {
    QZ64::CustomCodeResult result;
    // 0x3FFF is one byte short of the 16 KiB minimum, although the blob has its prologue and four
    // jals.
    EXPECT_FALSE(QZ64::FindInjectedCustomCode(RawBlobRom(0x3FFF), result));
    EXPECT_FALSE(result.found);

    const Bytes rom = RawBlobRom(0x4000);
    ASSERT_TRUE(QZ64::FindInjectedCustomCode(rom, result));
    EXPECT_EQ(result.kind, 1);
    EXPECT_EQ(result.romOffset, kBlobAt);
    EXPECT_EQ(result.jalCount, 4u);
    EXPECT_EQ(result.ramBase, 0x80400000u);
    EXPECT_EQ(QZ64::Sha1Text(result.sha1), sha1::HashHex(rom.data() + kBlobAt, 0x4000));

    uint16_t kind = 0;
    std::string text;
    EXPECT_TRUE(QZ64::GetInjectedCodeSha1(rom, kind, text));
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(text, sha1::HashHex(rom.data() + kBlobAt, 0x4000));
}

TEST(InjectedCode, ACompressedBlobIsKindTwo) {
    Bytes rom(64 * kMiB, 0xFF);
    const Bytes blob = CodeBlob(0x5000, 6);
    Put(rom, kBlobAt + 0x40, qztest::MakeZipBlock(blob));
    QZ64::CustomCodeResult result;
    ASSERT_TRUE(QZ64::FindInjectedCustomCode(rom, result));
    EXPECT_EQ(result.kind, 2);
    EXPECT_EQ(result.romOffset, kBlobAt + 0x40);
    EXPECT_EQ(result.jalCount, 6u);
    // The hash covers the inflated code, not the compressed block stored in the ROM.
    EXPECT_EQ(QZ64::Sha1Text(result.sha1), sha1::HashHex(blob.data(), blob.size()));
}

TEST(InjectedCode, ARomBelowTheBlobRegionHasNone) {
    // Both outputs start with leftovers to show that a failed search resets them.
    uint16_t kind = 9;
    std::string text = "stale";
    EXPECT_FALSE(QZ64::GetInjectedCodeSha1(Bytes(kBlobAt - 1, 0), kind, text));
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(text, "");
}

// Out of order and with both jump kinds, so the tests depend on sorting and on j counting like
// jal. ToolOverlay stores them in a compressed payload, so they appear only after inflating.
const std::vector<uint32_t> kHooks = { Jal(0x80400030), Jump(0x80400000), Jal(0x80400010), Jal(0x80400020) };

// A 32 MiB ROM whose tool overlay jumps into high RAM with these words.
Bytes HookedRom(const std::vector<uint32_t>& hooks) {
    Bytes rom(32 * kMiB, 0);
    PlaceOverlay(rom, kOverlayAt, ToolOverlay(hooks));
    return rom;
}

struct HookResult {
    bool found;
    uint32_t romOffset = 0, hooks = 0, lowest = 0, base = 0;
    std::string sha1;
};

HookResult DetectHooks(const Bytes& rom) {
    HookResult r {};
    uint8_t sha1[20] = {};
    r.found = QZ64::DetectOverlayHookedCustomCode(rom, r.romOffset, r.hooks, r.lowest, r.base, sha1);
    r.sha1 = QZ64::Sha1Text(sha1);
    return r;
}

TEST(HookedCode, WithoutABackingBlobTheSortedHooksIdentifyTheCode) {
    qztest::LogCapture log;
    const HookResult first = DetectHooks(HookedRom(kHooks));
    ASSERT_TRUE(first.found) << log.Text();
    EXPECT_EQ(first.romOffset, 0u);
    EXPECT_EQ(first.hooks, 4u);
    EXPECT_EQ(first.lowest, 0x80400000u);
    EXPECT_EQ(first.base, 0x80400000u);
    // The signature is the hook targets in ascending order as big-endian words: 80400000,
    // 80400010, 80400020, 80400030. The instruction kind and the place in the overlay do not enter
    // it, so the reordered overlay below gives the same hash.
    Bytes signature(16, 0);
    for (uint32_t i = 0; i < 4; i++) {
        PutWord(signature, 4 * i, 0x80400000 + 0x10 * i);
    }
    EXPECT_EQ(first.sha1, sha1::HashHex(signature.data(), signature.size()));
    EXPECT_TRUE(log.Has("warning", "[ConfigFactory] Overlay-hooked custom code: 4 overlay hooks into RAM "
                                   "0x80400000+ but no backing blob located; identifying by hook signature"))
        << log.Text();

    const std::vector<uint32_t> reordered = { kHooks[3], kHooks[1], kHooks[0], kHooks[2] };
    EXPECT_EQ(DetectHooks(HookedRom(reordered)).sha1, first.sha1);
}

// Four hooks are the minimum, the same number as the jals a blob needs.
TEST(HookedCode, ThreeHooksAreNotCustomCode) {
    EXPECT_FALSE(DetectHooks(HookedRom({ kHooks[0], kHooks[1], kHooks[2] })).found);
    // Only the tool's overlay is looked into.
    Bytes rom(32 * kMiB, 0);
    PlaceOverlay(rom, kOverlayAt, Bytes(0xDC604, 0));
    EXPECT_FALSE(DetectHooks(rom).found);
}

TEST(HookedCode, TheRegionThatBacksTheHooksIsTheBlob) {
    qztest::LogCapture log;
    Bytes rom = HookedRom(kHooks);
    // Code at 0x1800000 loaded at 0x80400000: a prologue, words at every hook target,
    // and calls within itself.
    constexpr size_t kCodeAt = 0x1800000;
    // The nonzero filler gives the hook targets 0x10, 0x20 and 0x30 something to land on, while
    // target 0 is the prologue. The ROM around the code is zero, so the expected 6144 bytes are
    // exactly the nonzero stretch.
    Bytes code(0x1800, 0x22);
    PutWord(code, 0x0, kPrologue);
    for (size_t at = 0x100; at < 0x1700; at += 0x100) {
        PutWord(code, at, Jal(0x80400000 + static_cast<uint32_t>(at)));
    }
    Put(rom, kCodeAt, code);

    const HookResult found = DetectHooks(rom);
    ASSERT_TRUE(found.found);
    EXPECT_EQ(found.romOffset, kCodeAt);
    EXPECT_EQ(found.sha1, sha1::HashHex(rom.data() + kCodeAt, code.size()));
    EXPECT_TRUE(log.Has("warning", "[ConfigFactory] Overlay-hooked custom code: 4 overlay hooks into RAM "
                                   "0x80400000+, raw blob at ROM 0x1800000 (6144 bytes)"))
        << log.Text();
}

TEST(HookedCode, IsInjectedCodeOfKindTwoWhenNoBlobIsFound) {
    Bytes rom(64 * kMiB, 0);
    std::fill(rom.begin() + kBlobAt, rom.end(), 0xFF);
    PlaceOverlay(rom, kOverlayAt, ToolOverlay(kHooks));
    uint16_t kind = 0;
    std::string text;
    ASSERT_TRUE(QZ64::GetInjectedCodeSha1(rom, kind, text));
    // Kind 2 is also what a compressed blob gets, so the kind alone does not tell the two apart.
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(text, DetectHooks(rom).sha1);
}

} // namespace

}  // namespace custom_code_test
