// What keeps a run of display lists finite and inside its lists: the bounds of lists
// loaded as resources, the command budget of a run and the one-time reports.
#include "yarro/interpreter_handlers.h"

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
    if (commands != nullptr) {
        state.Stack.push_back(commands);
        state.Bounds.push_back({});
    }
}

const GfxListBounds& gfx_running_list() {
    static const GfxListBounds kUnknown;
    const GfxCommandState& state = gfx_command_state();
    return state.Bounds.empty() ? kUnknown : state.Bounds.back();
}

void gfx_report_once(const void* list, const std::string& message) {
    auto& reported = gfx_command_state().Reported;
    if (reported.size() >= kMaxReportedLists) {
        reported.clear();
    }
    if (reported.emplace(list, message).second) {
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
    if (bounds.End == nullptr) {
        return true;
    }
    const uint8_t opcode = pc >= bounds.Begin && pc < bounds.End ? static_cast<uint8_t>(pc->w0 >> 24) : 0;
    if (pc >= bounds.Begin && pc < bounds.End && static_cast<size_t>(bounds.End - pc) > ExtraSlots(opcode)) {
        return true;
    }
    gfx_report_once(bounds.Begin, fmt::format("Display list at {} runs past its last command without an end; it "
                                              "returns there",
                                              static_cast<const void*>(bounds.Begin)));
    gfx_return();
    return false;
}

} // namespace Yarro
