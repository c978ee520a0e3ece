#pragma once

#include <windows.h>

#include <ocidl.h>

// The IConnectionPointContainer of an object that fires no events.
class CNoConnectionPoints : public IConnectionPointContainer {
 public:
  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** result) override;
  STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** result) override;
};
