// The hack register table, which switches the identified hack's ported behaviours
// on at start-up, and the title centring every identified hack gets.
#include "port/Romhack/GameConfig.h"
#include "port/Romhack/HackRegistrations.h"
#include "port/Romhack/HackShared.h"

#include "core2/font/print.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/PortFeature.h"
#include "port/InitRegistry.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int32_t kHookTitle = 98;
constexpr float kTitleScale = 1.05f;

struct HackRegistration {
    const char* name;
    void (*registration)(void);
};

constexpr HackRegistration kRegistrations[] = {
    { "Slumbrel", Slumbrel_Register },
    { "Tickmarrow", Tickmarrow_Register },
    { "Farwending", Farwending_Register },
    { "Yorewick64", Yorewick64_Register },
    { "Blackbrine", Blackbrine_Register },
    { "Vossmire", Vossmire_Register },
    { "Jelvitch", Jelvitch_Register },
    { "Rimewhistle", Rimewhistle_Register },
    { "VellomosChallenges", VellomosChallenges_Register },
    { "Brindlemoor", Brindlemoor_Register },
};

ListenerID sTitleListener = LISTENER_ID_NONE;

// Half the difference of the widths, rounded half away from zero.
int32_t CentringShift(float ownWidth, float romhackWidth) {
    const float half = (ownWidth - romhackWidth) * 0.5f;
    return static_cast<int32_t>(half >= 0.0f ? half + 0.5f : half - 0.5f);
}

// Behaviour 98: the pause menu draws the romhack's title of a row where the game's
// own title of the row stood; the romhack's is moved by half the width difference.
void OnTitle(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    if (args->behaviourId != kHookTitle) {
        return;
    }
    auto* x = static_cast<int32_t*>(PortEnhancements_ExtraPointer(args, 0));
    const auto* own = static_cast<const char*>(PortEnhancements_ExtraPointer(args, 2));
    const auto* romhack = static_cast<const char*>(PortEnhancements_ExtraPointer(args, 3));
    if (x == nullptr || own == nullptr || romhack == nullptr) {
        return;
    }
    *x += CentringShift(font_text_measure(own, kTitleScale), font_text_measure(romhack, kTitleScale));
}

RegisterInitFunc sKnownHackInit(HackShared_RegisterKnownHack, { "BOOT" });
RegisterInitFunc sTitleInit(HackShared_RegisterVanillaBehaviorHook, { "BOOT" });

} // namespace

void HackShared_RegisterKnownHack(void) {
    const char* name = GameConfig_GetKnownHackName();
    if (name == nullptr) {
        return;
    }
    for (const HackRegistration& row : kRegistrations) {
        if (std::strcmp(row.name, name) == 0) {
            row.registration();
            return;
        }
    }
}

void HackShared_RegisterVanillaBehaviorHook(void) {
    PortFeature_Switch(&sTitleListener, PortEventIds::VanillaBehavior, OnTitle, EVENT_PRIORITY_NORMAL,
                       GameConfig_GetKnownHackName() != nullptr, __FILE__, __LINE__);
}
