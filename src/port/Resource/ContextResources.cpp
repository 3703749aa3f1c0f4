/*
 * Walks from the context to its managers, testing each step for null, so callers need only check
 * the final pointer.
 */
#include "Resource/ContextResources.h"

#include "corran/Context.h"
#include "corran/resource/ResourceManager.h"

std::shared_ptr<Corran::ResourceManager> ContextResources_Manager() {
    Corran::Context* context = Corran::Context::GetInstance();
    return context != nullptr ? context->GetResourceManager() : nullptr;
}

std::shared_ptr<Corran::ArchiveManager> ContextResources_Archives() {
    const auto resources = ContextResources_Manager();
    return resources != nullptr ? resources->GetArchiveManager() : nullptr;
}
