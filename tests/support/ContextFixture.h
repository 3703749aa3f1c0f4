#pragma once
// A framework context holding its configuration ("quorvane.cfg.json") and console
// variables, inside a fresh temporary working directory; the context is destroyed,
// with a save, when the scope ends.
#include "corran/Context.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>

namespace Corran {
class Config;
class ConsoleVariable;
} // namespace Corran

namespace qztest {

// A context with configuration ("quorvane.cfg.json" in a temporary working
// directory) and console variables; destroyed, with a save, when the scope ends.
class ContextScope {
  public:
    ContextScope();
    ~ContextScope();
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

    Corran::Context* Get() { return mContext; }
    std::shared_ptr<Corran::Config> Config();
    std::shared_ptr<Corran::ConsoleVariable> CVars();
    const TempDir& Dir() const { return mDir; }

  private:
    TempDir mDir;
    Corran::Context* mContext = nullptr;
};

// A test that runs inside a ContextScope.
class ContextTest : public testing::Test {
  protected:
    ContextScope mContext;
};

} // namespace qztest
