#pragma once
// A test that runs inside a fresh temporary working directory with a framework
// context holding its configuration and console variables; both go afterwards.
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace qztest {

class ContextTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    TempDir mDir;
};

} // namespace qztest
