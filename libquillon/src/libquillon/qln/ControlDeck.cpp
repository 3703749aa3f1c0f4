#include "libquillon/qln/ControlDeck.h"

#include "corran/controller/controldevice/controller/mapping/mouse/WheelHandler.h"
#include "libquillon/qln/ConsoleButtons.h"
#include "libquillon/qln/Controller.h"
#include "libquillon/qln/ControllerDefaultMappings.h"

#include <SDL2/SDL_events.h>
#include <spdlog/spdlog.h>

namespace QLN {

namespace {

std::vector<uint16_t> ConsoleButtonTable() {
    return { A, B, Z, Start, DUp, DDown, DLeft, DRight, L, R, CUp, CDown, CLeft, CRight };
}

} // namespace

ControlDeck::ControlDeck(std::vector<uint16_t> additionalBitmasks)
    : ControlDeck(std::move(additionalBitmasks), std::make_shared<ControllerDefaultMappings>(),
                  ConsoleButtonTable()) {}

ControlDeck::ControlDeck(std::vector<uint16_t> additionalBitmasks,
                         std::shared_ptr<Corran::ControllerDefaultMappings> controllerDefaultMappings,
                         std::vector<uint16_t> buttonTable)
    : Corran::ControlDeck(std::move(controllerDefaultMappings)) {
    std::vector<uint16_t> bitmasks = std::move(buttonTable);
    bitmasks.insert(bitmasks.end(), additionalBitmasks.begin(), additionalBitmasks.end());
    for (uint8_t port = 0; port < kPortCount; port++) {
        mPorts.push_back(
            std::make_shared<Corran::ControlPort>(port, std::make_shared<Controller>(port, bitmasks)));
    }
}

ControlDeck::~ControlDeck() {
    SPDLOG_TRACE("destruct control deck");
}

void ControlDeck::WriteToPad(void* pads) {
    SDL_PumpEvents();
    Corran::WheelHandler::GetInstance()->Update();
    if (IsBlockingGameInput()) {
        return;
    }
    mPads = static_cast<PadRawInput*>(pads);
    for (size_t port = 0; port < mPorts.size(); port++) {
        if (const auto controller = mPorts[port]->GetConnectedController()) {
            controller->ReadToPad(mPads != nullptr ? mPads + port : nullptr);
        }
    }
}

PadRawInput* ControlDeck::GetPads() {
    return mPads;
}

} // namespace QLN
