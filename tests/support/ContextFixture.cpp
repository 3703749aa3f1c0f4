/*
 * Brings up a framework context with configuration first and console variables second, and tears
 * it down with the scope. The temporary directory is a member, so it exists before the context is
 * created and goes only after DestroyInstance has saved into it.
 */
#include "support/ContextFixture.h"

#include "corran/config/Config.h"
#include "corran/config/ConsoleVariable.h"

namespace qztest {

ContextScope::ContextScope() {
    mContext = Corran::Context::CreateUninitializedInstance("Quorvane", "qz", "quorvane.cfg.json");
    mContext->InitConfiguration();
    mContext->InitConsoleVariables();
}

ContextScope::~ContextScope() {
    Corran::Context::DestroyInstance();
}

std::shared_ptr<Corran::Config> ContextScope::Config() {
    return mContext->GetConfig();
}

std::shared_ptr<Corran::ConsoleVariable> ContextScope::CVars() {
    return mContext->GetConsoleVariables();
}

} // namespace qztest
