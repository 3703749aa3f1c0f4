#pragma once
// A controller deck for tests: four controllers whose pad records the test sets, each
// with a rumble part that records whether it runs and how often it was switched, and
// a gyro part whose device the test provides (SDL's virtual gamepads have no gyro).
#include "corran/controller/controldeck/ControlDeck.h"
#include "corran/controller/controldevice/controller/Controller.h"
#include "corran/controller/controldevice/controller/ControllerGyro.h"
#include "corran/controller/controldevice/controller/ControllerRumble.h"
#include "corran/controller/controldevice/controller/mapping/ControllerGyroMapping.h"
#include "port/OS/OSCont.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

namespace qztest {

class FakeRumble : public Corran::ControllerRumble {
  public:
    FakeRumble() : Corran::ControllerRumble(0) {}

    void StartRumble() override {
        running.store(true);
        starts++;
    }
    void StopRumble() override {
        running.store(false);
        stops++;
    }

    std::atomic<bool> running { false };
    std::atomic<int> starts { 0 };
    std::atomic<int> stops { 0 };
};

// A gyro device of the port "SDL Gamepad": its reading is what the test sets.
class FakeGyroMapping : public Corran::ControllerGyroMapping {
  public:
    explicit FakeGyroMapping(uint8_t port);

    void UpdatePad(float& x, float& y) override;
    void SaveToConfig() override { saves++; }
    void EraseFromConfig() override {}
    void Recalibrate() override { recalibrations++; }
    std::string GetGyroMappingId() override;
    std::string GetPhysicalDeviceName() override { return "SDL Gamepad"; }

    std::atomic<float> readingX { 0.0f };
    std::atomic<float> readingY { 0.0f };
    std::atomic<int> saves { 0 };
    std::atomic<int> recalibrations { 0 };
};

// Learns a gyro device only while the test holds a control of it down.
class FakeGyro : public Corran::ControllerGyro {
  public:
    explicit FakeGyro(uint8_t port) : Corran::ControllerGyro(port), mPort(port) {}

    bool SetGyroMappingFromRawPress() override;

    std::atomic<bool> pressed { false };

  private:
    uint8_t mPort;
};

class FakeController : public Corran::Controller {
  public:
    explicit FakeController(uint8_t port) : Corran::Controller(port, {}), gyro(std::make_shared<FakeGyro>(port)) {}

    void ReadToPad(PadRawInput*) override {}
    std::shared_ptr<Corran::ControllerRumble> GetRumble() override { return rumble; }
    std::shared_ptr<Corran::ControllerGyro> GetGyro() override { return gyro; }

    std::shared_ptr<FakeRumble> rumble = std::make_shared<FakeRumble>();
    std::shared_ptr<FakeGyro> gyro;
};

class FakeControlDeck : public Corran::ControlDeck {
  public:
    FakeControlDeck();

    void Init(uint8_t* controllerBits) override;
    void WriteToPad(void* pads) override;
    std::shared_ptr<Corran::Controller> GetControllerByPort(uint8_t port) override;

    // What the controller on port writes from now on.
    void SetPad(int32_t port, uint16_t buttons, int8_t stickX = 0, int8_t stickY = 0, int8_t stick2X = 0,
                int8_t stick2Y = 0);
    FakeRumble& Rumble(int32_t port) { return *controllers[port]->rumble; }

    std::array<std::shared_ptr<FakeController>, OS_MAX_CONTROLLERS> controllers;
    std::atomic<int> initCalls { 0 };
    std::atomic<int> writes { 0 };

  private:
    std::mutex mMutex;
    OSContPad mPads[OS_MAX_CONTROLLERS] = {};
};

} // namespace qztest
