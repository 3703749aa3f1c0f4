#pragma once
// The running context's resource manager and archive manager, for the port's modules
// that read archives outside the game's own loads.
#include <memory>

namespace Corran {
class ArchiveManager;
class ResourceManager;
} // namespace Corran

// The context's resource manager; null without a context or one.
std::shared_ptr<Corran::ResourceManager> ContextResources_Manager();
// The context's archive manager; null without a context, a resource manager or one.
std::shared_ptr<Corran::ArchiveManager> ContextResources_Archives();
