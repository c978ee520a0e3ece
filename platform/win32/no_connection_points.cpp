#include "platform/win32/no_connection_points.h"

#include <olectl.h>

#include "platform/win32/com_guard.h"
#include "platform/win32/com_object.h"

namespace {

class CEmptyEnumerator final : public CComObject<IEnumConnectionPoints> {
 public:
  static HRESULT Create(IEnumConnectionPoints** result) {
    if (!result) return E_POINTER;
    *result = nullptr;
    return GuardComCall([&] {
      *result = MakeComObject<CEmptyEnumerator>().Detach();
      return S_OK;
    });
  }

  STDMETHODIMP Next(ULONG count, IConnectionPoint**, ULONG* fetched) override {
    if (fetched) *fetched = 0;
    return Skip(count);
  }
  STDMETHODIMP Skip(ULONG count) override { return count == 0 ? S_OK : S_FALSE; }
  STDMETHODIMP Reset() override { return S_OK; }
  STDMETHODIMP Clone(IEnumConnectionPoints** result) override { return Create(result); }

 private:
  IUnknown* FindInterface(REFIID iid) override {
    return InterfaceAmong<IEnumConnectionPoints>(*this, iid);
  }
};

}  // namespace

STDMETHODIMP CNoConnectionPoints::EnumConnectionPoints(IEnumConnectionPoints** result) {
  return CEmptyEnumerator::Create(result);
}

STDMETHODIMP CNoConnectionPoints::FindConnectionPoint(REFIID, IConnectionPoint** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  return CONNECT_E_NOCONNECTION;
}
