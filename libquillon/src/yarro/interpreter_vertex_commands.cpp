// Command handlers of the vertex stage: operand layouts of every dialect and the
// port's resource variants of the matrix, vertex and memory-move commands.
#include "yarro/interpreter.h"
#include "yarro/interpreter_handlers.h"
#include "yarro/interpreter_resources.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace Yarro {

namespace {

Interpreter* Interp() {
    return Interpreter::GetInstance().get();
}

// Takes bits 16-23 of the first word; the cast drops the opcode above them, so 0x01020040 gives
// 0x02.
uint8_t MtxParamsY3d(const Gfx* cmd) {
    return static_cast<uint8_t>(cmd->w0 >> 16);
}

// The parameters sit in the low byte here, with bit 0 stored the other way round. Both dialects
// end in the same GfxSpMatrix, so the XOR brings bit 0 to one meaning: 0x02 becomes 0x03 and 0x01
// becomes 0x00.
uint8_t MtxParamsY3dex2(const Gfx* cmd) {
    return static_cast<uint8_t>(cmd->w0 & 0xFF) ^ 1;
}

// Parameters of the port's matrix commands follow the loaded dialect.
uint8_t MtxParamsForUcode(const Gfx* cmd) {
    return gfx_command_state().Ucode == UCODE_Y3DEX2 ? MtxParamsY3dex2(cmd) : MtxParamsY3d(cmd);
}

void ApplyMatrix(uint8_t parameters, uint64_t addressWord) {
    Interpreter* interpreter = Interp();
    const auto* matrix = reinterpret_cast<const Mtx*>(interpreter->SegPointer(addressWord));
    if (matrix == nullptr) {
        SPDLOG_WARN("G_MTX: no matrix at 0x{:X}, command skipped", addressWord);
        return;
    }
    interpreter->GfxSpMatrix(parameters, matrix);
}

// The index is signed because Y3dex2First subtracts and may go below zero. Such a load must stop
// before the cast to size_t, which would turn -3 into a huge index.
void LoadVertices(int64_t firstIndex, uint64_t count, uint64_t addressWord) {
    Interpreter* interpreter = Interp();
    if (firstIndex < 0) {
        SPDLOG_WARN("Vertex load of {} vertices at index {} exceeds the {} loadable vertices, command skipped", count,
                    firstIndex, kLoadableVertexCount);
        return;
    }
    const auto* vertices = reinterpret_cast<const Vtx*>(interpreter->SegPointer(addressWord));
    interpreter->GfxSpVertex(count, static_cast<size_t>(firstIndex), vertices);
}

// The Y3DEX2 vertex layout: count in bits 12-19, end index (count + first) in bits 1-7.
uint64_t Y3dex2Count(const Gfx* cmd) {
    return (cmd->w0 >> 12) & 0xFF;
}

// Both fields are signed before the subtraction, so an end smaller than the count gives a negative
// index for LoadVertices to reject. With 0x0100400C the count is 4, the end 6 and the first index
// 2.
int64_t Y3dex2First(const Gfx* cmd) {
    return static_cast<int64_t>((cmd->w0 >> 1) & 0x7F) - static_cast<int64_t>(Y3dex2Count(cmd));
}

// Whether count whole vertices starting offset bytes into a vertex resource lie inside
// it; logs once per resource when they do not.
bool VerticesFit(const GfxResourceData& resource, uint64_t offset, uint64_t count) {
    // The offset is tested first so that the unsigned subtraction cannot wrap, and dividing the
    // remainder avoids the overflow that multiplying a huge count could cause.
    if (offset <= resource.Size && count <= (resource.Size - offset) / sizeof(Vtx)) {
        return true;
    }
    gfx_report_once(resource.Data, fmt::format("Vertex load of {} vertices at byte {} of a vertex array of {} "
                                               "bytes; the command is skipped",
                                               count, offset, resource.Size));
    return false;
}

} // namespace

bool gfx_mtx_handler_y3d(Gfx**, Gfx* cmd) {
    ApplyMatrix(MtxParamsY3d(cmd), cmd->w1);
    return false;
}

bool gfx_mtx_handler_y3dex2(Gfx**, Gfx* cmd) {
    ApplyMatrix(MtxParamsY3dex2(cmd), cmd->w1);
    return false;
}

void ApplyMatrixResource(const GfxResourceData& matrix, const Gfx* cmd) {
    if (matrix.Data != nullptr && matrix.Size >= sizeof(Mtx)) {
        Interp()->GfxSpMatrix(MtxParamsForUcode(cmd), static_cast<const Mtx*>(matrix.Data));
    }
}

bool gfx_mtx_filepath_handler_custom(Gfx**, Gfx* cmd) {
    ApplyMatrixResource(gfx_resource_by_path(reinterpret_cast<const char*>(cmd->w1), GfxResourceKind::Matrix), cmd);
    return false;
}

