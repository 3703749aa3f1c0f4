// The check a model passes before the game reads it: every block the header names
// lies inside the model's bytes with the counts it states, and the geometry command
// list is a finite tree of whole nodes whose display-list indices, child lists and
// volume ids name what the model holds.
#include "core2/model/modelrender_internal.h"

#include <spdlog/spdlog.h>

#include <initializer_list>

using modelrender::Read;

namespace {

// Also the lowest offset a block or geometry node may have, so none can overlap the header.
constexpr int64_t kHeaderSize = 48;
constexpr int64_t kVertexHeaderSize = 24;
constexpr int64_t kVertexSize = 24;
constexpr int64_t kTableHeaderSize = 8;
constexpr int64_t kTextureEntrySize = 16;
constexpr int64_t kListHeaderSize = 8;
constexpr int64_t kCommandSize = 16;
// Compared with the top byte of a command's first word.
constexpr uint32_t kEndListOp = 0xB8;
constexpr int64_t kBoneSize = 16;
constexpr int64_t kCollisionHeaderSize = 24;
constexpr int64_t kGeoCubeSize = 4;
constexpr int64_t kCollisionTriSize = 12;
constexpr int64_t kVolumeHeaderSize = 2;
constexpr int64_t kVolumeSize = 14;
constexpr int64_t kSkinHeaderSize = 4;
constexpr int64_t kSkinGroupSize = 8;
constexpr int64_t kAnimTextureHeaderSize = 32;
// A 32-bit opcode at 0 and the 32-bit offset to the next sibling at 4.
constexpr int64_t kNodeHeadSize = 8;

// What the walk of the geometry list may read and name.
struct Limits {
    const void* model;
    int64_t size;
    // Display-list indices 0 to lists name a list (the last is the closing end command).
    int64_t lists;
    // Exclusive bound for volume ids; with 0, a node that names any volume is refused.
    int64_t volumes;
    // Shared by the whole walk through the Limits reference, so it bounds the total of visited
    // nodes and not those of one list.
    int32_t nodesLeft;
};

// The texture offset is the one 16-bit field among the header offsets; reading 32 bits there would
// take in the neighbouring bytes.
int64_t OffsetOf(const void* model, modelrender::HeaderOffset field) {
    return field == modelrender::kTextures ? Read<int16_t>(model, field) : Read<int32_t>(model, field);
}

// The sum is made in 64 bits, so offsets and counts taken from 32-bit fields cannot wrap it. The
// end may touch size: 24 bytes at 48 fit in 72 bytes but not in 71.
bool Inside(int64_t at, int64_t length, int64_t size) {
    return at >= 0 && length >= 0 && at + length <= size;
}

// Returns false so that callers can log and refuse in one statement.
bool Refuse(const char* what, int64_t at, int64_t size) {
    spdlog::warn("Model refused: {} at {} does not fit its {} bytes", what, at, size);
    return false;
}

bool VerticesFit(const void* model, int64_t at, int64_t size) {
    // The header must be inside before the count at byte 20 is read. Ten vertices then need 24 +
    // 240 = 264 bytes.
    if (!Inside(at, kVertexHeaderSize, size)) {
        return false;
    }
    return Inside(at, kVertexHeaderSize + kVertexSize * Read<uint16_t>(model, static_cast<uint32_t>(at + 20)), size);
}

// i16 count, then {i16 id, i16 n, i16 index[n]} per mesh.
bool MeshesFit(const void* model, int64_t at, int64_t size) {
    if (!Inside(at, 2, size)) {
        return false;
    }
    const int16_t count = Read<int16_t>(model, static_cast<uint32_t>(at));
    int64_t cursor = at + 2;
    for (int16_t i = 0; i < count; i++) {
        if (!Inside(cursor, 4, size)) {
            return false;
        }
        const int16_t n = Read<int16_t>(model, static_cast<uint32_t>(cursor + 2));
        if (n < 0) {
            return true;
        }
        // A mesh with 3 indices takes 4 + 6 = 10 bytes.
        cursor += 4 + 2 * int64_t { n };
    }
    // The indices of the last mesh are covered here; those of earlier meshes are covered by the
    // test of the following mesh's head.
    return cursor <= size;
}

// An 8-byte head with the i16 entry count at 4, then the entries (textures, bones).
bool TableFits(const void* model, int64_t at, int64_t size, int64_t entrySize) {
    if (!Inside(at, kTableHeaderSize, size)) {
        return false;
    }
    const int16_t count = Read<int16_t>(model, static_cast<uint32_t>(at + 4));
    // Five 16-byte entries need 8 + 80 = 88 bytes. A negative count is refused before it can
    // shrink the length.
    return count >= 0 && Inside(at, kTableHeaderSize + entrySize * count, size);
}

// u32 command count K, a word, then K commands and the end command that closes them.
int64_t ListCount(const void* model, int64_t at, int64_t size) {
    // Failure is -1 because 0 is a valid command count.
    if (!Inside(at, kListHeaderSize, size)) {
        return -1;
    }
    // Widened to 64 bits before the multiplication, so even the largest 32-bit count gives a true
    // end offset.
    const int64_t count = Read<uint32_t>(model, static_cast<uint32_t>(at));
    const int64_t end = at + kListHeaderSize + kCommandSize * count;
    // The end command is not part of the count: with K = 3 the commands start at at + 8 and the
    // end command lies at at + 56. It must be inside the model before its opcode is read.
    if (!Inside(end, kCommandSize, size) || Read<uint32_t>(model, static_cast<uint32_t>(end)) >> 24 != kEndListOp) {
        return -1;
    }
    return count;
}

bool CollisionMeshFits(const void* model, int64_t at, int64_t size) {
    if (!Inside(at, kCollisionHeaderSize, size)) {
        return false;
    }
    const int64_t cubes = Read<uint16_t>(model, static_cast<uint32_t>(at + 12));
    const int64_t triangles = Read<uint16_t>(model, static_cast<uint32_t>(at + 16));
    // Two cubes and five triangles need 24 + 8 + 60 = 92 bytes.
    return Inside(at, kCollisionHeaderSize + kGeoCubeSize * cubes + kCollisionTriSize * triangles, size);
}

// Answers -1 when the block does not fit, since 0 volumes is valid.
int64_t VolumeCount(const void* model, int64_t at, int64_t size) {
    if (!Inside(at, kVolumeHeaderSize, size)) {
        return -1;
    }
    const int64_t count = Read<uint8_t>(model, static_cast<uint32_t>(at));
    return Inside(at, kVolumeHeaderSize + kVolumeSize * count, size) ? count : -1;
}

// i16 group count, then groups {i16 x, y, z; i8 bone; u8 n; i16 vertex[n]} whose
// vertices the vertex block holds.
bool SkinningFits(const void* model, int64_t at, int64_t size, int64_t vertexCount) {
    if (!Inside(at, kSkinHeaderSize, size)) {
        return false;
    }
    const int16_t groups = Read<int16_t>(model, static_cast<uint32_t>(at));
    if (groups < 0) {
        return false;
    }
    int64_t cursor = at + kSkinHeaderSize;
    for (int16_t g = 0; g < groups; g++) {
        if (!Inside(cursor, kSkinGroupSize, size)) {
            return false;
        }
        const int64_t n = Read<uint8_t>(model, static_cast<uint32_t>(cursor + 7));
        // The index array must fit before the loop reads from it.
        if (!Inside(cursor + kSkinGroupSize, 2 * n, size)) {
            return false;
        }
        for (int64_t i = 0; i < n; i++) {
            const int16_t vertex = Read<int16_t>(model, static_cast<uint32_t>(cursor + kSkinGroupSize + 2 * i));
            // vertexCount is 0 for a model without a vertex block, so there any group that lists a
            // vertex is refused.
            if (vertex < 0 || vertex >= vertexCount) {
                return false;
            }
        }
        // Groups vary in length: one with 3 vertices takes 8 + 6 = 14 bytes.
        cursor += kSkinGroupSize + 2 * n;
    }
    return true;
}

// The bytes each opcode's fields take after the node head, before any list.
int64_t FieldBytes(int32_t opcode) {
    // Where a node ends in a list, only the fixed part counts here and CheckNode bounds the rest.
    // Opcode 12 gives 4 bytes, which reach offset 12, where its child offsets begin. A case that
    // reads a new field in CheckNode needs its size here too, or the read is not covered.
    switch (opcode) {
        case 0:
            return 16;
        case 1:
            return 32;
        case 2:
            return 2;
        case 3:
        case 5:
            return 2;
        case 6:
        case 7:
        case 16:
            return 4;
        case 8:
            return 24;
        case 10:
            return 16;
        case 12:
            return 4;
        case 13:
            return 14;
        case 14:
            return 12;
        case 15:
            return 4;
        default:
            return 0;
    }
}

// Declared ahead because CheckNode and CheckList call each other through CheckChild.
bool CheckList(Limits& limits, int64_t node, int32_t depth);

// Child offsets count from the start of the parent node, and 0 means no child. Only this step adds
// depth; siblings stay on their list's level.
bool CheckChild(Limits& limits, int64_t node, int64_t offset, int32_t depth) {
    return offset == 0 || CheckList(limits, node + offset, depth + 1);
}

// The upper bound is inclusive because the closing end command counts as an empty list: with 3
// commands, 0 to 3 pass. When lists is -1, no index passes.
bool CheckListIndex(const Limits& limits, int64_t index) {
    return index >= 0 && index <= limits.lists;
}

// Does no range test itself; the caller must have shown that the field lies inside the model.
template <typename T> int64_t Field(const Limits& limits, int64_t node, int64_t at) {
    return Read<T>(limits.model, static_cast<uint32_t>(node + at));
}

// The node's own fields, lists and children.
bool CheckNode(Limits& limits, int64_t node, int32_t opcode, int32_t depth) {
    // Covers every fixed field read in the switch, so the cases test only their variable parts.
    if (!Inside(node, kNodeHeadSize + FieldBytes(opcode), limits.size)) {
        return false;
    }
    switch (opcode) {
        case 0:
            return CheckChild(limits, node, Field<int16_t>(limits, node, 8), depth);
        case 1:
            // Two children with offsets of different width: 16 bits at 34 and 32 bits at 36.
            return CheckChild(limits, node, Field<int16_t>(limits, node, 34), depth) &&
                   CheckChild(limits, node, Field<int32_t>(limits, node, 36), depth);
        case 2:
            // An unsigned byte, so this child can start at most 255 bytes further on.
            return CheckChild(limits, node, Field<uint8_t>(limits, node, 8), depth);
        case 3:
            return CheckListIndex(limits, Field<int16_t>(limits, node, 8));
        case 5: {
            // The first index is checked apart from the rest because 0 names a list here, while
            // further on it ends the run.
            if (!CheckListIndex(limits, Field<int16_t>(limits, node, 8))) {
                return false;
            }
            // The further indices end with a 0 inside the model.
            for (int64_t at = node + 10;; at += 2) {
                if (!Inside(at, 2, limits.size)) {
                    return false;
                }
                // at is already an absolute offset, so it is passed as the node with a field
                // offset of 0.
                const int64_t index = Field<int16_t>(limits, at, 0);
                if (index == 0) {
                    return true;
                }
                if (!CheckListIndex(limits, index)) {
                    return false;
                }
            }
        }
        case 6:
            return CheckChild(limits, node, Field<int32_t>(limits, node, 8), depth);
        case 7:
            return CheckListIndex(limits, Field<int16_t>(limits, node, 10));
        case 8:
            return CheckChild(limits, node, Field<int32_t>(limits, node, 28), depth);
        case 12: {
            const int64_t children = Field<int16_t>(limits, node, 8);
            // The 32-bit child offsets start at byte 12, so three children need bytes 12 to 23.
            // This has to hold before the loop reads them.
            if (children < 0 || !Inside(node + 12, 4 * children, limits.size)) {
                return false;
            }
            for (int64_t i = 0; i < children; i++) {
                if (!CheckChild(limits, node, Field<int32_t>(limits, node, 12 + 4 * i), depth)) {
                    return false;
                }
            }
            return true;
        }
        case 13:
            return CheckChild(limits, node, Field<int16_t>(limits, node, 20), depth);
        case 14:
            return CheckChild(limits, node, Field<int16_t>(limits, node, 16), depth);
        case 15: {
            const int64_t ids = Field<uint8_t>(limits, node, 10);
            // The ids are single bytes from offset 12 on, as many as the byte at 10 says.
            if (!Inside(node + 12, ids, limits.size)) {
                return false;
            }
            for (int64_t i = 0; i < ids; i++) {
                if (Field<uint8_t>(limits, node, 12 + i) >= limits.volumes) {
                    return false;
                }
            }
            return CheckChild(limits, node, Field<int16_t>(limits, node, 8), depth);
        }
        // An opcode without a case passes on its head alone, and the walk goes on to its sibling.
        default:
            return true;
    }
}

// Walks the siblings in a loop and recurses only for children, so a long flat list does not deepen
// the call stack.
bool CheckList(Limits& limits, int64_t node, int32_t depth) {
    // Bounds the recursion. The top list has depth 0, and a list exactly at the limit still
    // passes.
    if (depth > MODEL_GEO_DEPTH_LIMIT) {
        spdlog::warn("Model refused: its geometry nests deeper than {} lists", MODEL_GEO_DEPTH_LIMIT);
        return false;
    }
    while (true) {
        // Tested for each node because offsets are signed and can lead back before the first block
        // as well as past the end.
        if (node < kHeaderSize || !Inside(node, kNodeHeadSize, limits.size)) {
            return Refuse("a geometry node", node, limits.size);
        }
        // A budget of N admits N nodes and refuses the next. An offset that leads back to an
        // earlier node would loop forever without this; a subtree reached from two parents is
        // counted twice.
        if (--limits.nodesLeft < 0) {
            spdlog::warn("Model refused: its geometry runs past {} nodes (or loops)", MODEL_GEO_NODE_BUDGET);
            return false;
        }
        if (!CheckNode(limits, node, Field<int32_t>(limits, node, 0), depth)) {
            return Refuse("a geometry node's fields", node, limits.size);
        }
        const int64_t next = Field<int32_t>(limits, node, 4);
        if (next == 0) {
            return true;
        }
        // Relative to the current node and not to the start of the list.
        node += next;
    }
}

} // namespace

