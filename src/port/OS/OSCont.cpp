/*
 * Answers the game's controller calls: reads go through the shared pad exchange, while probing and
 * rumble go straight to the control deck. The queue arguments are unused, so nothing is posted to
 * them here.
 */
#include "OSCont.h"

#include "Controller/PadScript.h"
#include "PadExchange.h"
#include "corran/controller/controldeck/ControlDeck.h"
#include "corran/controller/controldevice/controller/Controller.h"
#include "corran/controller/controldevice/controller/ControllerRumble.h"

int32_t osContStartReadData(MesgQueue*) {
    HostOs::Pads().RequestRead();
    return 0;
}

bool OS_SiService(void) {
    return HostOs::Pads().Service();
}

bool OS_IsSiServiceActive(void) {
    return HostOs::Pads().IsServiceActive();
}

void OSCall_CopyPadReads(OSContPad* pads) {
    HostOs::Pads().CopyPadReads(pads);
    // Runs after the copy, so where both write the same pad the script's values stand.
    PadScript_FeedPads(pads);
}

int32_t OSCall_ProbePads(MesgQueue*, uint8_t* presence, OSContStatus*) {
    *presence = 0;
    // Without a deck the presence bits stay 0.
    if (std::shared_ptr<Corran::ControlDeck> deck = HostOs::ContextControlDeck()) {
        deck->Init(presence);
    }
    return 0;
}

int32_t OSCall_PakUnsupported(MesgQueue*) {
    return OS_PFS_ERR_DEVICE;
}

int32_t OSCall_InitRumble(MesgQueue*, OSPfs* pfs, int32_t port) {
    pfs->channel = port;
    return 0;
}

int32_t OSCall_SetRumble(OSPfs* pfs, int32_t on) {
    // The port that OSCall_InitRumble stored, cut to its low byte.
    const uint8_t port = static_cast<uint8_t>(pfs->channel & 0xFF);
    std::shared_ptr<Corran::ControlDeck> deck = HostOs::ContextControlDeck();
    std::shared_ptr<Corran::Controller> controller = deck == nullptr ? nullptr : deck->GetControllerByPort(port);
    std::shared_ptr<Corran::ControllerRumble> rumble = controller == nullptr ? nullptr : controller->GetRumble();
    // A missing deck, controller or rumble ends up as null here; the request is dropped and still
    // answers 0.
    if (rumble != nullptr) {
        if (on != 0) {
            rumble->StartRumble();
        } else {
            rumble->StopRumble();
        }
    }
    return 0;
}
