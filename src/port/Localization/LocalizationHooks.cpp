/*
 * Connects the game's port events to the active language. Each listener casts the event to its
 * argument struct, checks the pointers it needs and writes its answer through them; when it does
 * nothing, the game's own value stands. Texts come from the active string table, while models and
 * the file-select screen compare the language generation with the one they last handled, so that
 * they refresh once per change. The id arithmetic and the summary text are in functions of their
 * own, which the listeners call.
 */
#include "LocalizationHooks.h"

#include "HookListen.h"
#include "Localization.h"
#include "LocalizedFonts.h"
#include "LocalizedParade.h"

#include "core2/state/gamestate.h"
#include "core2/gc/fileselect.h"
#include "core2/gc/pausemenu.h"
#include "core2/gc/zoombox.h"
#include "core2/level/levelspecificflags.h"
#include "core2/hud/plinketscore.h"
#include "core2/hud/text_menus_hud.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/PortFeature.h"
#include "port/InitRegistry.h"
#include "port/ResourceHelpers.h"
#include "port/SaveSlotFile.h"

#include "libquillon/bridge/eventbridge.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr int32_t kEraseConfirmationPrompt = 1;
constexpr int32_t kGameStartBehaviour = 51;
constexpr int32_t kZoomBoxTextBehaviour = 2;
constexpr int32_t kJapaneseSmallTextOffset = 4;
constexpr int32_t kFirstPresentDialog = 3104;
constexpr int32_t kLastPresentDialog = 3106;
constexpr int32_t kJapanesePresentDialogs = 5650;
constexpr int32_t kPresentFlags[] = { 42, 43, 44 };
constexpr int32_t kInsertedParadeEntry = 20;
constexpr int32_t kInsertedParadeDialog = 4554;
// Added to the entry number for those after the inserted one: entry 21 gives 4547 and entry 27
// gives 4553, just below the inserted entry's own 4554.
constexpr int32_t kParadeDialogShift = 4526;

// Game thread only.
ListenerID sGameStartListener = LISTENER_ID_NONE;
ListenerID sTextScaleListener = LISTENER_ID_NONE;
uint32_t sRefreshGeneration = 0;
// Model ids seen with an override. They are never removed, because a model must also be reloaded
// when its override goes away.
std::unordered_set<int32_t> sOverriddenModels;
// The generation last handled for each cache entry, keyed by address, so two entries holding the
// same model are each reloaded.
std::unordered_map<const void*, uint32_t> sCheckedModels;
// The main prompt's two lines live past the call that hands them to the box.
std::array<const char*, 2> sPromptLines {};

bool IsJapanese() {
    return ResourceHelpers_IsJapaneseTextMode();
}

// Negative counts are shown as 0.
std::string Number(int32_t value) {
    return std::to_string(std::max(value, 0));
}

std::string T(const char* text) {
    return Localization_Translate(text);
}

// Copies at most size - 1 bytes and then the terminator: a 12-byte line in an 8-byte buffer keeps
// 7. Zero must be refused first, since size - 1 would wrap to a huge value.
void CopyLine(const std::string& line, char* out, size_t size) {
    if (out == nullptr || size == 0) {
        return;
    }
    const size_t length = std::min(line.size(), size - 1);
    std::copy_n(line.data(), length, out);
    out[length] = '\0';
}

void OnPresentDialogId(void* event) {
    auto* args = static_cast<PresentDialogIdArgs*>(event);
    if (args->dialogId == nullptr || !IsJapanese()) {
        return;
    }
    int32_t flagsSet = 0;
    for (const int32_t flag : kPresentFlags) {
        flagsSet += flags_level_get(flag) != 0 ? 1 : 0;
    }
    *args->dialogId = Localization_PresentDialogId(*args->dialogId, flagsSet);
}

void OnParadeCreditDialogId(void* event) {
    auto* args = static_cast<ParadeCreditDialogIdArgs*>(event);
    if (args->dialogId != nullptr && LocalizedParade_IsActive()) {
        *args->dialogId = Localization_ParadeCreditDialogId(args->entry, *args->dialogId);
    }
}

