#pragma once

#include <atomic>
#include <utility>

#include "platform/win32/com_ptr.h"
#include "platform/win32/module_lock.h"

// The identity and the life of a COM object. Derive from CComObject, not from this.
class CComIdentity {
 public:
  // The IUnknown that counts this object's own references, also inside an aggregate.
  IUnknown& InnerUnknown() { return inner_; }

  // From now on the object's interfaces speak for `outer`, which keeps the inner IUnknown.
  void JoinAggregate(IUnknown& outer) { controlling_ = &outer; }

 protected:
  CComIdentity() = default;
  virtual ~CComIdentity() = default;

  // Any interface but IUnknown, without a new reference; null for one that the object lacks.
  virtual IUnknown* FindInterface(REFIID iid) = 0;

  IUnknown& ControllingUnknown() { return *controlling_; }

 private:
  class CInnerUnknown final : public IUnknown {
   public:
    explicit CInnerUnknown(CComIdentity& object) : object_(object) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** result) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

   private:
    CComIdentity& object_;
    std::atomic<ULONG> references_ = 0;
  };

  CModuleLock module_lock_;
  CInnerUnknown inner_{*this};
  IUnknown* controlling_ = &inner_;
};

// The base of a COM class: IUnknown for all of its interfaces. The last Release deletes the object.
//
//   class CSite : public CComObject<IDockingWindow, IServiceProvider> {
//     IUnknown* FindInterface(REFIID iid) override {
//       return InterfaceAmong<IOleWindow, IDockingWindow, IServiceProvider>(*this, iid);
//     }
template <typename... Interfaces>
class CComObject : public Interfaces..., public CComIdentity {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** result) override {
    return ControllingUnknown().QueryInterface(iid, result);
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ControllingUnknown().AddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return ControllingUnknown().Release(); }
};

// The object as the one of these interfaces that `iid` names, or null.
template <typename Interface, typename... Others, typename Object>
IUnknown* InterfaceAmong(Object& object, REFIID iid) {
  if (iid == __uuidof(Interface)) return static_cast<Interface*>(&object);
  if constexpr (sizeof...(Others) > 0) return InterfaceAmong<Others...>(object, iid);
  return nullptr;
}

template <typename Object, typename... Arguments>
ComPtr<Object> MakeComObject(Arguments&&... arguments) {
  return ComPtr<Object>(new Object(std::forward<Arguments>(arguments)...));
}

// The object's inner IUnknown. It becomes part of the aggregate `outer`, unless that is null.
template <typename Object>
ComPtr<IUnknown> MakeInnerComObject(IUnknown* outer) {
  CComIdentity* const object = new Object;
  if (outer) object->JoinAggregate(*outer);
  return &object->InnerUnknown();
}
