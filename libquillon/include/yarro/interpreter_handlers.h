#pragma once
// Command dispatch of the display-list interpreter: the process-wide command state,
// the microcode dialects and their opcode tables, and one handler per command.
//
// A handler receives the current command pointer (the top of the command stack,
// which it may move or replace) and the command. It returns true when it has
// positioned the pointer itself, false to let the dispatcher step one 16-byte slot; a
// handler of a longer command first moves the pointer to the command's last slot.
// Handlers reach the interpreter through Interpreter::GetInstance. Main thread only.
#include "yarro/Gfx.h"

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Yarro {

using GfxOpcodeHandler = bool (*)(Gfx** cmd0, Gfx* cmd);

struct GfxOpcodeEntry {
    // Null: no entry for the opcode.
    const char* Name;
    GfxOpcodeHandler Handler;
};

// Microcode dialects by index.
enum GfxUcode : int32_t {
    UCODE_Y3DB = 0,
    UCODE_Y3D = 1,
    UCODE_Y3DEX = 2,
    UCODE_Y3DEXB = 3,
    UCODE_Y3DEX2 = 4,
    UCODE_SPRITE = 5,
};
constexpr int32_t kUcodeCount = 6;
constexpr int32_t kInitialUcode = UCODE_Y3DEX2;

// The G_MTX parameter bits and the geometry-mode cull bits of a dialect.
struct UcodeConstants {
    uint8_t MtxProjection;
    uint8_t MtxLoad;
    uint8_t MtxPush;
    uint32_t CullFront;
    uint32_t CullBack;
    uint32_t CullBoth;
};

// A G_NOOP open tag: the source file and line that opened a block of commands.
struct GfxOpenMarker {
    const char* File;
    int32_t Line;
};

// Where a running list may execute: the commands [Begin, End) of a list loaded as a
// resource, or nothing known (both null) for lists the game builds in memory.
// FromArchive marks a list read from an archive and every list it reaches: host
// addresses in them are not written through. Strings are the texts an archive's list
// owns, the only host addresses its own commands may read through. EntryUcode is the
// dialect the list was entered in: an archive's list that switches dialects gives its
// caller back that one when it returns.
struct GfxListBounds {
    const Gfx* Begin = nullptr;
    const Gfx* End = nullptr;
    bool FromArchive = false;
    const std::vector<char*>* Strings = nullptr;
    int32_t EntryUcode = 0;
};

// Nesting of calls and branches a run allows, and the commands it may execute.
constexpr size_t kMaxCommandStackDepth = 256;
constexpr uint64_t kDefaultCommandBudget = 4u << 20;
// The work lists from archives (mods among them) may do in one run, counted in plain
// commands, each weighed by what it costs: finding a resource by path or hash, loading
// up to 64 vertices, drawing triangles or a rectangle. A command naming a resource by
// path also counts one plain command per kPathBytesPerWork bytes of the path. Sized
// so that a run at the limit stays inside a frame's time.
constexpr uint64_t kDefaultArchiveWorkBudget = 1u << 20;
constexpr uint64_t kResourceCommandWork = 64;
constexpr uint64_t kVertexCommandWork = 128;
constexpr uint64_t kDrawCommandWork = 128;
constexpr uint64_t kPathBytesPerWork = 64;

// Process-wide state of the running display list.
struct GfxCommandState {
    // Command pointers of the running list and its callers (last = current); a null
    // entry marks a branch.
    std::deque<Gfx*> Stack;
    // The bounds of each entry of Stack.
    std::deque<GfxListBounds> Bounds;
    // Commands executed by the current run, and the most one run may execute.
    uint64_t CommandsRun = 0;
    uint64_t CommandBudget = kDefaultCommandBudget;
    // Work done by commands of lists from archives in the current run, and the most
    // one run may do.
    uint64_t ArchiveWork = 0;
    uint64_t ArchiveWorkBudget = kDefaultArchiveWorkBudget;
    // (list, reason) pairs already logged, so that each list is reported once.
    std::set<std::pair<const void*, std::string>> Reported;
    // The calling command of each nested list, for the graphics debugger.
    std::vector<Gfx*> DebuggerPath;
    std::vector<GfxOpenMarker> OpenMarkers;
    // Directories of G_PUSHCD, replaced by an empty stack at the end of every run.
    std::deque<std::string> DirectoryStack;
    int32_t Ucode = kInitialUcode;
};

GfxCommandState& gfx_command_state();

// Selects the microcode dialect (unchecked: an index outside 0..5 is reported when an
// opcode falls through to the dialect table).
void gfx_set_ucode(int32_t index);
// The constants of the loaded dialect (indices 0..3 share one record, every other
// index uses the second).
const UcodeConstants& gfx_ucode_constants();
// Executes the command at the top of the command stack.
void gfx_step();
// The three tables of a dialect (null for an index outside 0..5).
const GfxOpcodeEntry* gfx_extension_table();
const GfxOpcodeEntry* gfx_dp_table();
const GfxOpcodeEntry* gfx_ucode_table(int32_t ucode);

// Whether word points to a resource path ("__VRK__" prefix): false for odd words and
// words outside 0x10000..0xFFFFFFFFFFFF.
bool gfx_is_resource_path(uint64_t word);
// Whether word may be a host pointer at all.
bool gfx_is_plausible_pointer(uint64_t word);

// Calls, branches and returns on the command stack. A call or branch that would nest
// deeper than kMaxCommandStackDepth is refused with a log line and returns false.
bool gfx_call(Gfx* target, Gfx* caller, GfxListBounds bounds = {});
bool gfx_branch(Gfx* target, Gfx* brancher, GfxListBounds bounds = {});
// Moves the running list's pointer to target (a jump without a branch marker).
void gfx_jump(Gfx* target);
void gfx_return();
// Starts a run at commands: empties the stack, pushes the list and resets the budget.
void gfx_begin_run(Gfx* commands);
// The bounds of the running list.
const GfxListBounds& gfx_running_list();
// Counts the command at pc against the run's budgets (the archive work budget for a
// list from an archive) and checks that it lies inside the running list. False when
// it must not run: the run has ended (a budget spent) or the list has returned (it
// ran past its end).
bool gfx_step_allowed(const Gfx* pc);
// Counts work done by a list from an archive against the run's archive work budget;
// past the budget the run ends (reported once) and the answer is false.
bool gfx_charge_archive_work(uint64_t work);
// Whether the running command may read through the host address word: a command of a
// list read from an archive may only name the texts that list owns (a refusal is
// logged once per command). Segmented addresses are not host addresses.
bool gfx_may_read_host_address(uint64_t word);
// Logs message at warning level the first time it is given for list.
void gfx_report_once(const void* list, const std::string& message);
// True the first time reason is given for list (the memory of reports is bounded, so
// a report may come again after thousands of others).
bool gfx_first_report(const void* list, const std::string& reason);

// Control commands.
bool gfx_dl_handler_common(Gfx** cmd0, Gfx* cmd);
bool gfx_end_dl_handler_common(Gfx** cmd0, Gfx* cmd);
bool gfx_dl_filepath_handler_custom(Gfx** cmd0, Gfx* cmd);
bool gfx_dl_hash_handler_custom(Gfx** cmd0, Gfx* cmd);
bool gfx_dl_index_handler(Gfx** cmd0, Gfx* cmd);
bool gfx_branch_z_handler_custom(Gfx** cmd0, Gfx* cmd);
bool gfx_pushcd_handler_custom(Gfx** cmd0, Gfx* cmd);
bool gfx_marker_handler_custom(Gfx** cmd0, Gfx* cmd);
bool gfx_noop_handler_y3dex2(Gfx** cmd0, Gfx* cmd);
bool gfx_stubbed_command_handler(Gfx** cmd0, Gfx* cmd);

// Matrices, vertices, lights and fog.
bool gfx_mtx_handler_y3d(Gfx** cmd0, Gfx* cmd);
bool gfx_mtx_handler_y3dex2(Gfx** cmd0, Gfx* cmd);
bool gfx_mtx_filepath_handler_custom(Gfx** cmd0, Gfx* cmd);
bool gfx_mtx_hash_handler_custom(Gfx** cmd0, Gfx* cmd);
bool gfx_pop_mtx_handler_y3d(Gfx** cmd0, Gfx* cmd);
bool gfx_pop_mtx_handler_y3dex2(Gfx** cmd0, Gfx* cmd);
bool gfx_movemem_handler_y3d(Gfx** cmd0, Gfx* cmd);
bool gfx_movemem_handler_y3dex2(Gfx** cmd0, Gfx* cmd);
bool gfx_movemem_hash_handler_custom(Gfx** cmd0, Gfx* cmd);
bool gfx_moveword_handler_y3d(Gfx** cmd0, Gfx* cmd);
bool gfx_moveword_handler_y3dex2(Gfx** cmd0, Gfx* cmd);
bool gfx_texture_handler(Gfx** cmd0, Gfx* cmd);
bool gfx_vtx_handler_y3d(Gfx** cmd0, Gfx* cmd);
bool gfx_vtx_handler_y3dex(Gfx** cmd0, Gfx* cmd);
bool gfx_vtx_handler_y3dex2(Gfx** cmd0, Gfx* cmd);
bool gfx_vtx_filepath_handler_custom(Gfx** cmd0, Gfx* cmd);
bool gfx_vtx_hash_handler_custom(Gfx** cmd0, Gfx* cmd);
bool gfx_modify_vtx_handler(Gfx** cmd0, Gfx* cmd);

// Geometry modes.
bool gfx_geometry_mode_handler_y3dex2(Gfx** cmd0, Gfx* cmd);
bool gfx_set_geometry_mode_handler_y3d(Gfx** cmd0, Gfx* cmd);
bool gfx_clear_geometry_mode_handler_y3d(Gfx** cmd0, Gfx* cmd);
bool gfx_extra_geometry_mode_handler_custom(Gfx** cmd0, Gfx* cmd);

// Framebuffers, scissor and images.
bool gfx_set_fb_handler_custom(Gfx** cmd0, Gfx* cmd);
bool gfx_reset_fb_handler_custom(Gfx** cmd0, Gfx* cmd);
bool gfx_copy_fb_handler_custom(Gfx** cmd0, Gfx* cmd);
bool gfx_read_fb_handler_custom(Gfx** cmd0, Gfx* cmd);
bool gfx_set_scissor_handler_qdp(Gfx** cmd0, Gfx* cmd);
bool gfx_set_z_img_handler_qdp(Gfx** cmd0, Gfx* cmd);
bool gfx_set_c_img_handler_qdp(Gfx** cmd0, Gfx* cmd);

// Triangles and render modes.
bool gfx_tri1_handler_y3d(Gfx** cmd0, Gfx* cmd);
bool gfx_tri1_handler_y3dex(Gfx** cmd0, Gfx* cmd);
bool gfx_tri1_handler_y3dex2(Gfx** cmd0, Gfx* cmd);
bool gfx_tri1_vrk_handler_custom(Gfx** cmd0, Gfx* cmd);
bool gfx_tri2_handler(Gfx** cmd0, Gfx* cmd);
bool gfx_quad_handler_y3dex(Gfx** cmd0, Gfx* cmd);
bool gfx_othermode_l_handler_y3d(Gfx** cmd0, Gfx* cmd);
bool gfx_othermode_h_handler_y3d(Gfx** cmd0, Gfx* cmd);
bool gfx_othermode_l_handler_y3dex2(Gfx** cmd0, Gfx* cmd);
bool gfx_othermode_h_handler_y3dex2(Gfx** cmd0, Gfx* cmd);
bool gfx_set_other_mode_handler_qdp(Gfx** cmd0, Gfx* cmd);
bool gfx_set_prim_depth_handler_qdp(Gfx** cmd0, Gfx* cmd);

// Texture images, tiles, loads and the texture cache.
bool gfx_set_timg_handler_qdp(Gfx** cmd0, Gfx* cmd);
bool gfx_set_timg_vrk_hash_handler_custom(Gfx** cmd0, Gfx* cmd);
bool gfx_set_timg_vrk_filepath_handler_custom(Gfx** cmd0, Gfx* cmd);
bool gfx_set_timg_fb_handler_custom(Gfx** cmd0, Gfx* cmd);
bool gfx_set_tile_handler_qdp(Gfx** cmd0, Gfx* cmd);
bool gfx_set_tile_size_handler_qdp(Gfx** cmd0, Gfx* cmd);
bool gfx_set_tile_size_interp_handler_custom(Gfx** cmd0, Gfx* cmd);
bool gfx_set_tile_size_lerp_handler_custom(Gfx** cmd0, Gfx* cmd);
bool gfx_set_target_interp_index_handler_custom(Gfx** cmd0, Gfx* cmd);
bool gfx_load_tlut_handler_qdp(Gfx** cmd0, Gfx* cmd);
bool gfx_load_block_handler_qdp(Gfx** cmd0, Gfx* cmd);
bool gfx_load_block_wide_handler_custom(Gfx** cmd0, Gfx* cmd);
bool gfx_load_tile_handler_qdp(Gfx** cmd0, Gfx* cmd);
bool gfx_invalidate_tex_cache_handler_custom(Gfx** cmd0, Gfx* cmd);
bool gfx_register_blended_texture_handler_custom(Gfx** cmd0, Gfx* cmd);

// Colour registers and the combiner.
bool gfx_set_combine_handler_qdp(Gfx** cmd0, Gfx* cmd);
bool gfx_set_fill_color_handler_qdp(Gfx** cmd0, Gfx* cmd);
bool gfx_set_fog_color_handler_qdp(Gfx** cmd0, Gfx* cmd);
bool gfx_set_blend_color_handler_qdp(Gfx** cmd0, Gfx* cmd);
bool gfx_set_prim_color_handler_qdp(Gfx** cmd0, Gfx* cmd);
bool gfx_set_env_color_handler_qdp(Gfx** cmd0, Gfx* cmd);
bool gfx_set_key_gb_handler_qdp(Gfx** cmd0, Gfx* cmd);
bool gfx_set_key_r_handler_qdp(Gfx** cmd0, Gfx* cmd);
bool gfx_set_convert_handler_qdp(Gfx** cmd0, Gfx* cmd);
bool gfx_set_grayscale_handler_custom(Gfx** cmd0, Gfx* cmd);
bool gfx_set_intensity_handler_custom(Gfx** cmd0, Gfx* cmd);
bool gfx_push_shader_handler_custom(Gfx** cmd0, Gfx* cmd);
bool gfx_pop_shader_handler_custom(Gfx** cmd0, Gfx* cmd);

// Rectangles and backgrounds.
bool gfx_tex_rect_handler_qdp(Gfx** cmd0, Gfx* cmd);
bool gfx_tex_rect_wide_handler_custom(Gfx** cmd0, Gfx* cmd);
bool gfx_fill_rect_handler_qdp(Gfx** cmd0, Gfx* cmd);
bool gfx_fill_wide_rect_handler_custom(Gfx** cmd0, Gfx* cmd);
bool gfx_image_rect_handler_custom(Gfx** cmd0, Gfx* cmd);
bool gfx_obj_rectangle_handler_sprite(Gfx** cmd0, Gfx* cmd);
bool gfx_bg_1cyc_handler_sprite(Gfx** cmd0, Gfx* cmd);
bool gfx_bg_copy_handler_sprite(Gfx** cmd0, Gfx* cmd);

} // namespace Yarro
