#include "support/ContextFixture.h"

#include "corran/Context.h"

namespace qztest {

void ContextTest::SetUp() {
    auto* context = Corran::Context::CreateUninitializedInstance("Quorvane", "qz", "quorvane.cfg.json");
    context->InitConfiguration();
    context->InitConsoleVariables();
}

void ContextTest::TearDown() {
    Corran::Context::DestroyInstance();
}

} // namespace qztest