// Runs in stages: first the range of each block offset, then the size of each block, and last the
// geometry walk, which needs the counts the earlier stages established. A zero offset means the
// block is absent, and its check is skipped.
bool model_layout_check(const void* model, int32_t size) {
    // The whole header must be present before its offsets are read.
    if (model == nullptr || size < kHeaderSize) {
        return false;
    }
    for (modelrender::HeaderOffset field :
         { modelrender::kGeometry, modelrender::kTextures, modelrender::kDisplayLists, modelrender::kVertices,
           modelrender::kCollision, modelrender::kBones, modelrender::kCollisionMesh, modelrender::kVolumes,
           modelrender::kMeshes, modelrender::kSkinning, modelrender::kAnimTextures }) {
        const int64_t at = OffsetOf(model, field);
        // Leaves each present block at least one byte inside the model. The block checks below
        // then start from offsets that fit the 32-bit casts of their reads.
        if (at != 0 && (at < kHeaderSize || at >= size)) {
            spdlog::warn("Model block at header offset {} lies outside the model ({} of {} bytes)",
                         static_cast<uint32_t>(field), at, size);
            return false;
        }
    }
    const auto offset = [model](modelrender::HeaderOffset field) { return OffsetOf(model, field); };
    const auto* bytes = static_cast<const uint8_t*>(model);
    const int64_t shapes = offset(modelrender::kCollision);
    // The shape check gets only the bytes from the block to the end of the model, as it knows
    // nothing of what comes before.
    if (shapes != 0 && !model_collision_list_fits(bytes + shapes, static_cast<int32_t>(size - shapes))) {
        return Refuse("the collision shapes", shapes, size);
    }
    const int64_t meshes = offset(modelrender::kMeshes);
    if (meshes != 0 && !MeshesFit(model, meshes, size)) {
        return Refuse("the mesh list", meshes, size);
    }
    const int64_t vertices = offset(modelrender::kVertices);
    if (vertices != 0 && !VerticesFit(model, vertices, size)) {
        return Refuse("the vertex block", vertices, size);
    }
    // Read only after VerticesFit has passed; the skinning check below depends on it.
    const int64_t vertexCount = vertices != 0 ? Read<uint16_t>(model, static_cast<uint32_t>(vertices + 20)) : 0;
    const int64_t textures = offset(modelrender::kTextures);
    if (textures != 0 && !TableFits(model, textures, size, kTextureEntrySize)) {
        return Refuse("the texture entries", textures, size);
    }
    const int64_t bones = offset(modelrender::kBones);
    if (bones != 0 && !TableFits(model, bones, size, kBoneSize)) {
        return Refuse("the bone table", bones, size);
    }
    const int64_t mesh = offset(modelrender::kCollisionMesh);
    if (mesh != 0 && !CollisionMeshFits(model, mesh, size)) {
        return Refuse("the collision mesh", mesh, size);
    }
    const int64_t skinning = offset(modelrender::kSkinning);
    if (skinning != 0 && !SkinningFits(model, skinning, size, vertexCount)) {
        return Refuse("the skinning block", skinning, size);
    }
    const int64_t animTextures = offset(modelrender::kAnimTextures);
    if (animTextures != 0 && !Inside(animTextures, kAnimTextureHeaderSize, size)) {
        return Refuse("the texture animation", animTextures, size);
    }
    // Starts with no lists (-1) and no volumes (0), so a model without those blocks is refused if
    // its geometry names one.
    Limits limits { model, size, -1, 0, MODEL_GEO_NODE_BUDGET };
    if (const int64_t volumes = offset(modelrender::kVolumes); volumes != 0) {
        // Both counts must be in place before CheckList runs, because the walk compares node
        // indices and ids with them.
        limits.volumes = VolumeCount(model, volumes, size);
        if (limits.volumes < 0) {
            return Refuse("the camera volumes", volumes, size);
        }
    }
    if (const int64_t lists = offset(modelrender::kDisplayLists); lists != 0) {
        limits.lists = ListCount(model, lists, size);
        if (limits.lists < 0) {
            return Refuse("the display lists", lists, size);
        }
    }
    const int64_t geometry = offset(modelrender::kGeometry);
    // A model without geometry passes once its other blocks fit.
    return geometry == 0 || CheckList(limits, geometry, 0);
}
