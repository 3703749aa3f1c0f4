#pragma once
// The base of every loaded resource, and its form typed by the data it holds.
#include "corran/resource/ResourceInitData.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace Corran {

class IResource {
  public:
    // initData describes how the resource was built; it is kept for its lifetime.
    explicit IResource(std::shared_ptr<ResourceInitData> initData);
    // Logs "Resource Unloaded" with the resource's path at trace level.
    virtual ~IResource();

    // The resource's data, untyped, and its size in bytes.
    virtual void* GetRawPointer() = 0;
    virtual uint64_t GetPointerSize() = 0;

    std::shared_ptr<ResourceInitData> GetInitData();
    // A dirty resource stays valid for its holders but is read again by the next load.
    bool IsDirty();
    void Dirty();

  private:
    std::shared_ptr<ResourceInitData> mInitData;
    std::atomic<bool> mDirtyFlag = false;
};

template <typename T> class Resource : public IResource {
  public:
    using IResource::IResource;

    void* GetRawPointer() override { return GetPointer(); }
    virtual T* GetPointer() = 0;
};

} // namespace Corran
