#pragma once
// An engine built in a fresh working directory over a screenless game window; the
// framework context goes with the fixture.
#include "TestGameWindow.h"
#include "port/Engine.h"
#include "support/TempDir.h"

#include "corran/Context.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace qztest {

class EngineTest : public testing::Test {
  protected:
    void SetUp() override {
        GameEngine::SetWindowFactory([this] { return mWindow; });
    }
    void TearDown() override {
        mEngine.reset();
        GameEngine::Shutdown();
        GameEngine::SetWindowFactory(nullptr);
        Corran::Context::DestroyInstance();
    }

    GameEngine& Build() { return mEngine.emplace(); }

    TempDir mDir;
    std::shared_ptr<TestGameWindow> mWindow = std::make_shared<TestGameWindow>();
    std::optional<GameEngine> mEngine;
};

} // namespace qztest