void AskModelReload(void* event) {
    auto* args = static_cast<ModelLoadArgs*>(event);
    if (args->reload == nullptr) {
        return;
    }
    if (ResourceHelpers_HasAssetOverride(static_cast<uint32_t>(args->modelId))) {
        // Remembered before the generation check, so that a later change to a language without
        // this override still reaches that check and brings the game's model back.
        sOverriddenModels.insert(args->modelId);
    } else if (!sOverriddenModels.contains(args->modelId)) {
        return;
    }
    const uint32_t generation = ResourceHelpers_GetLanguageGeneration();
    // A new cache entry starts at generation 0, so nothing is reloaded while the language
    // generation is still 0. After a change, each entry asks for one reload.
    uint32_t& checked = sCheckedModels.try_emplace(args->cacheEntry, 0).first->second;
    if (checked != generation) {
        checked = generation;
        *args->reload = 1;
    }
}

void OnLocalizeUiString(void* event) {
    auto* args = static_cast<LocalizeUiStringArgs*>(event);
    if (args->text == nullptr || *args->text == nullptr) {
        return;
    }
    *args->text = Localization_Translate(*args->text);
}

void RewriteSlotSummary(void* event) {
    auto* args = static_cast<FileSelectInfoBuildArgs*>(event);
    // Without a string table the lines the game built are left as they are.
    if (args->slot < 0 || args->slot > 2 || !Localization_HasStringTable()) {
        return;
    }
    SlotSummary summary;
    summary.slot = args->slot;
    summary.used = fileselect_slot_used(args->slot);
    // The totals are read only for a used slot; an empty one keeps the defaults, which its summary
    // does not show.
    if (summary.used) {
        std::array<char, FILESELECT_INFO_LINE_SIZE> time {};
        pausemenu_format_time(gamestate_total_time(), time.data(), static_cast<int32_t>(time.size()));
        summary.time = time.data();
        summary.pieces = puzzlepiece_total();
        summary.notes = gamestate_level_scores_total();
    }
    Localization_BuildSlotSummary(summary, args->line1, args->line2, FILESELECT_INFO_LINE_SIZE);
}

// Gives box the main prompt: from the string table when there is one, else, when
// asked, the game's own lines for its language index. False when it gave nothing.
bool GiveMainPrompt(ZoomBox* box, bool gameLinesWithoutTable) {
    if (Localization_HasStringTable()) {
        sPromptLines = { Localization_Translate("USE THE CONTROL STICK TO SELECT A GAME."),
                         Localization_Translate("PRESS A TO PLAY THE GAME OR Z TO ERASE IT!") };
    } else if (gameLinesWithoutTable) {
        const int32_t language = dialog_language_get();
        sPromptLines = { fileselect_prompt_line(0, language), fileselect_prompt_line(1, language) };
        // Both lines are needed; if either is missing the box is not touched.
        if (sPromptLines[0] == nullptr || sPromptLines[1] == nullptr) {
            return false;
        }
    } else {
        return false;
    }
    zoombox_set_lines(box, static_cast<int32_t>(sPromptLines.size()), sPromptLines.data());
    return true;
}

void OnFileSelectPrompt(void* event) {
    auto* args = static_cast<FileSelectPromptArgs*>(event);
    if (args->box == nullptr) {
        return;
    }
    if (args->promptKind == kEraseConfirmationPrompt) {
        // Without a table, handled stays as it was and the game writes its own question.
        if (Localization_HasStringTable()) {
            zoombox_set_text(args->box, Localization_Translate("ARE YOU SURE? PRESS A TO CONFIRM, OR B TO CANCEL."));
            args->handled = true;
        }
        return;
    }
    // Passing false leaves the prompt to the game when there is no table, since the box still gets
    // the game's text that way.
    if (GiveMainPrompt(args->box, false)) {
        args->handled = true;
    }
}

void RefreshFileSelect(void* event) {
    auto* args = static_cast<FileSelectLanguageRefreshArgs*>(event);
    const uint32_t generation = ResourceHelpers_GetLanguageGeneration();
    // While the screen is not the current one the generation is not recorded, so the change is
    // still pending when it becomes current.
    if (args->isCurrent == 0 || generation == sRefreshGeneration) {
        return;
    }
    sRefreshGeneration = generation;
    fileselect_enter(args->slot);
    if (ZoomBox* box = fileselect_prompt_box()) {
        // The box is cleared before it gets new lines. Passing true matters here: with no string
        // table it would otherwise stay empty, so the game's lines for its language index are
        // used.
        zoombox_reset(box);
        GiveMainPrompt(box, true);
    }
}

// The game resets its text language when a game starts; the port's choice stays.
void OnGameStart(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    if (args->behaviourId == kGameStartBehaviour && args->result != nullptr) {
        *args->result = false;
    }
}

