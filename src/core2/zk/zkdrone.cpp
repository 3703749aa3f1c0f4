// The drone states' dispatch: each handler of a drone state runs the handler of the
// pending drone command, found in the command table by its id.
#include "core1/moverequest.h"
#include "core2/zk/drone.h"
#include "core2/zv/movestate.h"
#include "core2/zv/playerparts.h"

namespace {

struct DroneCommand {
    int32_t id;
    MoveStateHandler enter;
    MoveStateHandler update;
    MoveStateHandler exit;
    // None: the command answers no interrupt (the transformation sequence ignores
    // them all the same way).
    MoveStateHandler interrupt;
};

const DroneCommand kCommands[] = {
    { 1, drone_goto_enter, drone_goto_update, drone_goto_exit, nullptr },
    { 2, drone_look_enter, drone_look_update, drone_look_exit, motioncurve_player_interrupt },
    { 4, drone_transform_enter, drone_transform_update, drone_transform_exit, nullptr },
    { 5, drone_appear_enter, drone_appear_update, drone_appear_exit, nullptr },
    { 6, drone_vanish_enter, drone_vanish_update, drone_vanish_exit, nullptr },
};

// The pending command's row; the first row for a command without one.
const DroneCommand& Pending(void) {
    const int32_t id = player_interrupt_code_get();
    for (const DroneCommand& command : kCommands) {
        if (command.id == id) {
            return command;
        }
    }
    return kCommands[0];
}

// The command whose enter ran last: a command raised while another one runs switches
// the drone state to itself, and the exit on the way out must be the running one's.
const DroneCommand* sEntered;

void Run(MoveStateHandler handler) {
    if (handler != nullptr) {
        handler();
    }
}

} // namespace

void drone_dispatch_enter(void) {
    sEntered = &Pending();
    Run(sEntered->enter);
}

void drone_dispatch_update(void) {
    Run(Pending().update);
}

void drone_dispatch_exit(void) {
    const DroneCommand& running = sEntered != nullptr ? *sEntered : Pending();
    sEntered = nullptr;
    Run(running.exit);
}

void drone_dispatch_interrupt(void) {
    Run(Pending().interrupt);
}
