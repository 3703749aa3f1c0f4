// Control commands: calls and branches into other display lists (by address, segment
// index, resource path or path hash), returns, markers, directory records and tags.
#include "yarro/interpreter.h"
#include "yarro/interpreter_handlers.h"
#include "yarro/interpreter_resources.h"

#include <spdlog/spdlog.h>

namespace Yarro {

namespace {

// Turns control commands into moves of the command pointer. The call and branch handlers resolve a
// target from an address, segment index, path or hash; all but the branching hash command, which
// jumps in place, then go through CallOrBranch to gfx_call or gfx_branch. A handler returns true
// when the pointer is already placed and false to let the dispatcher step one slot. Two-slot
// commands move the pointer through cmd0 once themselves, so that final step lands after both
// slots.
constexpr uint64_t kBranchBit = 1ull << 16;
constexpr uint8_t kTagOpen = 7;
constexpr uint8_t kTagClose = 8;

// The bit sits below the opcode byte: 0xDE010000 branches, 0xDE000000 calls.
bool IsBranch(const Gfx* cmd) {
    return (cmd->w0 & kBranchBit) != 0;
}

// Calls target, or branches to it; a null target, or one nested too deep, skips the
// command.
bool CallOrBranch(Gfx* target, Gfx* cmd, bool branch, GfxListBounds bounds = {}) {
    if (target == nullptr) {
        return false;
    }
    if (branch) {
        return gfx_branch(target, cmd, bounds);
    }
    // False even after a successful call: the dispatcher then steps the caller's own slot, so the
    // return resumes at the next command.
    gfx_call(target, cmd, bounds);
    return false;
}

// The display list resource a command names, with its bounds.
bool CallOrBranchList(const GfxResourceData& list, Gfx* cmd, bool branch) {
    if (list.Size < sizeof(Gfx)) {
        return false;
    }
    return CallOrBranch(static_cast<Gfx*>(list.Data), cmd, branch, gfx_bounds_of(list));
}

} // namespace

bool gfx_dl_handler_common(Gfx** cmd0, Gfx* cmd) {
    (void)cmd0;
    Gfx* target = reinterpret_cast<Gfx*>(Interpreter::GetInstance()->SegPointer(cmd->w1));
    return CallOrBranch(target, cmd, IsBranch(cmd));
}

bool gfx_end_dl_handler_common(Gfx**, Gfx*) {
    // Any list's end closes the marker, not just the end of the list that set it.
    Interpreter::GetInstance()->MarkerOn = false;
    gfx_return();
    return true;
}

bool gfx_dl_filepath_handler_custom(Gfx**, Gfx* cmd) {
    const auto list = gfx_resource_by_path(reinterpret_cast<const char*>(cmd->w1), GfxResourceKind::DisplayList);
    return CallOrBranchList(list, cmd, IsBranch(cmd));
}

// With the branch bit set, word 1 is an address and the command is one slot; otherwise the hash
// lies in a second slot.
bool gfx_dl_hash_handler_custom(Gfx** cmd0, Gfx* cmd) {
    if (IsBranch(cmd)) {
        Gfx* target = reinterpret_cast<Gfx*>(Interpreter::GetInstance()->SegPointer(cmd->w1));
        if (target == nullptr) {
            return false;
        }
        gfx_jump(target);
        return true;
    }
    ++(*cmd0);
    return CallOrBranchList(gfx_resource_by_hash(gfx_slot_hash(*cmd0), GfxResourceKind::DisplayList), cmd, false);
}

bool gfx_dl_index_handler(Gfx**, Gfx* cmd) {
    const uint32_t segment = static_cast<uint32_t>(cmd->w1 >> 24) & 0xFF;
    const uint32_t index = static_cast<uint32_t>(cmd->w1) & 0xFFFFFF;
    if (segment >= kSegmentCount || index >= (1u << 20)) {
        SPDLOG_WARN("G_DL_INDEX: segment {} or command index {} out of range, command skipped", segment, index);
        return false;
    }
    // The index limit keeps the offset out of the segment byte. With 16-byte commands, segment 8
    // and index 0x10 give 0x08000101.
    const uint64_t word = (static_cast<uint64_t>(segment) << 24) | (index * sizeof(Gfx)) | 1;
    Gfx* target = reinterpret_cast<Gfx*>(Interpreter::GetInstance()->SegPointer(word));
    return CallOrBranch(target, cmd, IsBranch(cmd));
}

bool gfx_branch_z_handler_custom(Gfx** cmd0, Gfx* cmd) {
    Interpreter* interpreter = Interpreter::GetInstance().get();
    // Stepping first makes both skip paths below end after the second slot.
    ++(*cmd0);
    const uint32_t vertexIndex = static_cast<uint32_t>(cmd->w0 & 0xFF);
    if (vertexIndex >= kLoadedVertexCount) {
        SPDLOG_WARN("G_BRANCH_Z_VRK: vertex index {} out of range, command skipped", vertexIndex);
        return false;
    }
    const float depth = static_cast<float>(static_cast<uint32_t>(cmd->w1));
    const bool always = (interpreter->Qsp.ExtraGeometryMode & kExtraGeometryAlwaysBranchZ) != 0;
    // Depth 100 branches for a vertex z of 80 but not 120; a NaN z never passes the comparison.
    if (!always && !(depth >= interpreter->Qsp.Vertices[vertexIndex].z)) {
        return false;
    }
    return CallOrBranchList(gfx_resource_by_hash(gfx_slot_hash(*cmd0), GfxResourceKind::DisplayList), cmd, true);
}

bool gfx_pushcd_handler_custom(Gfx**, Gfx* cmd) {
    if (!gfx_may_read_host_address(cmd->w1)) {
        return false;
    }
    Interpreter::GetInstance()->PushCd(reinterpret_cast<const char*>(cmd->w1));
    return false;
}

// "__VRK__a/b/c" pushes "a/b"; a path without a slash is pushed whole. FinishDrawing empties the
// stack.
void Interpreter::PushCd(const char* path) {
    if (path == nullptr) {
        return;
    }
    if (gfx_is_resource_path(reinterpret_cast<uintptr_t>(path))) {
        path += 7;
    }
    const std::string text(path);
    const size_t slash = text.find_last_of("/\\");
    gfx_command_state().DirectoryStack.push_back(slash == std::string::npos ? text : text.substr(0, slash));
}

bool gfx_marker_handler_custom(Gfx** cmd0, Gfx*) {
    Interpreter::GetInstance()->MarkerOn = true;
    ++(*cmd0);
    return false;
}

bool gfx_noop_handler_y3dex2(Gfx**, Gfx* cmd) {
    const uint8_t tag = static_cast<uint8_t>(cmd->w0 >> 16);
    const int32_t line = static_cast<int32_t>(cmd->w0 & 0xFFFF);
    auto& markers = gfx_command_state().OpenMarkers;
    if (tag == kTagOpen) {
        if (!gfx_may_read_host_address(cmd->w1)) {
            return false;
        }
        markers.push_back({ reinterpret_cast<const char*>(cmd->w1), line });
    } else if (tag == kTagClose) {
        if (markers.empty()) {
            SPDLOG_WARN("CLOSE_DISPS without matching open {}:{}", tag, line);
        } else {
            markers.pop_back();
        }
    }
    return false;
}

// Gives ignored commands a table entry, so they take one slot without being logged as unhandled.
bool gfx_stubbed_command_handler(Gfx**, Gfx*) {
    return false;
}

} // namespace Yarro
