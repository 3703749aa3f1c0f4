// What keeps a run of display lists finite and inside its lists: the bounds of lists
// loaded as resources, the command budget of a run and the one-time reports.
#include "yarro/interpreter_handlers.h"

#include <algorithm>
#include <spdlog/spdlog.h>

namespace Yarro {

namespace {

// Keeps the set of reported lists small when many lists are cut short.
constexpr size_t kMaxReportedLists = 4096;

// Slots after the first that a command's handler reads or skips, for the commands
// longer than one slot.
size_t ExtraSlots(uint8_t opcode) {
    switch (opcode) {
        case 0x4A: // G_SETTILESIZE_LERP
            return 4;
        case 0x20: // G_SETTIMG_VRK_HASH
        case 0x37: // G_TEXRECT_WIDE
        case 0x3C: // G_IMAGERECT
        case 0x45: // G_SETTILESIZE_INTERP
        case 0xE4: // G_TEXRECT
        case 0xE5: // G_TEXRECTFLIP
            return 2;
        case 0x24: // G_VTX_VRK_FILEPATH
        case 0x31: // G_DL_VRK_HASH
        case 0x32: // G_VTX_VRK_HASH
        case 0x33: // G_MARKER
        case 0x35: // G_BRANCH_Z_VRK
        case 0x36: // G_MTX_VRK
        case 0x38: // G_FILLWIDERECT
        case 0x3E: // G_READFB
        case 0x3F: // G_REGBLENDEDTEX
        case 0x42: // VRK_G_MOVEMEM_HASH
        case 0x47: // G_LOADBLOCK_WIDE
        case 0xFD: // G_SETTIMG
            return 1;
        default:
            return 0;
    }
}

// What a command of a list from an archive costs against the archive work budget, in
// plain commands, by what it does in the running dialect.
uint64_t ArchiveCommandWork(uint8_t opcode, int32_t ucode) {
    switch (opcode) {
        case 0x20: // G_SETTIMG_VRK_HASH
        case 0x24: // G_VTX_VRK_FILEPATH
        case 0x25: // G_SETTIMG_VRK_FILEPATH
        case 0x27: // G_DL_VRK_FILEPATH
        case 0x29: // G_MTX_VRK_FILEPATH
        case 0x31: // G_DL_VRK_HASH
        case 0x32: // G_VTX_VRK_HASH
        case 0x36: // G_MTX_VRK
        case 0x3F: // G_REGBLENDEDTEX
        case 0x42: // VRK_G_MOVEMEM_HASH
        case 0x43: // G_PUSH_SHADER
            return kResourceCommandWork;
        case 0x48: // G_VTX_WIDE
            return kVertexCommandWork;
        case 0x26: // G_TRI1_VRK
        case 0x49: // G_TRI1_WIDE
        case 0x37: // G_TEXRECT_WIDE
        case 0x38: // G_FILLWIDERECT
        case 0x3C: // G_IMAGERECT
        case 0xE4: // G_TEXRECT
        case 0xE5: // G_TEXRECTFLIP
        case 0xF6: // G_FILLRECT
            return kDrawCommandWork;
        default:
            break;
    }
    if (ucode == UCODE_Y3DEX2) {
        if (opcode == 0x01) { // G_VTX
            return kVertexCommandWork;
        }
        if (opcode >= 0x05 && opcode <= 0x07) { // G_TRI1, G_TRI2, G_QUAD
            return kDrawCommandWork;
        }
    } else if (ucode >= UCODE_Y3DB && ucode <= UCODE_Y3DEXB) {
        if (opcode == 0x04) { // G_VTX
            return kVertexCommandWork;
        }
        if (opcode == 0xBF || opcode == 0xB1 || opcode == 0xB5) { // G_TRI1, G_TRI2, G_QUAD
            return kDrawCommandWork;
        }
    } else if (ucode == UCODE_SPRITE && (opcode == 0x01 || opcode == 0x09 || opcode == 0x0A)) {
        // G_OBJ_RECTANGLE, G_BG_1CYC, G_BG_COPY
        return kDrawCommandWork;
    }
    return 1;
}

void EndRun(GfxCommandState& state) {
    state.Stack.clear();
    state.Bounds.clear();
    state.DebuggerPath.clear();
}

} // namespace

void gfx_begin_run(Gfx* commands) {
    GfxCommandState& state = gfx_command_state();
    EndRun(state);
    state.CommandsRun = 0;
    state.ArchiveWork = 0;
    if (commands != nullptr) {
        state.Stack.push_back(commands);
        GfxListBounds root;
        root.EntryUcode = state.Ucode;
        state.Bounds.push_back(root);
    }
}

const GfxListBounds& gfx_running_list() {
    static const GfxListBounds kUnknown;
    const GfxCommandState& state = gfx_command_state();
    return state.Bounds.empty() ? kUnknown : state.Bounds.back();
}

bool gfx_first_report(const void* list, const std::string& reason) {
    auto& reported = gfx_command_state().Reported;
    if (reported.size() >= kMaxReportedLists) {
        reported.clear();
    }
    return reported.emplace(list, reason).second;
}

void gfx_report_once(const void* list, const std::string& message) {
    if (gfx_first_report(list, message)) {
        SPDLOG_WARN("{}", message);
    }
}

bool gfx_step_allowed(const Gfx* pc) {
    GfxCommandState& state = gfx_command_state();
    if (++state.CommandsRun > state.CommandBudget) {
        const Gfx* root = state.Stack.front();
        gfx_report_once(root, fmt::format("Display list at {} ran more than {} commands in one frame; the rest of the "
                                          "frame's commands are skipped",
                                          static_cast<const void*>(root), state.CommandBudget));
        EndRun(state);
        return false;
    }
    const GfxListBounds& bounds = gfx_running_list();
    if (bounds.End != nullptr) {
        const uint8_t opcode = pc >= bounds.Begin && pc < bounds.End ? static_cast<uint8_t>(pc->w0 >> 24) : 0;
        if (pc < bounds.Begin || pc >= bounds.End || static_cast<size_t>(bounds.End - pc) <= ExtraSlots(opcode)) {
            gfx_report_once(bounds.Begin, fmt::format("Display list at {} runs past its last command without an "
                                                      "end; it returns there",
                                                      static_cast<const void*>(bounds.Begin)));
            gfx_return();
            return false;
        }
    }
    return !bounds.FromArchive || gfx_charge_archive_work(ArchiveCommandWork(static_cast<uint8_t>(pc->w0 >> 24), state.Ucode));
}

bool gfx_charge_archive_work(uint64_t work) {
    GfxCommandState& state = gfx_command_state();
    state.ArchiveWork += work;
    if (state.ArchiveWork <= state.ArchiveWorkBudget) {
        return true;
    }
    const Gfx* root = state.Stack.front();
    gfx_report_once(root, fmt::format("Display lists from archives did more than {} commands' work in the frame of "
                                      "the list at {}; the rest of the frame's commands are skipped",
                                      state.ArchiveWorkBudget, static_cast<const void*>(root)));
    EndRun(state);
    return false;
}

bool gfx_may_read_host_address(uint64_t word) {
    const GfxCommandState& state = gfx_command_state();
    if (state.Stack.empty() || state.Stack.back() == nullptr) {
        return true;
    }
    const Gfx* pc = state.Stack.back();
    const GfxListBounds& bounds = gfx_running_list();
    if (!bounds.FromArchive || bounds.Begin == nullptr || pc < bounds.Begin || pc >= bounds.End) {
        return true;
    }
    if (bounds.Strings != nullptr &&
        std::find(bounds.Strings->begin(), bounds.Strings->end(), reinterpret_cast<char*>(static_cast<uintptr_t>(word))) !=
            bounds.Strings->end()) {
        return true;
    }
    gfx_report_once(pc, fmt::format("Command 0x{:02X} of the display list from an archive at {} names host address "
                                    "0x{:X}, which is not its own; the command is skipped",
                                    static_cast<uint8_t>(pc->w0 >> 24), static_cast<const void*>(bounds.Begin), word));
    return false;
}

} // namespace Yarro
