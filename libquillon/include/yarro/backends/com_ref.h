#pragma once
// An owning reference to a COM object: it releases the object when it is reset,
// replaced or destroyed. The DXGI and Direct3D 11 back-ends hold every device
// object through it.
#include <utility>

namespace Yarro {

template <typename T> class ComRef {
  public:
    ComRef() = default;
    ComRef(std::nullptr_t) {}
    // Takes a new reference to object.
    explicit ComRef(T* object) : mObject(object) {
        if (mObject != nullptr) {
            mObject->AddRef();
        }
    }
    ComRef(const ComRef& other) : ComRef(other.mObject) {}
    ComRef(ComRef&& other) noexcept : mObject(std::exchange(other.mObject, nullptr)) {}
    ~ComRef() { Reset(); }

    ComRef& operator=(ComRef other) noexcept {
        std::swap(mObject, other.mObject);
        return *this;
    }

    T* Get() const { return mObject; }
    T* operator->() const { return mObject; }
    explicit operator bool() const { return mObject != nullptr; }
    bool operator==(const ComRef& other) const { return mObject == other.mObject; }

    void Reset() {
        if (T* object = std::exchange(mObject, nullptr)) {
            object->Release();
        }
    }
    // Releases the object held and hands out the slot for a call that creates one.
    T** ReleaseAndGetAddressOf() {
        Reset();
        return &mObject;
    }
    // The slot itself, for calls that take an array of one.
    T* const* GetAddressOf() const { return &mObject; }

  private:
    T* mObject = nullptr;
};

} // namespace Yarro
