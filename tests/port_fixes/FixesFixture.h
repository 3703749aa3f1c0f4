#pragma once
// A port with its event names registered, a fake game and fake neighbours, and the
// feature switches run as start-up runs them.
#include "GameFakes.h"

#include "support/FakeGameServices.h"
#include "support/NullPortHooks.h"

#include "libquillon/bridge/consolevariablebridge.h"
#include "port/Enhancements/PortFeature.h"

namespace qztest {

class FixesTest : public NullPortHooksTest {
  protected:
    void SetUp() override { NullPortHooksTest::SetUp(); }

    // Sets the variable and runs what is filed under it, as a menu commit does.
    static void Commit(const char* key, int32_t value) {
        CVarSetInteger(key, value);
        PortFeature_RunCommitted(key);
    }

    GameFakesScope mFakesScope;
    FakeGameServices mGame;
};

} // namespace qztest
