/*
 * Shared base of the resources: it holds the init data and a dirty flag that, once set, nothing
 * here clears.
 */
#include "corran/resource/Resource.h"

#include "corran/utils/LogText.h"

#include <spdlog/spdlog.h>

namespace Corran {

IResource::IResource(std::shared_ptr<ResourceInitData> initData) : mInitData(std::move(initData)) {}

IResource::~IResource() {
    // Init data may be null here, and then an empty path is logged.
    SPDLOG_TRACE("Resource Unloaded: {}", EscapeForLog(mInitData != nullptr ? mInitData->Path : ""));
}

std::shared_ptr<ResourceInitData> IResource::GetInitData() {
    return mInitData;
}

bool IResource::IsDirty() {
    return mDirtyFlag;
}

void IResource::Dirty() {
    mDirtyFlag = true;
}

} // namespace Corran
