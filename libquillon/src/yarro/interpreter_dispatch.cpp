// Command dispatch: the opcode tables of every dialect, the step of one command and
// the command stack of calls, branches and returns.
#include "yarro/interpreter.h"
#include "yarro/interpreter_handlers.h"

#include <spdlog/spdlog.h>

#include <array>
#include <cstring>

namespace Yarro {

namespace {

// Decodes one command per gfx_step and keeps the stacks that say which list is running. The opcode
// is looked up in the extension table, then the Dp table, then the table of the current dialect,
// so an entry in an earlier table would hide the same opcode in a later one. All state sits in the
// one GfxCommandState, whose Stack, Bounds and DebuggerPath have to change together. gfx_call adds
// an entry to each, gfx_branch leaves a null marker on Stack in place of the list it replaces, and
// gfx_return unwinds both. A step needs a non-empty Stack.
constexpr uint8_t kOpUcodeSwitch = 0xDD;

using OpcodeTable = std::array<GfxOpcodeEntry, 256>;

// Opcodes that are not added keep a null Name, which gfx_step takes to mean that the table lacks
// the command. Adding an opcode twice keeps the later entry.
struct TableBuilder {
    OpcodeTable Table {};

    TableBuilder& Add(uint8_t opcode, const char* name, GfxOpcodeHandler handler) {
        Table[opcode] = { name, handler };
        return *this;
    }
};

// These opcodes mean the same in every dialect. G_VTX_WIDE and G_TRI1_WIDE run the Y3DEX2 handlers
// even while a Y3D list is running.
OpcodeTable BuildExtensionTable() {
    TableBuilder b;
    b.Add(0x20, "G_SETTIMG_VRK_HASH", gfx_set_timg_vrk_hash_handler_custom)
        .Add(0x21, "G_SETFB", gfx_set_fb_handler_custom)
        .Add(0x22, "G_RESETFB", gfx_reset_fb_handler_custom)
        .Add(0x23, "G_SETTIMG_FB", gfx_set_timg_fb_handler_custom)
        .Add(0x24, "G_VTX_VRK_FILEPATH", gfx_vtx_filepath_handler_custom)
        .Add(0x25, "G_SETTIMG_VRK_FILEPATH", gfx_set_timg_vrk_filepath_handler_custom)
        .Add(0x26, "G_TRI1_VRK", gfx_tri1_vrk_handler_custom)
        .Add(0x27, "G_DL_VRK_FILEPATH", gfx_dl_filepath_handler_custom)
        .Add(0x28, "G_PUSHCD", gfx_pushcd_handler_custom)
        .Add(0x29, "G_MTX_VRK_FILEPATH", gfx_mtx_filepath_handler_custom)
        .Add(0x31, "G_DL_VRK_HASH", gfx_dl_hash_handler_custom)
        .Add(0x32, "G_VTX_VRK_HASH", gfx_vtx_hash_handler_custom)
        .Add(0x33, "G_MARKER", gfx_marker_handler_custom)
        .Add(0x34, "G_INVALTEXCACHE", gfx_invalidate_tex_cache_handler_custom)
        .Add(0x35, "G_BRANCH_Z_VRK", gfx_branch_z_handler_custom)
        .Add(0x36, "G_MTX_VRK", gfx_mtx_hash_handler_custom)
        .Add(0x37, "G_TEXRECT_WIDE", gfx_tex_rect_wide_handler_custom)
        .Add(0x38, "G_FILLWIDERECT", gfx_fill_wide_rect_handler_custom)
        .Add(0x39, "G_SETGRAYSCALE", gfx_set_grayscale_handler_custom)
        .Add(0x3A, "G_EXTRAGEOMETRYMODE", gfx_extra_geometry_mode_handler_custom)
        .Add(0x3B, "G_COPYFB", gfx_copy_fb_handler_custom)
        .Add(0x3C, "G_IMAGERECT", gfx_image_rect_handler_custom)
        .Add(0x3D, "G_DL_INDEX", gfx_dl_index_handler)
        .Add(0x3E, "G_READFB", gfx_read_fb_handler_custom)
        .Add(0x3F, "G_REGBLENDEDTEX", gfx_register_blended_texture_handler_custom)
        .Add(0x40, "G_SETINTENSITY", gfx_set_intensity_handler_custom)
        .Add(0x42, "VRK_G_MOVEMEM_HASH", gfx_movemem_hash_handler_custom)
        .Add(0x43, "G_PUSH_SHADER", gfx_push_shader_handler_custom)
        .Add(0x44, "G_POP_SHADER", gfx_pop_shader_handler_custom)
        .Add(0x47, "G_LOADBLOCK_WIDE", gfx_load_block_wide_handler_custom)
        .Add(0x48, "G_VTX_WIDE", gfx_vtx_handler_y3dex2)
        .Add(0x49, "G_TRI1_WIDE", gfx_tri1_handler_y3dex2);
    return b.Table;
}

// Also shared by all dialects. The sync commands are stubbed rather than left out, because a
// missing entry would send them on to the dialect table and then to the log.
OpcodeTable BuildDpTable() {
    TableBuilder b;
    b.Add(0x45, "G_SETTILESIZE_INTERP", gfx_set_tile_size_interp_handler_custom)
        .Add(0x46, "G_SETTARGETINTERPINDEX", gfx_set_target_interp_index_handler_custom)
        .Add(0x4A, "G_SETTILESIZE_LERP", gfx_set_tile_size_lerp_handler_custom)
        .Add(0xE4, "G_TEXRECT", gfx_tex_rect_handler_qdp)
        .Add(0xE5, "G_TEXRECTFLIP", gfx_tex_rect_handler_qdp)
        .Add(0xE6, "mQdpLOADSYNC", gfx_stubbed_command_handler)
        .Add(0xE7, "mQdpPIPESYNC", gfx_stubbed_command_handler)
        .Add(0xE8, "mQdpTILESYNC", gfx_stubbed_command_handler)
        .Add(0xE9, "mQdpFULLSYNC", gfx_stubbed_command_handler)
        .Add(0xEA, "G_SETKEYGB", gfx_set_key_gb_handler_qdp)
        .Add(0xEB, "G_SETKEYR", gfx_set_key_r_handler_qdp)
        .Add(0xEC, "G_SETCONVERT", gfx_set_convert_handler_qdp)
        .Add(0xED, "G_SETSCISSOR", gfx_set_scissor_handler_qdp)
        .Add(0xEE, "G_SETPRIMDEPTH", gfx_set_prim_depth_handler_qdp)
        .Add(0xEF, "mQdpSETOTHERMODE", gfx_set_other_mode_handler_qdp)
        .Add(0xF0, "G_LOADTLUT", gfx_load_tlut_handler_qdp)
        .Add(0xF2, "G_SETTILESIZE", gfx_set_tile_size_handler_qdp)
        .Add(0xF3, "G_LOADBLOCK", gfx_load_block_handler_qdp)
        .Add(0xF4, "G_LOADTILE", gfx_load_tile_handler_qdp)
        .Add(0xF5, "G_SETTILE", gfx_set_tile_handler_qdp)
        .Add(0xF6, "G_FILLRECT", gfx_fill_rect_handler_qdp)
        .Add(0xF7, "G_SETFILLCOLOR", gfx_set_fill_color_handler_qdp)
        .Add(0xF8, "G_SETFOGCOLOR", gfx_set_fog_color_handler_qdp)
        .Add(0xF9, "G_SETBLENDCOLOR", gfx_set_blend_color_handler_qdp)
        .Add(0xFA, "G_SETPRIMCOLOR", gfx_set_prim_color_handler_qdp)
        .Add(0xFB, "G_SETENVCOLOR", gfx_set_env_color_handler_qdp)
        .Add(0xFC, "G_SETCOMBINE", gfx_set_combine_handler_qdp)
        .Add(0xFD, "G_SETTIMG", gfx_set_timg_handler_qdp)
        .Add(0xFE, "G_SETZIMG", gfx_set_z_img_handler_qdp)
        .Add(0xFF, "G_SETCIMG", gfx_set_c_img_handler_qdp);
    return b.Table;
}

// Y3D (extended = false) and Y3DEX (extended = true) share every entry but the vertex
// and triangle layouts and the quadrangle.
OpcodeTable BuildY3dFamilyTable(bool extended) {
    TableBuilder b;
    // Tags arrive on 0xC0 in these dialects; 0x00 does nothing here but carries tags in Y3DEX2.
    b.Add(0x00, "G_SPNOOP", gfx_stubbed_command_handler)
        .Add(0x01, "G_MTX", gfx_mtx_handler_y3d)
        .Add(0x03, "G_POPMEM", gfx_movemem_handler_y3d)
        .Add(0x04, "G_VTX", extended ? gfx_vtx_handler_y3dex : gfx_vtx_handler_y3d)
        .Add(0x06, "G_DL", gfx_dl_handler_common)
        .Add(0xB1, "G_TRI2", gfx_tri2_handler)
        .Add(0xB2, "G_MODIFYVTX", gfx_modify_vtx_handler)
        .Add(0xB4, "mQdpHALF_1", gfx_stubbed_command_handler)
        .Add(0xB6, "G_CLEARGEOMETRYMODE", gfx_clear_geometry_mode_handler_y3d)
        .Add(0xB7, "G_SETGEOMETRYMODE", gfx_set_geometry_mode_handler_y3d)
        .Add(0xB8, "G_ENDDL", gfx_end_dl_handler_common)
        .Add(0xB9, "G_SETOTHERMODE_L", gfx_othermode_l_handler_y3d)
        .Add(0xBA, "G_SETOTHERMODE_H", gfx_othermode_h_handler_y3d)
        .Add(0xBB, "G_TEXTURE", gfx_texture_handler)
        .Add(0xBC, "G_MOVEWORD", gfx_moveword_handler_y3d)
        .Add(0xBD, "G_POPMTX", gfx_pop_mtx_handler_y3d)
        .Add(0xBE, "G_CULLDL", gfx_stubbed_command_handler)
        .Add(0xBF, "G_TRI1", extended ? gfx_tri1_handler_y3dex : gfx_tri1_handler_y3d)
        .Add(0xC0, "G_NOOP", gfx_noop_handler_y3dex2);
    // Without this entry, plain Y3D logs 0xB5 as unhandled and steps over it.
    if (extended) {
        b.Add(0xB5, "G_QUAD", gfx_quad_handler_y3dex);
    }
    return b.Table;
}

// The numbers clash with the Y3D family: 0x01 loads vertices here and a matrix there, 0x06 draws
// triangles here and calls a list there. The current dialect therefore has to be right before a
// command is decoded.
OpcodeTable BuildY3dex2Table() {
    TableBuilder b;
    b.Add(0x00, "G_NOOP", gfx_noop_handler_y3dex2)
        .Add(0x01, "G_VTX", gfx_vtx_handler_y3dex2)
        .Add(0x02, "G_MODIFYVTX", gfx_modify_vtx_handler)
        .Add(0x03, "G_CULLDL", gfx_stubbed_command_handler)
        .Add(0x05, "G_TRI1", gfx_tri1_handler_y3dex2)
        .Add(0x06, "G_TRI2", gfx_tri2_handler)
        .Add(0x07, "G_QUAD", gfx_tri2_handler)
        .Add(0xD7, "G_TEXTURE", gfx_texture_handler)
        .Add(0xD8, "G_POPMTX", gfx_pop_mtx_handler_y3dex2)
        .Add(0xD9, "G_GEOMETRYMODE", gfx_geometry_mode_handler_y3dex2)
        .Add(0xDA, "G_MTX", gfx_mtx_handler_y3dex2)
        .Add(0xDB, "G_MOVEWORD", gfx_moveword_handler_y3dex2)
        .Add(0xDC, "G_MOVEMEM", gfx_movemem_handler_y3dex2)
        .Add(0xDE, "G_DL", gfx_dl_handler_common)
        .Add(0xDF, "G_ENDDL", gfx_end_dl_handler_common)
        .Add(0xE0, "G_SPNOOP", gfx_noop_handler_y3dex2)
        .Add(0xE2, "G_SETOTHERMODE_L", gfx_othermode_l_handler_y3dex2)
        .Add(0xE3, "G_SETOTHERMODE_H", gfx_othermode_h_handler_y3dex2);
    return b.Table;
}

// A small set: Y3DEX2 commands without an entry here, such as 0xDB, are logged as unhandled while
// this dialect is current.
OpcodeTable BuildSpriteTable() {
    TableBuilder b;
    b.Add(0x01, "G_OBJ_RECTANGLE", gfx_obj_rectangle_handler_sprite)
        .Add(0x09, "G_BG_1CYC", gfx_bg_1cyc_handler_sprite)
        .Add(0x0A, "G_BG_COPY", gfx_bg_copy_handler_sprite)
        .Add(0x0B, "G_OBJ_RENDERMODE", gfx_stubbed_command_handler)
        .Add(0xDA, "G_OBJ_RECTANGLE_R", gfx_stubbed_command_handler)
        .Add(0xDE, "G_DL", gfx_dl_handler_common)
        .Add(0xDF, "G_ENDDL", gfx_end_dl_handler_common);
    return b.Table;
}

// The tables are filled during static initialisation, so a static initialiser in another source
// file may still find them zeroed, with every Name null.
const OpcodeTable kExtensionTable = BuildExtensionTable();
const OpcodeTable kDpTable = BuildDpTable();
const OpcodeTable kY3dTable = BuildY3dFamilyTable(false);
const OpcodeTable kY3dexTable = BuildY3dFamilyTable(true);
const OpcodeTable kY3dex2Table = BuildY3dex2Table();
const OpcodeTable kSpriteTable = BuildSpriteTable();

// The position is the dialect number: 0 and 1 use Y3D, 2 and 3 Y3DEX, 4 Y3DEX2 and 5 the sprite
// table. Raising kUcodeCount without adding an entry would leave a null pointer, which
// gfx_ucode_table dereferences.
const std::array<const OpcodeTable*, kUcodeCount> kUcodeTables = { &kY3dTable,   &kY3dTable,    &kY3dexTable,
                                                                   &kY3dexTable, &kY3dex2Table, &kSpriteTable };

// In both sets the last value is the union of the two before it: 0x1000 | 0x2000 = 0x3000 and
// 0x0200 | 0x0400 = 0x0600.
constexpr UcodeConstants kY3dFamilyConstants = { 0x01, 0x02, 0x04, 0x1000, 0x2000, 0x3000 };
constexpr UcodeConstants kY3dex2Constants = { 0x04, 0x02, 0x01, 0x0200, 0x0400, 0x0600 };

// Extension commands whose word 1 must look like a pointer to a path.
bool TakesPathWord(uint8_t opcode) {
    // An extension command that reads word 1 directly as a path has to be listed here to get the
    // checks in gfx_step. G_PUSH_SHADER is not listed; its word goes through SegAddr first.
    return opcode == 0x24 || opcode == 0x25 || opcode == 0x27 || opcode == 0x28 || opcode == 0x29;
}

// The list the running command belongs to: its first command when it was loaded as a
// resource, else the command that called it (null for the run's own list).
const void* RunningListKey(const GfxCommandState& state) {
    const GfxListBounds& bounds = gfx_running_list();
    if (bounds.Begin != nullptr) {
        return bounds.Begin;
    }
    return state.DebuggerPath.empty() ? nullptr : state.DebuggerPath.back();
}

// Logged for the first unknown command of each list only: a list of nothing else
// would otherwise flood the log and rotate the start-up messages away.
void LogUnhandled(GfxCommandState& state, const char* format, uint8_t opcode, int32_t ucode) {
    if (!gfx_first_report(RunningListKey(state), "unhandled opcode")) {
        return;
    }
    // The format is only known at run time, so fmt cannot check it while compiling: it has to
    // accept the opcode, then the dialect.
    spdlog::default_logger_raw()->log(spdlog::source_loc { __FILE__, __LINE__, "Yarro::gfx_step" },
                                      spdlog::level::critical, fmt::runtime(format), opcode, ucode);
}

// Calls an entry's handler; steps one slot unless it has positioned the pointer.
void Execute(const GfxOpcodeEntry& entry, Gfx*& pc) {
    // The handler gets the pointer's address, to move it, and its value, to keep hold of the first
    // slot. A call pushes onto Stack while pc still refers to the caller's element, so this relies
    // on that reference surviving a push; the increment then moves the caller, not the new list.
    if (!entry.Handler(&pc, pc)) {
        ++pc;
    }
}

} // namespace

GfxCommandState& gfx_command_state() {
    // One state for the whole process, created on first use and handed out without a lock, so
    // stepping and every other use belong on one thread.
    static GfxCommandState state;
    return state;
}

void gfx_set_ucode(int32_t index) {
    // The index is stored unchecked. With an unknown one, extension and Dp commands still run,
    // while dialect commands are logged and skipped. Unlike the switch command in a list, this
    // leaves the fog values alone.
    gfx_command_state().Ucode = index;
}

const UcodeConstants& gfx_ucode_constants() {
    const int32_t ucode = gfx_command_state().Ucode;
    // Every dialect outside the Y3D family, including sprite and unknown numbers, gets the Y3DEX2
    // set.
    return ucode >= UCODE_Y3DB && ucode <= UCODE_Y3DEXB ? kY3dFamilyConstants : kY3dex2Constants;
}

const GfxOpcodeEntry* gfx_extension_table() {
    return kExtensionTable.data();
}

const GfxOpcodeEntry* gfx_dp_table() {
    return kDpTable.data();
}

// Gives 256 entries indexed by opcode, or null for an unknown dialect. The negative test has to
// come before the cast, which would turn -1 into a huge index.
const GfxOpcodeEntry* gfx_ucode_table(int32_t ucode) {
    return ucode >= 0 && ucode < kUcodeCount ? kUcodeTables[static_cast<size_t>(ucode)]->data() : nullptr;
}

// Tests only the numeric range, from 0x10000 up to 2^48 - 1. A word that passes may still be
// unreadable, so gfx_step also asks gfx_may_read_host_address.
bool gfx_is_plausible_pointer(uint64_t word) {
    return word >= 0x10000 && word < (1ull << 48);
}

bool gfx_is_resource_path(uint64_t word) {
    // Rejected before any memory is read. Odd words, such as the segment words G_DL_INDEX builds,
    // are never taken for paths, so a path string has to start at an even address to be
    // recognised.
    if ((word & 1) != 0 || word < 0x10000 || word > 0xFFFFFFFFFFFFull) {
        return false;
    }
    const char* path = reinterpret_cast<const char*>(static_cast<uintptr_t>(word));
    constexpr char kPrefix[] = "__VRK__";
    for (size_t i = 0; i < sizeof(kPrefix) - 1; i++) {
        // Stopping at the first difference keeps a string shorter than the prefix from being read
        // past its terminator.
        if (path[i] != kPrefix[i]) {
            return false;
        }
    }
    return true;
}

void gfx_step() {
    GfxCommandState& state = gfx_command_state();
    // A reference into Stack, not a copy: moving pc moves the running list.
    Gfx*& pc = state.Stack.back();
    // A refusal leaves pc where it is, so the loop in Run gets further only if the refusal itself
    // changed the stack.
    if (!gfx_step_allowed(pc)) {
        return;
    }
    const uint8_t opcode = static_cast<uint8_t>(pc->w0 >> 24);

    if (opcode == kOpUcodeSwitch) {
        // The low 24 bits name the dialect: 0xDD000004 selects number 4, Y3DEX2. The new table
        // applies from the next command.
        const int32_t ucode = static_cast<int32_t>(pc->w0 & 0xFFFFFF);
        state.Ucode = ucode;
        // Fog is cleared only for the triangle dialects; a switch to the sprite dialect keeps the
        // old values.
        if (ucode >= UCODE_Y3DB && ucode <= UCODE_Y3DEX2) {
            if (const auto interpreter = Interpreter::GetInstance()) {
                interpreter->Qsp.FogMul = 0;
                interpreter->Qsp.FogOffset = 0;
            }
        }
        ++pc;
        return;
    }

    const GfxOpcodeEntry& extension = kExtensionTable[opcode];
    if (extension.Name != nullptr) {
        if (TakesPathWord(opcode)) {
            // Both the strlen below and the handlers read word 1 as text, so a word failing either
            // test skips the command without calling its handler.
            if (!gfx_is_plausible_pointer(pc->w1) || !gfx_may_read_host_address(pc->w1)) {
                // G_VTX_VRK_FILEPATH is two slots long: both are skipped.
                pc += opcode == 0x24 ? 2 : 1;
                return;
            }
            // A long path costs its length in every copy and hash made of it.
            if (gfx_running_list().FromArchive &&
                !gfx_charge_archive_work(std::strlen(reinterpret_cast<const char*>(pc->w1)) / kPathBytesPerWork)) {
                // As with a refused step, pc is left on this command.
                return;
            }
        }
        Execute(extension, pc);
        return;
    }

    const GfxOpcodeEntry& dp = kDpTable[opcode];
    if (dp.Name != nullptr) {
        Execute(dp, pc);
        return;
    }

    const GfxOpcodeEntry* table = gfx_ucode_table(state.Ucode);
    // Without a table even G_ENDDL is unknown, so the list cannot end through it until a switch
    // selects a valid dialect.
    if (table == nullptr) {
        LogUnhandled(state, "Unhandled OP code: 0x{:X}, invalid ucode: {}", opcode, state.Ucode);
        ++pc;
        return;
    }
    if (table[opcode].Name == nullptr) {
        LogUnhandled(state, "Unhandled OP code: 0x{:X}, for loaded ucode: {}", opcode, state.Ucode);
        ++pc;
        return;
    }
    Execute(table[opcode], pc);
}

namespace {

// The bounds of a list entered at target from the running list: a target inside the
// running list keeps its bounds; every list reached from an archive's list counts as
// one.
GfxListBounds EnteredBounds(const GfxCommandState& state, const Gfx* target, GfxListBounds bounds) {
    if (state.Bounds.empty()) {
        return bounds;
    }
    const GfxListBounds& running = state.Bounds.back();
    // A null End means the caller supplied no bounds. The range is half open: in a list from
    // 0x1000 to 0x1100, a target of 0x1040 keeps the bounds, while 0x1100 gets none.
    if (bounds.End == nullptr && running.End != nullptr && target >= running.Begin && target < running.End) {
        bounds = running;
    }
    // The flag only passes downwards: once gfx_return drops this entry, the caller's own flag
    // applies again.
    bounds.FromArchive = bounds.FromArchive || running.FromArchive;
    return bounds;
}

bool MayNest(GfxCommandState& state, const Gfx* target) {
    // Branches are tested as well as calls, because the null marker makes each branch deepen Stack
    // by one.
    if (state.Stack.size() < kMaxCommandStackDepth) {
        return true;
    }
    gfx_report_once(target, fmt::format("Display list at {} nests deeper than {} lists; the call is skipped",
                                        static_cast<const void*>(target), kMaxCommandStackDepth));
    return false;
}

} // namespace

// Returns false with all three stacks untouched when the nesting limit is reached.
bool gfx_call(Gfx* target, Gfx* caller, GfxListBounds bounds) {
    GfxCommandState& state = gfx_command_state();
    if (!MayNest(state, target)) {
        return false;
    }
    GfxListBounds entered = EnteredBounds(state, target, bounds);
    // Set after EnteredBounds, which may have copied the running list's older value. gfx_return
    // uses it to restore the dialect.
    entered.EntryUcode = state.Ucode;
    state.Bounds.push_back(entered);
    state.Stack.push_back(target);
    state.DebuggerPath.push_back(caller);
    return true;
}

bool gfx_branch(Gfx* target, Gfx* brancher, GfxListBounds bounds) {
    GfxCommandState& state = gfx_command_state();
    if (!MayNest(state, target)) {
        // Nothing has changed yet, so the running list carries on after the branch command.
        return false;
    }
    GfxListBounds entered = EnteredBounds(state, target, bounds);
    // The target returns where the running list would have: to the same dialect.
    entered.EntryUcode = state.Bounds.empty() ? state.Ucode : state.Bounds.back().EntryUcode;
    // The running list is never resumed, so its pointer goes; the null keeps a Stack slot for its
    // DebuggerPath entry. From Stack [A, B] and path [callB], a branch to C gives [A, null, C] and
    // [callB, branchC].
    state.Stack.pop_back();
    state.Stack.push_back(nullptr);
    state.Stack.push_back(target);
    // The branch marker has no bounds: the target takes over the running list's entry.
    state.Bounds.back() = entered;
    state.DebuggerPath.push_back(brancher);
    return true;
}

// Replaces the running pointer without a marker, path entry or depth check, so a chain of jumps
// does not deepen the stacks. Bounds must not be empty.
void gfx_jump(Gfx* target) {
    GfxCommandState& state = gfx_command_state();
    // Saved first because the next line overwrites the whole entry; the list still has to return
    // to the dialect it was entered with.
    const int32_t entryUcode = state.Bounds.back().EntryUcode;
    state.Bounds.back() = EnteredBounds(state, target, {});
    state.Bounds.back().EntryUcode = entryUcode;
    state.Stack.back() = target;
}

void gfx_return() {
    GfxCommandState& state = gfx_command_state();
    auto dropPathEntry = [&state] {
        if (!state.DebuggerPath.empty()) {
            state.DebuggerPath.pop_back();
        }
    };
    state.Stack.pop_back();
    if (!state.Bounds.empty()) {
        const GfxListBounds& leaving = state.Bounds.back();
        // Only an archive list with known bounds hands back the dialect it was entered in: entered
        // in 4 and switched to 2, it returns to 4. Other lists leave their switch in force for the
        // caller.
        if (leaving.FromArchive && leaving.Begin != nullptr) {
            state.Ucode = leaving.EntryUcode;
        }
        state.Bounds.pop_back();
    }
    dropPathEntry();
    // Drops the markers of finished branches with their path entries: [A, null, C] first loses C,
    // then the null, and A resumes. An empty Stack ends the run.
    while (!state.Stack.empty() && state.Stack.back() == nullptr) {
        state.Stack.pop_back();
        dropPathEntry();
    }
}

} // namespace Yarro