bool gfx_mtx_hash_handler_custom(Gfx** cmd0, Gfx* cmd) {
    // The hash fills the slot after the command. Stepping onto it must happen even when the lookup
    // fails, or the hash would be run as a command; cmd still points at the first slot.
    ++(*cmd0);
    ApplyMatrixResource(gfx_resource_by_hash(gfx_slot_hash(*cmd0), GfxResourceKind::Matrix), cmd);
    return false;
}

bool gfx_pop_mtx_handler_y3d(Gfx**, Gfx*) {
    Interp()->GfxSpPopMatrix(1);
    return false;
}

bool gfx_pop_mtx_handler_y3dex2(Gfx**, Gfx* cmd) {
    // The operand is a byte count and a matrix takes 64 bytes, so 128 pops two. The quotient is
    // capped rather than truncated, because a count of 0x100000000 cut to 32 bits would pop none.
    const uint64_t count = cmd->w1 >> 6;
    Interp()->GfxSpPopMatrix(count > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(count));
    return false;
}

bool gfx_movemem_handler_y3d(Gfx**, Gfx* cmd) {
    Interpreter* interpreter = Interp();
    const void* data = reinterpret_cast<const void*>(interpreter->SegPointer(cmd->w1));
    if (data != nullptr) {
        interpreter->GfxSpMovemem(static_cast<uint8_t>(cmd->w0 >> 16), data);
    }
    return false;
}

bool gfx_movemem_handler_y3dex2(Gfx**, Gfx* cmd) {
    Interpreter* interpreter = Interp();
    const void* data = reinterpret_cast<const void*>(interpreter->SegPointer(cmd->w1));
    if (data != nullptr) {
        const uint8_t offset = static_cast<uint8_t>(((cmd->w0 >> 8) & 0xFF) * 8);
        interpreter->GfxSpMovememY3dex2(static_cast<uint8_t>(cmd->w0), offset, data);
    }
    return false;
}

bool gfx_movemem_hash_handler_custom(Gfx** cmd0, Gfx* cmd) {
    ++(*cmd0);
    const auto resource = gfx_resource_by_hash(gfx_slot_hash(*cmd0), GfxResourceKind::AnyData);
    const auto* data = static_cast<const uint8_t*>(resource.Data);
    if (data == nullptr) {
        return false;
    }
    // Three bytes are packed into the second word: 0x0A180100 gives index 0x0A, offset 0x18 and
    // flag 1.
    const uint8_t index = static_cast<uint8_t>(cmd->w1 >> 24);
    const uint8_t offset = static_cast<uint8_t>(cmd->w1 >> 16);
    const uint8_t flag = static_cast<uint8_t>(cmd->w1 >> 8);
    // A record read from the resource is at most a viewport or a light long.
    const uint64_t needed = (flag == 1 ? 8 : 0) + std::max(sizeof(Vp), sizeof(LightRecord));
    if (resource.Size < needed) {
        gfx_report_once(data, fmt::format("VRK_G_MOVEMEM_HASH: the resource holds {} bytes, {} are read; the command "
                                          "is skipped",
                                          resource.Size, needed));
        return false;
    }
    // Only this call receives the offset. For the other dialects flag 1 moves the start past the
    // first 8 bytes, which the size test above has counted in.
    if (gfx_command_state().Ucode == UCODE_Y3DEX2) {
        Interp()->GfxSpMovememY3dex2(index, offset, data);
    } else {
        Interp()->GfxSpMovemem(index, flag == 1 ? data + 8 : data);
    }
    return false;
}

// The index is the low byte and the offset the 16 bits above it, so 0xBC00040A writes w1 to offset
// 4 of index 0x0A.
bool gfx_moveword_handler_y3d(Gfx**, Gfx* cmd) {
    Interp()->GfxSpMoveWord(static_cast<uint8_t>(cmd->w0), static_cast<uint16_t>(cmd->w0 >> 8), cmd->w1, false);
    return false;
}

// The two fields change places in this dialect: low bits of 0x0A0004 name the same index 0x0A and
// offset 4.
bool gfx_moveword_handler_y3dex2(Gfx**, Gfx* cmd) {
    Interp()->GfxSpMoveWord(static_cast<uint8_t>(cmd->w0 >> 16), static_cast<uint16_t>(cmd->w0), cmd->w1, true);
    return false;
}

bool gfx_texture_handler(Gfx**, Gfx* cmd) {
    Interp()->GfxSpTexture(static_cast<uint16_t>(cmd->w1 >> 16), static_cast<uint16_t>(cmd->w1),
                           static_cast<uint8_t>((cmd->w0 >> 8) & 0x7), static_cast<uint8_t>((cmd->w0 >> 11) & 0x7));
    return false;
}

