// Command dispatch: the dialect tables, calls, branches and returns, segments, tags,
// markers and the unhandled-opcode reports.
#include "InterpreterFixture.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

namespace qztest {
namespace dispatch_test {

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class DispatchTest : public InterpreterTest {
  protected:
    DispatchTest() { Open(); }
};

// The parameter is the dialect number. It selects both the table the run starts with and the
// encoding of the call, branch and end commands in the lists.
class EveryDialectTest : public DispatchTest, public testing::WithParamInterface<int32_t> {};

TEST_P(EveryDialectTest, ACalledListReturnsToTheCommandAfterTheCall) {
    const int32_t ucode = GetParam();
    DisplayList sub;
    // The probes behind the two end commands, 99 and 98, are traps: either number in the result
    // would mean that an end command let the run walk on through memory.
    sub.Probe(11).End(ucode).Probe(99);
    DisplayList root;
    root.Probe(10).Call(ucode, sub).Probe(12).End(ucode).Probe(98);

    RunFrame(root, ucode);

    EXPECT_THAT(Probes(), ElementsAre(10, 11, 12));
    EXPECT_TRUE(Yarro::gfx_command_state().Stack.empty());
}

TEST_P(EveryDialectTest, ABranchReplacesTheRunningListUpToItsCaller) {
    const int32_t ucode = GetParam();
    DisplayList d;
    d.Probe(12).End(ucode);
    DisplayList b;
    // The branch leaves no return point in b. The run goes 10 in a, 11 in b, 12 in d, and the end
    // of d returns straight to a for 13, so 99 is never reached.
    b.Probe(11).Branch(ucode, d).Probe(99).End(ucode);
    DisplayList a;
    a.Probe(10).Call(ucode, b).Probe(13).End(ucode);

    RunFrame(a, ucode);

    EXPECT_THAT(Probes(), ElementsAre(10, 11, 12, 13));
    EXPECT_THAT(Yarro::gfx_command_state().DebuggerPath, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Dialects, EveryDialectTest, testing::Values(0, 1, 2, 3, 4, 5));

TEST_F(DispatchTest, ACallToAZeroAddressIsSkipped) {
    DisplayList root;
    // Address zero cannot be a list, so the call must neither jump nor push a return point; the
    // root goes on with 11.
    root.Probe(10).Op(op::kY3dex2Dl, 0, 0).Probe(11).End(4);
    RunFrame(root);
    EXPECT_THAT(Probes(), ElementsAre(10, 11));
}

TEST_F(DispatchTest, TheHashCommandWithTheBranchBitJumpsToItsAddressInOneSlot) {
    DisplayList target;
    target.Probe(11).End(4);
    DisplayList root;
    // Bit 16 of the first word is the branch bit. With it set, the second word is taken as a plain
    // pointer to the target, not as part of a hash.
    root.Probe(10).Op(op::kDlHash, 1 << 16, Pointer(target.Data())).Probe(99).End(4);
    RunFrame(root);
    // No branch marker: the end of the target ends the root list as well.
    EXPECT_THAT(Probes(), ElementsAre(10, 11));
}

TEST_F(DispatchTest, SegmentedAddressesResolveThroughTheSegmentTable) {
    DisplayList sub;
    sub.Probe(99).Probe(11).End(4);
    DisplayList root;
    // Index 6 selects the segment table and the offset counts four bytes per segment, so 3 * 4
    // sets segment 3. In 0x03000011 the low bit marks a segmented address, the top byte is the
    // segment and 0x10 is the offset. That is one 16-byte command, so the call skips 99 and starts
    // at 11.
    root.Op(op::kY3dex2MoveWord, (6 << 16) | (3 * 4), Pointer(sub.Data()))
        .Op(op::kY3dex2Dl, 0, 0x03000011)
        .Probe(12)
        .End(4);
    RunFrame(root);
    EXPECT_EQ(interpreter->Segments[3], Pointer(sub.Data()));
    EXPECT_THAT(Probes(), ElementsAre(11, 12));
}

TEST_F(DispatchTest, SegmentsOutsideTheTableAreLoggedAndTheCommandSkipped) {
    LogCapture logs;
    DisplayList sub;
    sub.Probe(99).End(4);
    DisplayList root;
    // The table holds segments 0 to 15, so 16 is the first one outside it. The segment of an
    // address is everything above bit 24: 0x1F000001 gives 31, and 0x0500000001 gives 0x500, which
    // is 1280. An address wider than 32 bits must therefore not be cut down to a valid segment.
    root.Op(op::kY3dex2MoveWord, (6 << 16) | (16 * 4), Pointer(sub.Data()))
        .Op(op::kY3dex2Dl, 0, 0x1F000001)
        .Op(op::kY3dex2Dl, 0, 0x0500000001ull)
        .Probe(10)
        .End(4);
    RunFrame(root);
    EXPECT_THAT(Probes(), ElementsAre(10));
    for (uint64_t base : interpreter->Segments) {
        EXPECT_EQ(base, 0u);
    }
    EXPECT_TRUE(logs.HasPrefix(spdlog::level::warn, "Segment 16 out of range"));
    EXPECT_TRUE(logs.HasPrefix(spdlog::level::warn, "Segment 31 of address"));
    EXPECT_TRUE(logs.HasPrefix(spdlog::level::warn, "Segment 1280 of address"));
}

TEST_F(DispatchTest, ASegmentWithoutBaseIsNeverJumpedTo) {
    LogCapture logs;
    DisplayList root;
    // Segment 7 was never set, so its base is zero and the address would resolve to a tiny offset.
    // Both the call and the branch form are skipped, and the run continues with 10.
    root.Op(op::kY3dex2Dl, 0, 0x07000001).Op(op::kY3dex2Dl, 1 << 16, 0x07000001).Probe(10).End(4);
    RunFrame(root);
    EXPECT_THAT(Probes(), ElementsAre(10));
    EXPECT_TRUE(logs.HasPrefix(spdlog::level::warn, "Segment 7 of address 0x7000001 has no base"));
}

TEST_F(DispatchTest, AnInterpolatedFrameSegmentIsSetOnlyForItsSubFrame) {
    DisplayList root;
    // The offset packs a sub-frame and a segment as sub-frame * 16 + segment. 21 is sub-frame 1,
    // segment 5, and 38 is sub-frame 2, segment 6. With the current index at 1, only the first
    // write takes effect.
    root.Op(op::kY3dex2MoveWord, (7 << 16) | (1 * 16 + 5), 0x1000)
        .Op(op::kY3dex2MoveWord, (7 << 16) | (2 * 16 + 6), 0x2000)
        .End(4);
    interpreter->CurrentInterpIndex = 1;
    RunFrame(root);
    EXPECT_EQ(interpreter->Segments[5], 0x1000u);
    EXPECT_EQ(interpreter->Segments[6], 0u);
}

TEST_F(DispatchTest, TheIndexCommandCallsOrBranchesToACommandOfASegment) {
    DisplayList table;
    table.Probe(99).End(4).Probe(11).End(4);
    DisplayList root;
    root.Op(op::kY3dex2MoveWord, (6 << 16) | (2 * 4), Pointer(table.Data()))
        .Op(op::kDlIndex, 0, (2u << 24) | 2)
        .Probe(12)
        .Op(op::kDlIndex, 1 << 16, (2u << 24) | 2)
        .Probe(99)
        .End(4);
    RunFrame(root);
    EXPECT_THAT(Probes(), ElementsAre(11, 12, 11));
}

TEST_F(DispatchTest, TheIndexCommandRejectsSegmentsOutsideTheTable) {
    LogCapture logs;
    DisplayList root;
    // Segment 200 fits in the top byte but not in the table. It has to be refused before the table
    // is indexed, and the list then continues as if the command were absent.
    root.Op(op::kDlIndex, 0, (200u << 24) | 2).Probe(10).End(4);
    RunFrame(root);
    EXPECT_THAT(Probes(), ElementsAre(10));
    EXPECT_TRUE(logs.HasPrefix(spdlog::level::warn, "G_DL_INDEX: segment 200"));
}

TEST_F(DispatchTest, AnUnknownOpcodeIsReportedAndExecutionGoesOn) {
    LogCapture logs;
    DisplayList root;
    // No table handles 0x04 in dialect 4. The report is at critical level, but the command counts
    // as one slot and the run moves on.
    root.Op(0x04).Probe(10).End(4);
    RunFrame(root);
    EXPECT_THAT(Probes(), ElementsAre(10));
    EXPECT_TRUE(logs.Has(spdlog::level::critical, "Unhandled OP code: 0x4, for loaded ucode: 4"));
}

TEST_F(DispatchTest, AnInvalidDialectStillRunsTheSharedTables) {
    LogCapture logs;
    int zimage = 0;
    DisplayList root;
    // The switch back to dialect 4 lets the list end.
    root.Op(op::kSetCombine).Op(op::kSetZImg, 0, Pointer(&zimage)).Op(0x04).Probe(10).Op(op::kUcodeSwitch, 4).End(4);
    // Dialect 7 has no table of its own, so only commands of the shared tables are found. The
    // combine, depth image, probe and switch commands work, while 0x04 is reported with the text
    // for an invalid dialect.
    RunFrame(root, 7);

    EXPECT_EQ(interpreter->Qdp.ZImage, Pointer(&zimage));
    EXPECT_THAT(Probes(), ElementsAre(10));
    EXPECT_TRUE(logs.Has(spdlog::level::critical, "Unhandled OP code: 0x4, invalid ucode: 7"));
}

TEST_F(DispatchTest, TheDialectSwitchClearsFogOnlyForTheTriangleDialects) {
    struct Case {
        uint32_t ucode;
        int16_t fogMul;
    };
    for (const Case& c : { Case { 4, 0 }, Case { 2, 0 }, Case { 0, 0 }, Case { 5, 0x100 } }) {
        DisplayList root;
        // The upper half of the fog word is the multiplier, here 0x0100, and the run starts in
        // dialect 4. Dialects 4, 2 and 0 reset it to zero on the switch, while 5 keeps 0x100. The
        // end command uses the new dialect's encoding because the switch has already happened by
        // then.
        root.Op(op::kY3dex2MoveWord, 8 << 16, 0x01000010)
            .Op(op::kUcodeSwitch, c.ucode)
            .End(static_cast<int32_t>(c.ucode));
        RunFrame(root);
        EXPECT_EQ(interpreter->Qsp.FogMul, c.fogMul) << "dialect " << c.ucode;
        EXPECT_EQ(Yarro::gfx_command_state().Ucode, static_cast<int32_t>(c.ucode));
    }
}

TEST_F(DispatchTest, OpenAndCloseTagsKeepAStackOfOpenBlocks) {
    LogCapture logs;
    const char file[] = "src/core2/model.c";
    DisplayList root;
    // Tag 7 opens a block and tag 8 closes one, with the line number in the low 16 bits and the
    // file name in the second word. The close at 131 removes the newest entry, 130, which leaves
    // 120 open.
    root.Op(op::kY3dex2Noop, (7 << 16) | 120, Pointer(file))
        .Op(op::kY3dex2Noop, (7 << 16) | 130, Pointer(file))
        .Op(op::kY3dex2Noop, (8 << 16) | 131, Pointer(file))
        .End(4);
    RunFrame(root);
    const auto& markers = Yarro::gfx_command_state().OpenMarkers;
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_STREQ(markers[0].File, file);
    EXPECT_EQ(markers[0].Line, 120);

    DisplayList unmatched;
    unmatched.Op(op::kY3dex2Noop, (7 << 16) | 5, Pointer(file))
        .Op(0xE0, (8 << 16) | 6, Pointer(file))
        .Op(0xE0, (8 << 16) | 77, Pointer(file))
        .End(4);
    RunFrame(unmatched);
    EXPECT_TRUE(Yarro::gfx_command_state().OpenMarkers.empty());
    EXPECT_EQ(logs.CountContaining(spdlog::level::warn, "CLOSE_DISPS without matching open"), 1u);
    EXPECT_TRUE(logs.Has(spdlog::level::warn, "CLOSE_DISPS without matching open 8:77"));
}

TEST_F(DispatchTest, TheMarkerIsThirtyTwoBytesAndLastsUntilTheNextEnd) {
    DisplayList marked;
    marked.Op(op::kMarker).Probe(99).Probe(10).End(4);
    Gfx* pc = marked.Data();
    // The handler moves the pointer to the marker's second slot and returns false, meaning it did
    // not jump. The run loop's own step then passes that slot, which is why the probe of 99 is
    // swallowed as payload.
    EXPECT_FALSE(Yarro::gfx_marker_handler_custom(&pc, pc));
    EXPECT_EQ(pc, marked.At(1));
    EXPECT_TRUE(interpreter->MarkerOn);

    interpreter->MarkerOn = false;
    RunFrame(marked);
    EXPECT_THAT(Probes(), ElementsAre(10));
    EXPECT_FALSE(interpreter->MarkerOn);
}

TEST_F(DispatchTest, PathCommandsWithoutAPlausiblePointerAreSkipped) {
    DisplayList root;
    // Small values, zero and an address at bit 48 are refused without being read as strings. The
    // vertex path command takes two slots even when it is refused, so the probe of 99 behind it is
    // consumed as its second half; the other three take one.
    root.Op(op::kDlFilepath, 0, 0x100)
        .Op(op::kPushCd, 0, 1ull << 48)
        .Op(op::kMtxFilepath, 0, 0)
        .Op(op::kVtxFilepath, 0, 0xFFFF)
        .Probe(99)
        .Probe(10)
        .End(4);
    RunFrame(root);
    EXPECT_THAT(Probes(), ElementsAre(10));
}

TEST_F(DispatchTest, PushCdRecordsTheDirectoryOfAPath) {
    struct Case {
        const char* path;
        const char* directory;
    };
    // The embedded prefix is removed first, then the text is cut at the last separator of either
    // kind: "a/b\\c" is cut at the backslash and keeps its slash. A path with no separator is kept
    // whole.
    const Case cases[] = { { "__VRK__objects/gfx/model", "objects/gfx" },
                           { "textures\\hud\\star", "textures\\hud" },
                           { "loose", "loose" },
                           { "a/b\\c", "a/b" } };
    auto& directories = Yarro::gfx_command_state().DirectoryStack;
    directories.clear();
    for (const Case& c : cases) {
        interpreter->PushCd(c.path);
    }
    ASSERT_EQ(directories.size(), 4u);
    for (size_t i = 0; i < 4; i++) {
        EXPECT_EQ(directories[i], cases[i].directory);
    }

    DisplayList root;
    // The four entries pushed by hand are still on the stack when this run starts. It must drop
    // them as well as the one it pushes itself, so no directory carries over into later frames.
    root.Op(op::kPushCd, 0, Pointer(cases[0].path)).End(4);
    RunFrame(root);
    EXPECT_TRUE(directories.empty());
}

TEST_F(DispatchTest, ResourcePathsAreEvenPointersToTheEmbeddedPrefix) {
    // The alignment matters: an odd address means a segmented one, so a string placed at an odd
    // address would be refused whatever its text. The last two checks use addresses that must be
    // rejected by range, before any byte is read.
    alignas(2) const char path[] = "__VRK__a/b";
    alignas(2) const char plain[] = "textures/a";
    EXPECT_TRUE(Yarro::gfx_is_resource_path(Pointer(path)));
    EXPECT_FALSE(Yarro::gfx_is_resource_path(Pointer(path) + 1));
    EXPECT_FALSE(Yarro::gfx_is_resource_path(Pointer(plain)));
    EXPECT_FALSE(Yarro::gfx_is_resource_path(0x8000));
    EXPECT_FALSE(Yarro::gfx_is_resource_path(1ull << 48));
}

TEST_F(DispatchTest, EveryTableEntryHasAName) {
    for (int32_t ucode = 0; ucode < Yarro::kUcodeCount; ucode++) {
        const Yarro::GfxOpcodeEntry* table = Yarro::gfx_ucode_table(ucode);
        ASSERT_NE(table, nullptr);
        for (int opcode = 0; opcode < 256; opcode++) {
            // A name without a handler, or a handler without a name, would be a half-filled entry:
            // the first could not run and the second could not be reported.
            EXPECT_EQ(table[opcode].Name != nullptr, table[opcode].Handler != nullptr);
            // The shared tables take precedence; no dialect reuses their opcodes or 0xDD.
            if (table[opcode].Name != nullptr) {
                EXPECT_EQ(Yarro::gfx_extension_table()[opcode].Name, nullptr) << opcode;
                EXPECT_EQ(Yarro::gfx_dp_table()[opcode].Name, nullptr) << opcode;
                EXPECT_NE(opcode, 0xDD);
            }
        }
    }
    EXPECT_EQ(Yarro::gfx_ucode_table(6), nullptr);
    // The same opcode can differ between dialects: 0xB5 is a quad in dialect 2 and unassigned in
    // dialect 1, so a lookup must use the table of the running dialect.
    EXPECT_STREQ(Yarro::gfx_ucode_table(2)[0xB5].Name, "G_QUAD");
    EXPECT_EQ(Yarro::gfx_ucode_table(1)[0xB5].Name, nullptr);
}

} // namespace

}  // namespace dispatch_test
} // namespace qztest
