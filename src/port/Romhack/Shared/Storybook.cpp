// The storybook: a new game until its token is collected, the held player, the page
// turns and the book's dialogs.
#include "port/Romhack/Shared/Storybook.h"

#include "core1/joy.h"
#include "core2/gc/dialog.h"
#include "core2/hud/zorblescore.h"
#include "core2/map/warp.h"
#include "port/Enhancements/GameServices.h"
#include "port/Romhack/Shared/HackListen.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kHookNewGame = 108;
constexpr float kStickRange = 80.0f;
constexpr float kPageWidth = 2500.0f;
constexpr int32_t kFramesBetweenTurns = 50;

struct Book {
    const StorybookConfig* config = nullptr;
    bool active = false;
    float stickX = 0.0f;
    float stickY = 0.0f;
    int64_t frame = 0;
    int64_t lastTurn = 0;
};

Book sBook;
ListenerID sBehaviourListener = LISTENER_ID_NONE;
ListenerID sControllerListener = LISTENER_ID_NONE;
ListenerID sFrameListener = LISTENER_ID_NONE;

// Needs a stored configuration, which Storybook_Register sets before it switches the listeners on.
bool OnBookMap() {
    const int32_t map = GameServices_Get()->currentMap();
    for (int32_t i = 0; i < sBook.config->count; i++) {
        if (sBook.config->maps[i].map == map) {
            return true;
        }
    }
    return false;
}

void ContinueWarp() {
    // The file select may keep this callback for longer than the storybook is on; without a
    // configuration it then does nothing.
    if (sBook.config != nullptr) {
        // For example 0x0A02 warps to map 10, entrance 2.
        map_warp(sBook.config->continueDestination >> 8, sBook.config->continueDestination & 0xFF);
    }
}

void OnNewGame(void* event) {
    VanillaBehaviorArgs* args = HackListen_Behaviour(event, kHookNewGame);
    if (args != nullptr) {
        *args->result = !(sBook.config->token >= 0 && tokenscore_is_collected(sBook.config->token));
    }
}

void OnController(void*) {
    if (!OnBookMap()) {
        return;
    }
    // The stick is read before the controller is cleared, since the clearing takes the input from
    // the player. OnFrame works from the kept values; on other maps the input passes untouched.
    float stick[2];
    pad_stick_get(0, stick);
    // Kept in the stick's raw steps, as the page turn reads them.
    sBook.stickX = stick[0] * kStickRange;
    sBook.stickY = stick[1] * kStickRange;
    pad_controller_clear(0);
}

void OnFrame(void*) {
    // Runs before the open-dialog test below, so that a dialog started in this frame comes ahead
    // of a page turn. It shares its shown words with the maps given to ProximityDialogs_Register.
    ProximityDialogs_Update(sBook.config->maps, sBook.config->count);
    // Counts on every map, so time spent outside the book also counts towards the gap between
    // turns.
    sBook.frame++;
    if (!OnBookMap()) {
        return;
    }
    Vec3f player;
    GameServices_Get()->playerPosition(&player);
    if (!dialog_is_open()) {
        const float y = std::clamp(sBook.stickY, -kStickRange, kStickRange) / kStickRange;
        const float x = std::clamp(sBook.stickX, -kStickRange, kStickRange) / kStickRange;
        // The limit on y rejects diagonal pushes. A stick at 0.6 is kept as 48 and read here as
        // 0.6, enough to turn. Held right, it turns at frame 51 at the earliest and then at frame
        // 102.
        if (std::fabs(y) < 0.3f && x > 0.5f && sBook.frame - sBook.lastTurn > kFramesBetweenTurns) {
            sBook.lastTurn = sBook.frame;
            player.x += kPageWidth;
        }
    }
    // Written back on every frame on a book map, moved by a page or not.
    GameServices_Get()->setPlayerPosition(&player);
}

} // namespace

void Storybook_Register(const StorybookConfig* config) {
    sBook = Book {};
    sBook.config = config;
    sBook.active = config != nullptr;
    // A null configuration leaves the storybook off, and Storybook_GetContinueCallback then gives
    // null.
    if (!sBook.active) {
        return;
    }
    HackListen_On(&sBehaviourListener, PortEventIds::VanillaBehavior, OnNewGame, HACK_LISTENER_PRIORITY);
    HackListen_On(&sControllerListener, PortEventIds::OnControllerUpdate, OnController, HACK_LISTENER_PRIORITY);
    HackListen_On(&sFrameListener, PortEventIds::GameFrameUpdate, OnFrame, HACK_LISTENER_PRIORITY);
}

StorybookCallback Storybook_GetContinueCallback(void) {
    return sBook.active ? ContinueWarp : nullptr;
}

void Storybook_Forget(void) {
    sBook = Book {};
}