bool gfx_vtx_handler_y3d(Gfx**, Gfx* cmd) {
    LoadVertices(static_cast<int64_t>((cmd->w0 >> 16) & 0xF), (cmd->w0 & 0xFFFF) / sizeof(Vtx), cmd->w1);
    return false;
}

bool gfx_vtx_handler_y3dex(Gfx**, Gfx* cmd) {
    // The index is stored doubled in bits 16-23, hence the shift by 17. For 0x04041000 the first
    // index is 2 and the count is 4.
    LoadVertices(static_cast<int64_t>((cmd->w0 >> 17) & 0x7F), (cmd->w0 >> 10) & 0x3F, cmd->w1);
    return false;
}

bool gfx_vtx_handler_y3dex2(Gfx**, Gfx* cmd) {
    LoadVertices(Y3dex2First(cmd), Y3dex2Count(cmd), cmd->w1);
    return false;
}

bool gfx_vtx_filepath_handler_custom(Gfx** cmd0, Gfx* cmd) {
    // The second slot holds the count in one word and, in the other, the first index above a
    // 16-bit vertex offset. It is passed before the lookup, so a failed one still uses up both
    // slots.
    ++(*cmd0);
    const Gfx* second = *cmd0;
    const auto resource = gfx_resource_by_path(reinterpret_cast<const char*>(cmd->w1), GfxResourceKind::Vertices);
    const auto* base = static_cast<const Vtx*>(resource.Data);
    if (base == nullptr) {
        return false;
    }
    // Nothing is masked off, so a sign-extended negative index becomes a huge number and fails the
    // range test.
    const uint64_t first = second->w1 >> 16;
    if (first > kLoadableVertexCount) {
        SPDLOG_WARN("G_VTX_VRK_FILEPATH: first index {} out of range, command skipped", first);
        return false;
    }
    const uint64_t offset = second->w1 & 0xFFFF;
    if (!VerticesFit(resource, offset * sizeof(Vtx), second->w0)) {
        return false;
    }
    Interp()->GfxSpVertex(second->w0, first, base + offset);
    return false;
}

bool gfx_vtx_hash_handler_custom(Gfx** cmd0, Gfx* cmd) {
    ++(*cmd0);
    // A small second word is still a byte offset into the resource; a larger one is the address an
    // earlier run stored here. A refused command keeps its offset, so the next run tries the
    // lookup again.
    if (cmd->w1 < 0x100000) {
        const auto resource = gfx_resource_by_hash(gfx_slot_hash(*cmd0), GfxResourceKind::Vertices);
        const auto* data = static_cast<const uint8_t*>(resource.Data);
        if (data == nullptr || !VerticesFit(resource, cmd->w1, Y3dex2Count(cmd))) {
            return false;
        }
        // Later runs of this list find the resolved pointer and skip the lookup.
        cmd->w1 = reinterpret_cast<uintptr_t>(data + cmd->w1);
    }
    LoadVertices(Y3dex2First(cmd), Y3dex2Count(cmd), cmd->w1);
    return false;
}

bool gfx_modify_vtx_handler(Gfx**, Gfx* cmd) {
    // The index is stored doubled, so 0x000A in the low half means vertex 5; the two halves of w1
    // are read as signed values.
    Interp()->GfxSpModifyVertex(static_cast<uint16_t>((cmd->w0 >> 1) & 0x7FFF), static_cast<int16_t>(cmd->w1 >> 16),
                                static_cast<int16_t>(cmd->w1));
    return false;
}

bool gfx_geometry_mode_handler_y3dex2(Gfx**, Gfx* cmd) {
    QspState& qsp = Interp()->Qsp;
    // The low 24 bits of w0 are the modes to keep, applied before w1 is ORed in so that a bit
    // named by w1 ends up set. Mode 0x5 with mask 0x4 and w1 0x2 becomes 0x6; bits 24-31 are
    // cleared unless w1 sets them.
    qsp.GeometryMode = (qsp.GeometryMode & static_cast<uint32_t>(cmd->w0 & 0xFFFFFF)) | static_cast<uint32_t>(cmd->w1);
    return false;
}

bool gfx_set_geometry_mode_handler_y3d(Gfx**, Gfx* cmd) {
    Interp()->Qsp.GeometryMode |= static_cast<uint32_t>(cmd->w1);
    return false;
}

bool gfx_clear_geometry_mode_handler_y3d(Gfx**, Gfx* cmd) {
    Interp()->Qsp.GeometryMode &= ~static_cast<uint32_t>(cmd->w1);
    return false;
}

bool gfx_extra_geometry_mode_handler_custom(Gfx**, Gfx* cmd) {
    QspState& qsp = Interp()->Qsp;
    qsp.ExtraGeometryMode =
        (qsp.ExtraGeometryMode & static_cast<uint32_t>(cmd->w0 & 0xFFFFFF)) | static_cast<uint32_t>(cmd->w1);
    return false;
}

} // namespace Yarro
