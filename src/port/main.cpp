// Process entry: creates the framework context with its configuration and
// console variables; destroying the context saves the configuration.
#include "corran/Context.h"

int main(int argc, char* argv[]) {
    auto* context = Corran::Context::CreateUninitializedInstance("Quorvane", "qz", "quorvane.cfg.json");
    context->InitConfiguration();
    context->InitConsoleVariables();
    Corran::Context::DestroyInstance();
    return 0;
}