// Small Japanese text in a zoom box sits a little lower.
void OnZoomBoxText(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    if (args->behaviourId != kZoomBoxTextBehaviour || !IsJapanese()) {
        return;
    }
    const double boxScale = PortEnhancements_ExtraDouble(args, 0);
    auto* offset = static_cast<int32_t*>(PortEnhancements_ExtraPointer(args, 2));
    // The offset is added to, not replaced, and only for a scale below 1.0; full-size text keeps
    // its position.
    if (boxScale < 1.0 && offset != nullptr) {
        *offset += kJapaneseSmallTextOffset;
    }
}

RegisterInitFunc sRegisterHooks(Localization_RegisterHooks, {});

} // namespace

void Localization_BuildSlotSummary(const SlotSummary& summary, char* firstLine, char* secondLine, size_t size) {
    // The clamp keeps the lookup inside the three slot numbers, even for a summary built with
    // another slot.
    std::string first = T("GAME ") + Number(kSlotFileNumbers[std::clamp(summary.slot, 0, 2)]);
    std::string second;
    if (!summary.used) {
        first += T(": EMPTY");
    } else {
        first += T(": TIME ") + summary.time + ",";
        // Each fragment is looked up on its own, leading space included, so the table's keys must
        // match exactly. The singular is used for 1 only: 12 pieces and 1 note give "12 JIGSAWS, 1
        // NOTE." untranslated, and 0 takes the plural.
        second = Number(summary.pieces) + T(summary.pieces == 1 ? " JIGSAW" : " JIGSAWS") + ", " +
                 Number(summary.notes) + T(summary.notes == 1 ? " NOTE" : " NOTES") + ".";
    }
    CopyLine(first, firstLine, size);
    CopyLine(second, secondLine, size);
}

int32_t Localization_PresentDialogId(int32_t dialogId, int32_t flagsSet) {
    if (dialogId < kFirstPresentDialog || dialogId > kLastPresentDialog || flagsSet < 2 || flagsSet > 3) {
        return dialogId;
    }
    // Each dialog has two neighbouring variants, for two and three flags: 3104 with 2 gives 5652,
    // 3105 with 3 gives 5650 + 2 + 3 = 5655, and 3106 with 3 gives 5657, the last.
    return kJapanesePresentDialogs + 2 * (dialogId - kFirstPresentDialog) + flagsSet;
}

int32_t Localization_ParadeCreditDialogId(int32_t entry, int32_t dialogId) {
    if (entry < kInsertedParadeEntry) {
        return dialogId;
    }
    // The inserted entry has an id outside the run of its neighbours, so it cannot use the shift,
    // which would give 4546. Entries before it keep the game's id.
    return entry == kInsertedParadeEntry ? kInsertedParadeDialog : entry + kParadeDialogShift;
}

void Localization_RegisterHooks() {
    Localization_Listen(PortEventIds::GameFrameUpdate, "GameFrameUpdate", LocalizedFonts_OnGameFrame);
    Localization_Listen(PortEventIds::ResolveBoldFontSlot, "ResolveBoldFontSlot", LocalizedFonts_OnResolveBoldFontSlot);
    Localization_Listen(PortEventIds::OnModelLoad, "OnModelLoad", AskModelReload);
    Localization_Listen(PortEventIds::LocalizeUiString, "LocalizeUiString", OnLocalizeUiString);
    Localization_Listen(PortEventIds::OnFileSelectInfoBuild, "OnFileSelectInfoBuild", RewriteSlotSummary);
    Localization_Listen(PortEventIds::LocalizeFileSelectPrompt, "LocalizeFileSelectPrompt", OnFileSelectPrompt);
    Localization_Listen(PortEventIds::OnFileSelectLanguageRefresh, "OnFileSelectLanguageRefresh", RefreshFileSelect);
    Localization_Listen(PortEventIds::LocalizeParade, "LocalizeParade", LocalizedParade_OnLocalizeParade);
    Localization_Listen(PortEventIds::ParadeCreditDialogId, "ParadeCreditDialogId", OnParadeCreditDialogId);
    Localization_Listen(PortEventIds::PresentDialogId, "PresentDialogId", OnPresentDialogId);
    // This event carries many behaviours, so both of its listeners test the behaviour id
    // themselves. Each needs its own listener id variable.
    PortFeature_Switch(&sGameStartListener, PortEventIds::VanillaBehavior, OnGameStart, EVENT_PRIORITY_NORMAL, true,
                       __FILE__, __LINE__);
    PortFeature_Switch(&sTextScaleListener, PortEventIds::VanillaBehavior, OnZoomBoxText, EVENT_PRIORITY_NORMAL, true,
                       __FILE__, __LINE__);
}
