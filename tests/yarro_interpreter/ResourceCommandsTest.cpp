// The commands that name display lists, vertices, matrices and light blocks by
// resource path or path hash, over a folder archive of blob resources.
#include "InterpreterFixture.h"
#include "bytestream/PathHash.h"
#include "corran/resource/ResourceLoader.h"
#include "corran/resource/ResourceManager.h"
#include "corran/resource/factory/BlobFactory.h"
#include "support/ContextFixture.h"
#include "support/Files.h"
#include "support/GraphicsResources.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace qztest {
namespace resource_commands_test {

namespace {

using testing::ElementsAre;

// Written into the header by BlobOf and given to the loader when the blob factory is registered.
// The two must match for the loader to pick that factory.
constexpr uint32_t kBlobType = 0x4F424C42;

// Writes the low byte first whatever the host's byte order: value 96 with size 4 gives 60 00 00 00
// in hex. The size must not exceed 8, the width of the value.
void AppendLittleEndian(std::string& bytes, uint64_t value, size_t size) {
    for (size_t i = 0; i < size; i++) {
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// A binary blob resource: the 64-byte header, the byte count and the bytes.
template <typename T> std::string BlobOf(const T* items, size_t count) {
    // The items are copied as raw memory, so T must be a plain struct or number without pointers
    // to other data.
    std::string bytes(4, '\0');
    AppendLittleEndian(bytes, kBlobType, 4);
    AppendLittleEndian(bytes, 0, 4);
    AppendLittleEndian(bytes, 0xDEADBEEFDEADBEEFull, 8);
    // The fields so far take 4 + 4 + 4 + 8 = 20 bytes, and the resize fills the rest of the header
    // with zeros.
    bytes.resize(64, '\0');
    // The count is in bytes, not items: four vertices of 24 bytes are stored as 96.
    AppendLittleEndian(bytes, count * sizeof(T), 4);
    bytes.append(reinterpret_cast<const char*>(items), count * sizeof(T));
    return bytes;
}

// The x value marks a record, so a test can tell from a loaded vertex which record it came from.
// The values used here are exact in binary and compare without rounding.
Vtx At(float x) {
    Vtx v {};
    v.pos[0] = x;
    return v;
}

// Builds the archive folder, resource manager and interpreter anew for each test. The context is a
// member of this class, so it exists before the constructor body writes into its folder and is
// destroyed before the interpreter in the base class.
class ResourceCommandsTest : public InterpreterTest {
  protected:
    // All files are written before the resource manager opens the folder, and the factories are
    // registered before a list can ask for a resource. The identity matrices come last, as they
    // need the opened interpreter; with them, loaded vertices keep the positions stored in the
    // archive.
    ResourceCommandsTest() {
        DisplayList sub;
        sub.Probe(11).End(4);
        const Vtx vertices[4] = { At(0.125f), At(0.25f), At(0.5f), At(0.75f) };
        Mtx shift {};
        shift.m[0] = shift.m[5] = shift.m[10] = shift.m[15] = 1.0f;
        // Element 12 is zero in the identity matrix loaded below, so reading 0.5 there shows that
        // this matrix was loaded.
        shift.m[12] = 0.5f;
        uint8_t lights[24] = {};
        for (uint8_t i = 0; i < 24; i++) {
            // The byte at offset n holds n + 1, so a value read back tells the offset it came
            // from: 15 was at offset 14.
            lights[i] = static_cast<uint8_t>(i + 1);
        }
        const auto dir = mContext.Dir().Path() / "assets";
        WriteFile(dir / "lists" / "sub", BlobOf(sub.Data(), sub.Size()));
        WriteFile(dir / "geometry" / "verts", BlobOf(vertices, 4));
        WriteFile(dir / "matrices" / "shift", BlobOf(&shift, 1));
        WriteFile(dir / "lights" / "block", BlobOf(lights, 24));
        DisplayList real;
        real.Probe(13).End(4);
        WriteFile(dir / "lists" / "real", DisplayListEntry(4, { real.Data()[0], real.Data()[1] }));
        WriteFile(dir / "geometry" / "real", VertexEntry({ { 3, -2, 1, 0, 0, 0, 0, 0, 0, 0 } }));
        const float doubled[16] = { 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1 };
        WriteFile(dir / "matrices" / "real", MatrixEntry(doubled));
        WriteHostileLists(dir / "hostile");
        mContext.Get()->InitResourceManager({ "assets" }, {}, 100000, true);
        mContext.Get()->GetResourceManager()->GetResourceLoader()->RegisterResourceFactory(
            std::make_shared<Corran::ResourceFactoryBinaryBlobV0>(), Corran::ResourceFormat::Binary, "Blob", kBlobType,
            0);
        RegisterGraphicsFactories(*mContext.Get()->GetResourceManager()->GetResourceLoader());
        Open();
        Mtx identity {};
        identity.m[0] = identity.m[5] = identity.m[10] = identity.m[15] = 1.0f;
        interpreter->GfxSpMatrix(0x04 | 0x02, &identity);
        interpreter->GfxSpMatrix(0x02, &identity);
    }

    // Display lists as an archive could hold them: one that calls itself, one without
    // an end command, two that name host memory to write to and one that names host
    // memory to read from.
    static void WriteHostileLists(const std::filesystem::path& dir) {
        DisplayList self;
        // The call stands before the probe, so the probes run while the nested calls return.
        self.Op(op::kDlHash).Hash(crc64_path_hash("hostile/self")).Probe(11).End(4);
        WriteFile(dir / "self", DisplayListEntry(4, { self.Data(), self.Data() + self.Size() }));
        // Binary lists are read up to their end command; XML ones may lack it.
        WriteFile(dir / "open", "<DisplayList Version=\"0\"><PipeSync/><PipeSync/></DisplayList>");
        DisplayList writes;
        // The Raw slot is the second half of the read command. The probe behind both writes shows
        // that refusing them doesn't end the list.
        writes.Op(op::kReadFb, 0, 0x10000000).Raw(0, (4u << 16) | 4).Op(op::kCopyFb, 0, 0x20000000).Probe(11).End(4);
        WriteFile(dir / "writes", DisplayListEntry(4, { writes.Data(), writes.Data() + writes.Size() }));
        DisplayList reads;
        // Four commands that take an address, each with a different one, so that the log tells
        // them apart. The move-word command aims at segment 5, at 4 bytes per segment, and the Raw
        // slot belongs to the vertex load by path.
        reads.Op(op::kY3dex2Vtx, (1 << 12) | (1 << 1), 0x30000000)
            .Op(op::kY3dex2MoveWord, (6 << 16) | (5 * 4), 0x40000000)
            .Op(op::kPushCd, 0, 0x50000000)
            .Op(op::kVtxFilepath, 0, 0x60000000)
            .Raw(0, 0)
            .Probe(11)
            .End(4);
        WriteFile(dir / "reads", DisplayListEntry(4, { reads.Data(), reads.Data() + reads.Size() }));
        DisplayList dialect;
        // Read up to its Y3DEX2 end; run in Y3D, it ends at the one before.
        dialect.Op(op::kUcodeSwitch, Yarro::UCODE_Y3D).Probe(11).End(Yarro::UCODE_Y3D).End(Yarro::UCODE_Y3DEX2);
        WriteFile(dir / "dialect", DisplayListEntry(4, { dialect.Data(), dialect.Data() + dialect.Size() }));
        const uint8_t tiny[4] = {};
        WriteFile(dir / "tiny", BlobOf(tiny, 4));
        // A list that calls itself twice by path, the path behind a hundred prefixes:
        // two calls at each of the 256 levels the stack allows would run for ever.
        std::string call = "<CallDisplayList Path=\"";
        // A hundred prefixes of 7 bytes and the 12 bytes of "hostile/loop" make the 712-byte path
        // that the work budget test calculates with. Change one and the other must follow.
        for (int i = 0; i < 100; i++) {
            call += "__VRK__";
        }
        call += "hostile/loop\"/>";
        WriteFile(dir / "loop", "<DisplayList Version=\"0\">" + call + call + "</DisplayList>");
        DisplayList unknown;
        for (int i = 0; i < 1000; i++) {
            unknown.Op(0x04);
        }
        unknown.Probe(11).End(4);
        WriteFile(dir / "unknown", DisplayListEntry(4, { unknown.Data(), unknown.Data() + unknown.Size() }));
    }

    ContextScope mContext;
};

// Paths in commands carry the prefix, while the hashes are taken over the path without it; both
// forms name the same resource.
const char kSubPath[] = "__VRK__lists/sub";
const char kMissingPath[] = "__VRK__lists/none";
const uint64_t kSubHash = crc64_path_hash("lists/sub");
const uint64_t kMissingHash = crc64_path_hash("lists/none");

TEST_F(ResourceCommandsTest, ListsByPathAreCalledOrBranchedTo) {
    DisplayList root;
    // With w0 at zero the command is a call, so the list goes on behind it. The missing list is
    // passed over, and 12 still runs.
    root.Probe(10).Op(op::kDlFilepath, 0, Pointer(kSubPath)).Op(op::kDlFilepath, 0, Pointer(kMissingPath)).Probe(12);
    // Bit 16 makes it a branch: nothing is returned to, so 99 must not show up.
    root.Op(op::kDlFilepath, 1 << 16, Pointer(kSubPath)).Probe(99).End(4);
    RunFrame(root);
    EXPECT_THAT(Probes(), ElementsAre(10, 11, 12, 11));
}

TEST_F(ResourceCommandsTest, ListsByHashAreCalledAfterTheirTwoSlots) {
    DisplayList root;
    // The hash fills the slot after its command. That slot has to be skipped for a missing list
    // too, or the hash would be run as a command.
    root.Probe(10).Op(op::kDlHash).Hash(kSubHash).Op(op::kDlHash).Hash(kMissingHash).Probe(12).End(4);
    RunFrame(root);
    EXPECT_THAT(Probes(), ElementsAre(10, 11, 12));
}

TEST_F(ResourceCommandsTest, TheDepthBranchComparesWithAVertexDepth) {
    struct Case {
        const char* name;
        uint32_t vertex;
        uint32_t depth;
        uint32_t extraMode;
        uint64_t hash;
        std::vector<int> probes;
    };
    // The vertex depth is 100 in each case. The branch is taken when that depth is not above the
    // given one: 100 against 100 branches and 100 against 99 doesn't. A taken branch never comes
    // back, so 12 is absent from those rows.
    const Case cases[] = {
        { "equal depth branches", 0, 100, 0, kSubHash, { 10, 11 } },
        { "smaller depth goes on", 0, 99, 0, kSubHash, { 10, 12 } },
        { "the always bit branches", 0, 0, Yarro::kExtraGeometryAlwaysBranchZ, kSubHash, { 10, 11 } },
        { "a missing list goes on", 0, 100, 0, kMissingHash, { 10, 12 } },
        { "a vertex outside the cache is skipped", 80, 100, 0, kSubHash, { 10, 12 } },
    };
    LogCapture logs;
    for (const Case& c : cases) {
        // The probe log grows from run to run, so each case starts with an empty one.
        gfx.log.Clear();
        interpreter->Qsp.Vertices[0].z = 100.0f;
        interpreter->Qsp.ExtraGeometryMode = c.extraMode;
        DisplayList root;
        root.Probe(10).Op(op::kBranchZ, c.vertex, c.depth).Hash(c.hash).Probe(12).End(4);
        RunFrame(root);
        EXPECT_EQ(Probes(), c.probes) << c.name;
    }
    EXPECT_TRUE(logs.HasPrefix(spdlog::level::warn, "G_BRANCH_Z_VRK: vertex index 80 out of range"));
}

TEST_F(ResourceCommandsTest, MatricesComeFromResourcesByPathOrHash) {
    const char path[] = "__VRK__matrices/shift";
    DisplayList byPath;
    // In this dialect the matrix flags sit in the low bits of w0 with bit 0 stored inverted, hence
    // the exclusive or. The other dialect, below, takes them from bit 16 up without the inversion.
    byPath.Op(op::kMtxFilepath, 0x02 ^ 1, Pointer(path)).End(4);
    RunFrame(byPath);
    EXPECT_EQ(interpreter->Qsp.Modelview[0].m[12], 0.5f);

    // Put back to zero, so that the result of the run before can't satisfy the next check.
    interpreter->Qsp.Modelview[0].m[12] = 0.0f;
    DisplayList y3d;
    y3d.Op(op::kMtxFilepath, 0x02 << 16, Pointer(path)).End(1);
    RunFrame(y3d, 1);
    EXPECT_EQ(interpreter->Qsp.Modelview[0].m[12], 0.5f);

    interpreter->Qsp.Modelview[0].m[12] = 0.0f;
    DisplayList byHash;
    // The second command names no resource. The matrix of the first must survive it, and the probe
    // shows the list goes on.
    byHash.Op(op::kMtxHash, 0x02 ^ 1).Hash(crc64_path_hash("matrices/shift")).Op(op::kMtxHash).Hash(kMissingHash);
    byHash.Probe(10).End(4);
    RunFrame(byHash);
    EXPECT_EQ(interpreter->Qsp.Modelview[0].m[12], 0.5f);
    EXPECT_THAT(Probes(), ElementsAre(10));
}

TEST_F(ResourceCommandsTest, HashedVerticesAreResolvedOnceAndCachedInTheList) {
    DisplayList list;
    // The first word asks for two vertices ending before cache slot 2, so they land in slots 0 and
    // 1. w1 is a byte offset into the resource: 24 skips one record, and the x values are those of
    // the second and third, 0.25 and 0.5.
    list.Op(op::kVtxHash, (2 << 12) | (2 << 1), sizeof(Vtx)).Hash(crc64_path_hash("geometry/verts")).End(4);
    RunFrame(list);
    EXPECT_FLOAT_EQ(interpreter->Qsp.Vertices[0].x, 0.25f);
    EXPECT_FLOAT_EQ(interpreter->Qsp.Vertices[1].x, 0.5f);
    const uint64_t resolved = list.At(0)->w1;
    // The run replaces the offset in w1 with the address of the vertices. The size of the value
    // tells the two apart: an offset such as 24 is small, an address is at least 0x100000.
    EXPECT_GE(resolved, 0x100000u);
    EXPECT_EQ(reinterpret_cast<const Vtx*>(resolved)->pos[0], 0.25f);

    // A second run uses the pointer without a lookup: a wrong hash changes nothing.
    *list.At(1) = Gfx { 0, 1 };
    interpreter->Qsp.Vertices[0].x = 0.0f;
    RunFrame(list);
    EXPECT_FLOAT_EQ(interpreter->Qsp.Vertices[0].x, 0.25f);
    EXPECT_EQ(list.At(0)->w1, resolved);

    DisplayList missing;
    // A failed lookup writes nothing back, so w1 keeps its offset of 0.
    missing.Op(op::kVtxHash, (2 << 12) | (2 << 1), 0).Hash(kMissingHash).Probe(10).End(4);
    RunFrame(missing);
    EXPECT_EQ(missing.At(0)->w1, 0u);
    EXPECT_THAT(Probes(), ElementsAre(10));
}

TEST_F(ResourceCommandsTest, VerticesByPathStartAtTheGivenRecord) {
    const char path[] = "__VRK__geometry/verts";
    DisplayList list;
    // The second slot holds the count, 2, then the first cache slot, 3, and the first record, 1.
    // Records 1 and 2 thus land in slots 3 and 4. Unlike the load by hash, the start is given in
    // records, not bytes.
    list.Op(op::kVtxFilepath, 0, Pointer(path)).Raw(2, (3u << 16) | 1);
    // Probe 99 sits where the second slot of the load is expected. It must be skipped with the
    // command even though the path names nothing, so 10 alone is seen.
    list.Op(op::kVtxFilepath, 0, Pointer(kMissingPath)).Probe(99).Probe(10).End(4);
    RunFrame(list);
    EXPECT_FLOAT_EQ(interpreter->Qsp.Vertices[3].x, 0.25f);
    EXPECT_FLOAT_EQ(interpreter->Qsp.Vertices[4].x, 0.5f);
    EXPECT_THAT(Probes(), ElementsAre(10));
}

TEST_F(ResourceCommandsTest, LightBlocksMoveFromResourcesInEitherEncoding) {
    const uint64_t hash = crc64_path_hash("lights/block");
    DisplayList y3dex2;
    // Index 10 with offset 48 selects light 0, which receives the block from its first byte: the
    // colour starts with 1 and the attenuation at offset 14 reads 15.
    y3dex2.Op(op::kMovememHash, 0, (10u << 24) | (48u << 16)).Hash(hash).End(4);
    RunFrame(y3dex2);
    EXPECT_EQ(interpreter->Qsp.Lights[0].Colour[0], 1);
    EXPECT_EQ(interpreter->Qsp.Lights[0].QuadraticAttenuation, 15);

    DisplayList y3d;
    // This dialect names the light by the index byte alone: 0x88 is light 1 and 0x86 is light 0.
    // The second command names a missing block, so light 0 must keep the 1 it got from the first
    // list.
    y3d.Op(op::kMovememHash, 0, (0x88u << 24) | (1u << 8)).Hash(hash);
    y3d.Op(op::kMovememHash, 0, 0x86u << 24).Hash(kMissingHash).Probe(10).End(1);
    RunFrame(y3d, 1);
    // The flag skips the first 8 bytes.
    EXPECT_EQ(interpreter->Qsp.Lights[1].Colour[0], 9);
    EXPECT_EQ(interpreter->Qsp.Lights[0].Colour[0], 1);
    EXPECT_THAT(Probes(), ElementsAre(10));
}

TEST_F(ResourceCommandsTest, GraphicsResourcesServeTheSameCommands) {
    const char matrix[] = "__VRK__matrices/real";
    // The same commands as in the tests above, now over display list, matrix and vertex resources
    // instead of blobs.
    DisplayList root;
    root.Probe(10).Op(op::kDlHash).Hash(crc64_path_hash("lists/real")).Probe(12);
    // The matrix has to come before the vertices, because they are transformed when they are
    // loaded. It doubles the axes, so the stored 3 and -2 become 6 and -4, while w stays 1.
    root.Op(op::kMtxFilepath, 0x02 ^ 1, Pointer(matrix));
    root.Op(op::kVtxHash, (1 << 12) | (1 << 1), 0).Hash(crc64_path_hash("geometry/real")).End(4);
    RunFrame(root);
    EXPECT_THAT(Probes(), ElementsAre(10, 13, 12));
    EXPECT_FLOAT_EQ(interpreter->Qsp.Vertices[0].x, 6.0f);
    EXPECT_FLOAT_EQ(interpreter->Qsp.Vertices[0].y, -4.0f);
    EXPECT_FLOAT_EQ(interpreter->Qsp.Vertices[0].w, 1.0f);
}

TEST_F(ResourceCommandsTest, VertexLoadsPastTheEndOfTheirResourceAreSkipped) {
    LogCapture log;
    DisplayList list;
    // Two vertices from the fourth of four, then one from past the end by path.
    const char path[] = "__VRK__geometry/verts";
    // The load starts at byte 72 and needs 48 bytes, so it would end at 120, past the 112 the
    // resource holds. The load by path starts at byte 96 and would also end at 120.
    list.Op(op::kVtxHash, (2 << 12) | (2 << 1), 3 * sizeof(Vtx)).Hash(crc64_path_hash("geometry/verts"));
    list.Op(op::kVtxFilepath, 0, Pointer(path)).Raw(1, 4).Probe(10).End(4);
    // A value found in none of the four records, so an unchanged slot proves that nothing was
    // loaded.
    interpreter->Qsp.Vertices[0].x = -1.0f;
    RunFrame(list);
    EXPECT_THAT(Probes(), ElementsAre(10));
    EXPECT_FLOAT_EQ(interpreter->Qsp.Vertices[0].x, -1.0f);
    // Not resolved: the offset stays for the next run to refuse again.
    EXPECT_EQ(list.At(0)->w1, 3 * sizeof(Vtx));
    // A blob holds its 96 bytes and 16 zero bytes.
    EXPECT_TRUE(log.Contains("Vertex load of 2 vertices at byte 72 of a vertex array of 112 bytes")) << log.Text();
    EXPECT_TRUE(log.Contains("Vertex load of 1 vertices at byte 96 of a vertex array of 112 bytes"));
}

TEST_F(ResourceCommandsTest, CommandsRefuseResourcesOfAnotherKind) {
    LogCapture log;
    const uint64_t vertices = crc64_path_hash("geometry/real");
    DisplayList root;
    // The hashes do name resources, but of the wrong kind, so each lookup succeeds and the kind is
    // what gets the command refused. The list must still reach its probe.
    root.Op(op::kMtxHash, 0x02 ^ 1).Hash(vertices).Op(op::kDlHash).Hash(vertices);
    root.Op(op::kVtxHash, (1 << 12) | (1 << 1), 0).Hash(crc64_path_hash("matrices/real")).Probe(10).End(4);
    RunFrame(root);
    EXPECT_THAT(Probes(), ElementsAre(10));
    EXPECT_TRUE(log.Contains("names geometry/real, which is not a matrix")) << log.Text();
    EXPECT_TRUE(log.Contains("names geometry/real, which is not a display list"));
    EXPECT_TRUE(log.Contains("names matrices/real, which is not a vertex array"));
}

TEST_F(ResourceCommandsTest, ShortMemoryMoveResourceIsRefused) {
    LogCapture log;
    DisplayList y3d;
    // The blob of 4 bytes counts as 20 with its padding, still short of the 24 this command reads.
    y3d.Op(op::kMovememHash, 0, (0x88u << 24) | (1u << 8)).Hash(crc64_path_hash("hostile/tiny")).Probe(10).End(1);
    RunFrame(y3d, 1);
    EXPECT_THAT(Probes(), ElementsAre(10));
    // A blob holds its bytes and 16 zero bytes.
    EXPECT_TRUE(log.Contains("VRK_G_MOVEMEM_HASH: the resource holds 20 bytes, 24 are read")) << log.Text();
}

TEST_F(ResourceCommandsTest, ListThatCallsItselfStopsAtTheNestingLimit) {
    LogCapture log;
    DisplayList root;
    root.Op(op::kDlHash).Hash(crc64_path_hash("hostile/self")).Probe(10).End(4);
    RunFrame(root);
    // Run a second time to show that nesting is reported once per list and not once per frame.
    RunFrame(root);
    const auto probes = Probes();
    ASSERT_FALSE(probes.empty());
    // The last probe is the root's own: after the refused call all the nested lists return and the
    // root goes on.
    EXPECT_EQ(probes.back(), 10);
    // Every nested copy but the refused innermost one runs its probe, in each frame.
    const auto nested = std::count(probes.begin(), probes.end(), 11);
    EXPECT_GT(nested, 0);
    // The root takes one of the 256 levels, which leaves 255 for the nested copies. The total over
    // both frames must therefore be a multiple of 255.
    EXPECT_EQ(nested % static_cast<long>(Yarro::kMaxCommandStackDepth - 1), 0);
    EXPECT_EQ(log.CountContaining(spdlog::level::warn, "nests deeper than 256 lists"), 1u) << log.Text();
    EXPECT_TRUE(Yarro::gfx_command_state().Stack.empty());
}

TEST_F(ResourceCommandsTest, ListWithoutAnEndReturnsAtItsLastCommand) {
    LogCapture log;
    DisplayList root;
    // Probe 12 shows that control comes back to the caller although the called list has no end
    // command.
    root.Probe(10).Op(op::kDlHash).Hash(crc64_path_hash("hostile/open")).Probe(12).End(4);
    RunFrame(root);
    EXPECT_THAT(Probes(), ElementsAre(10, 12));
    EXPECT_TRUE(log.Contains("runs past its last command without an end")) << log.Text();
}

TEST_F(ResourceCommandsTest, ListsFromAnArchiveDoNotWriteThroughHostAddresses) {
    LogCapture log;
    DisplayList root;
    root.Probe(10).Op(op::kDlHash).Hash(crc64_path_hash("hostile/writes")).Probe(12).End(4);
    RunFrame(root);
    // Each refused command is passed over by itself: the archive list still reaches 11 and its
    // caller 12.
    EXPECT_THAT(Probes(), ElementsAre(10, 11, 12));
    EXPECT_TRUE(log.Contains("G_READFB in a display list from an archive names host address 0x10000000")) << log.Text();
    EXPECT_TRUE(log.Contains("G_COPYFB in a display list from an archive names host address 0x20000000"));
}

TEST_F(ResourceCommandsTest, ListsFromAnArchiveReadOnlyThroughTheirOwnTexts) {
    LogCapture log;
    DisplayList root;
    root.Probe(10).Op(op::kDlHash).Hash(crc64_path_hash("hostile/reads")).Probe(12).End(4);
    RunFrame(root);
    EXPECT_THAT(Probes(), ElementsAre(10, 11, 12));
    for (const char* address : { "0x30000000", "0x40000000", "0x50000000", "0x60000000" }) {
        EXPECT_TRUE(log.Contains(std::string("names host address ") + address + ", which is not its own"))
            << address << "\n"
            << log.Text();
    }
    // The segment must be left untouched, since a stored address would be used by later commands
    // that go through segment 5.
    EXPECT_EQ(interpreter->Segments[5], 0u);
}

TEST_F(ResourceCommandsTest, AListFromAnArchiveThatSwitchesDialectsGivesItsCallerItsOwnBack) {
    DisplayList root;
    // The caller ends with a Y3DEX2 end command, which is understood only if the call gives back
    // the dialect that was in force before it.
    root.Probe(10).Op(op::kDlHash).Hash(crc64_path_hash("hostile/dialect")).Probe(12).End(Yarro::UCODE_Y3DEX2);
    RunFrame(root);
    // The caller's end command still ends it.
    EXPECT_THAT(Probes(), ElementsAre(10, 11, 12));
    EXPECT_EQ(Yarro::gfx_command_state().Ucode, Yarro::UCODE_Y3DEX2);
}

TEST_F(ResourceCommandsTest, ARunStopsAtItsCommandBudgetAndReportsOnce) {
    LogCapture log;
    auto& state = Yarro::gfx_command_state();
    // The command state is shared by the whole process, so the budget is put back before the
    // checks. No check that could leave the test early may stand between the two.
    const uint64_t budget = state.CommandBudget;
    state.CommandBudget = 1000;
    DisplayList spin;
    // With bit 16 set the command jumps to the address in w1 and takes no hash slot.
    spin.Probe(10).Op(op::kDlHash, 1 << 16);
    // A jump back to its own start, taken once the list is complete.
    spin.At(1)->w1 = Pointer(spin.Data());
    RunFrame(spin);
    RunFrame(spin);
    state.CommandBudget = budget;
    // A lap is two commands, one of them a probe, so a budget of 1000 gives about 500 probes a
    // frame and at most 1000 over both frames.
    EXPECT_GE(Probes().size(), 500u);
    EXPECT_LE(Probes().size(), 1000u);
    EXPECT_EQ(log.CountContaining(spdlog::level::warn, "ran more than 1000 commands in one frame"), 1u) << log.Text();
    EXPECT_TRUE(state.Stack.empty());
}

// The most a list from an archive can ask of one frame: a resource found by path at
// every command, without end. The run ends at the archive work budget, counted in plain
// commands, which the frame's commands show.
TEST_F(ResourceCommandsTest, AListFromAnArchiveStopsAtTheArchiveWorkBudget) {
    LogCapture log;
    auto& state = Yarro::gfx_command_state();
    DisplayList root;
    root.Probe(10).Op(op::kDlHash).Hash(crc64_path_hash("hostile/loop")).Probe(12).End(4);
    RunFrame(root);
    // Running out of budget ends the whole run, not just the archive's list, so the root's probe
    // 12 is never reached.
    EXPECT_THAT(Probes(), ElementsAre(10));
    // Every command of the list finds a resource by a path of 712 bytes: the run ends
    // at the first one past the budget.
    const uint64_t commandWork = Yarro::kResourceCommandWork + 712 / Yarro::kPathBytesPerWork;
    EXPECT_GT(state.ArchiveWork, Yarro::kDefaultArchiveWorkBudget);
    EXPECT_LE(state.ArchiveWork, Yarro::kDefaultArchiveWorkBudget + commandWork);
    // The bound allows two commands run for each lookup the budget can pay for, and two more for
    // the root's probe and call.
    EXPECT_LE(state.CommandsRun, 2 * (Yarro::kDefaultArchiveWorkBudget / commandWork) + 2);
    EXPECT_EQ(log.CountContaining(spdlog::level::warn, "Display lists from archives did more than 1048576 commands' "
                                                       "work in the frame"),
              1u)
        << log.Text();
    EXPECT_TRUE(state.Stack.empty());

    // The next frame starts with the whole budget and reports nothing again.
    RunFrame(root);
    EXPECT_EQ(log.CountContaining(spdlog::level::warn, "Display lists from archives did more than"), 1u);
}

TEST_F(ResourceCommandsTest, UnknownCommandsAreLoggedOncePerList) {
    LogCapture log;
    DisplayList root;
    // The root holds 2 unknown commands and the archive list 1000, so two frames meet 2004 of
    // them, yet two lines are logged. Unknown commands are stepped over one at a time, so the
    // probes behind them still run.
    root.Op(0x04).Op(0x04).Op(op::kDlHash).Hash(crc64_path_hash("hostile/unknown")).Probe(12).End(4);
    RunFrame(root);
    RunFrame(root);
    EXPECT_THAT(Probes(), ElementsAre(11, 12, 11, 12));
    // One line for the test's own list, one for the archive's.
    EXPECT_EQ(log.CountContaining(spdlog::level::critical, "Unhandled OP code: 0x4, for loaded ucode: 4"), 2u)
        << log.Text();
}

} // namespace

}  // namespace resource_commands_test
} // namespace qztest
