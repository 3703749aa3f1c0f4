// The damage scale and permadeath: a death with permadeath on empties the lives and
// erases the slot in play, which stays unwritten until a game is loaded again.
#include "port/Enhancements/Gameplay/Difficulty.h"

#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/PortFeature.h"
#include "port/InitRegistry.h"
#include "port/Romhack/GameConfig.h"

#include "core2/gc/fileselect.h"
#include "core2/state/gamestate.h"

#include "libquillon/bridge/consolevariablebridge.h"

namespace {

constexpr int32_t kOneHitScale = 4;
constexpr int32_t kOneHitDamage = 9999;
constexpr int32_t kBehaviourAutosave = 31;

ListenerID sDeath = LISTENER_ID_NONE;
ListenerID sLoad = LISTENER_ID_NONE;
ListenerID sAutosave = LISTENER_ID_NONE;
// The slot in play was erased by a permadeath; cleared by the next game load.
bool sFileErased = false;

void OnPlayerDeath(void*) {
    if (GameConfig_IsRomhackActive()) {
        return;
    }
    gamestate_item_add_quiet(ITEM_LIVES, -gamestate_item_get(ITEM_LIVES));
    const int32_t slot = fileselect_state_get();
    if (slot < 0) {
        return;
    }
    fileselect_slot_erase(slot);
    fileselect_open_slot(slot);
    sFileErased = true;
}

void OnGameLoad(void*) {
    sFileErased = false;
}

void OnBehaviour(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    if (args->behaviourId == kBehaviourAutosave && sFileErased) {
        *args->result = false;
    }
}

void Difficulty_Init() {
    const bool permadeath = CVarGetInteger("gEnhancements.Gameplay.Permadeath", 0) != 0;
    PortFeature_Switch(&sDeath, PortEventIds::OnPlayerDeath, OnPlayerDeath, EVENT_PRIORITY_NORMAL, permadeath, __FILE__,
                       __LINE__);
    PortFeature_Switch(&sLoad, PortEventIds::OnGameLoad, OnGameLoad, EVENT_PRIORITY_NORMAL, true, __FILE__, __LINE__);
    PortFeature_Switch(&sAutosave, PortEventIds::VanillaBehavior, OnBehaviour, EVENT_PRIORITY_NORMAL, true, __FILE__,
                       __LINE__);
}

RegisterInitFunc sInit(Difficulty_Init, { "gEnhancements.Gameplay.Permadeath" });

} // namespace

int32_t Difficulty_ScaleDamage(int32_t damage) {
    if (damage <= 0) {
        return damage;
    }
    const int32_t scale = CVarGetInteger("gEnhancements.Gameplay.DamageScale", 1);
    if (scale >= kOneHitScale) {
        return kOneHitDamage;
    }
    return damage * (scale < 1 ? 1 : scale);
}

bool Difficulty_FileErased(void) {
    return sFileErased;
}
