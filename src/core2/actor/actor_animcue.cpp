// The cue lists of the cutscene actor kinds: set up from the cutscene cue table, rebuilt
// whenever the actor's animation changes, and the draw options the cues set.
#include "core1/heap.h"
#include "core2/actor/actor_record.h"
#include "core2/anim/animcue.h"
#include "core2/cutscenes/cutscenes.h"
#include "core2/model/modelrender.h"

#include <cstring>

namespace {

constexpr int32_t kOptionEntries = 16;
// Marks an option that no cue has set, so 255 itself cannot be used as an option value.
constexpr uint8_t kOptionUnset = 255;

// Answers a pointer into the shared table, so a change made through it reaches every actor of that
// id.
ActorCueEntry* find_entry(int32_t actorId) {
    for (ActorCueEntry& entry : cutscene_cue_table) {
        if (entry.actorId == actorId) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

// Answers the replaced scripts so that the caller can put them back; null means that the id has no
// entry or that no scripts were given. A list already built stays until the actor's animation next
// changes.
const AnimCueScript* actor_cue_scripts_set(int32_t actorId, const AnimCueScript* scripts) {
    ActorCueEntry* entry = find_entry(actorId);
    if (entry == nullptr || scripts == nullptr) {
        return nullptr;
    }
    const AnimCueScript* previous = entry->scripts;
    entry->scripts = scripts;
    return previous;
}

void actor_cue_list_setup(ActorRecord* actor) {
    // The pointers are set before the early return, so for a kind without cues the refresh and run
    // functions find null and do nothing.
    actor->cueEntry = find_entry(actor_id_of(actor));
    actor->cueList = nullptr;
    actor->cueOptions = nullptr;
    if (actor->cueEntry == nullptr) {
        return;
    }
    actor->cueList = anim_cue_list_new();
    // With 0 stored here, the first refresh that finds a non-zero animation id builds the list.
    actor->cueAnimId = 0;
    actor->cueOptions = static_cast<uint8_t*>(heap_calloc(kOptionEntries));
    if (actor->cueOptions != nullptr) {
        std::memset(actor->cueOptions, kOptionUnset, kOptionEntries);
    }
}

void actor_cue_list_refresh(ActorRecord* actor) {
    if (actor->animator == nullptr || actor->cueList == nullptr) {
        return;
    }
    const int32_t animId = anim_controller_anim_id_get(actor->animator);
    if (animId != actor->cueAnimId) {
        actor->cueAnimId = animId;
        anim_cue_list_clear(actor->cueList);
        // The scripts end at an entry whose build is null. The first entry for the animation is
        // used; if there is none, the list stays empty.
        for (const AnimCueScript* script = actor->cueEntry->scripts; script->build != nullptr; script++) {
            if (script->animId == animId) {
                script->build(actor->cueList, actor->marker);
                break;
            }
        }
    }
    anim_cue_list_run(actor->cueList, actor->animator);
}

void actor_cue_list_run(ActorRecord* actor) {
    if (actor->animator == nullptr || actor->cueList == nullptr || actor->cueOptions == nullptr) {
        return;
    }
    // Selectors count from 1 while the array counts from 0: cueOptions[0] drives selector 1 and
    // cueOptions[15] selector 16.
    for (int32_t n = 1; n <= kOptionEntries; n++) {
        const uint8_t value = actor->cueOptions[n - 1];
        if (value != kOptionUnset) {
            model_draw_selector_set(n, value);
        }
    }
}

void actor_cue_list_free(ActorRecord* actor) {
    anim_cue_table_free(actor->cueList);
    heap_free(actor->cueOptions);
    // Cleared pointers turn later refresh and run calls into no-ops.
    actor->cueList = nullptr;
    actor->cueOptions = nullptr;
}
