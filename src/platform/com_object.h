// Reference counting in the manner of COM: an object starts with no reference, lives while any
// holder has one, and deletes itself when the last is released. ComPtr holds one reference.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/ole_types.h"

namespace pomaret {

enum class InterfaceId { Unknown, DataObject, EnumFormatEtc, DropSource, DropTarget };

class IUnknown {
 public:
  virtual HRESULT QueryInterface(InterfaceId id, void** out) = 0;
  virtual std::uint32_t AddRef() = 0;
  virtual std::uint32_t Release() = 0;

 protected:
  virtual ~IUnknown() = default;
};

// Implements IUnknown for an object that implements exactly one interface.
template <typename Interface>
class ComObject : public Interface {
 public:
  HRESULT QueryInterface(InterfaceId id, void** out) override {
    if (!out) return E_POINTER;
    if (id == InterfaceId::Unknown || id == Interface::kId) {
      *out = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  std::uint32_t AddRef() override { return ++refs_; }
  std::uint32_t Release() override {
    if (refs_ == 0) return 0;  // a release nobody owed: ignored rather than a double delete
    const std::uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  std::uint32_t RefCount() const { return refs_; }

 private:
  std::uint32_t refs_ = 0;
};

template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  explicit ComPtr(T* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  ComPtr(const ComPtr& o) : ComPtr(o.p_) {}
  ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ComPtr& operator=(ComPtr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~ComPtr() { reset(); }

  void reset() {
    if (T* p = std::exchange(p_, nullptr)) p->Release();
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

}  // namespace pomaret
