#include <windows.h>

#include <docobj.h>
#include <exdispid.h>
#include <olectl.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <bit>

#include "platform/win32/com_object.h"
#include "platform/win32/com_values.h"
#include "tests/addin/installed_filter.h"
#include "tests/support/refusing_key.h"
#include "tests/support/test.h"

namespace {

// Written out, because installed machines hold them.
const std::string kLibraryId = "{DF1D964E-A87A-4BED-BA28-2474D33B09E6}";
const std::string kTessivarId = "{B494B320-60F6-4B5B-8B70-D923BCE21101}";
const std::string kToolMenuId = "{E9DB5964-103A-41B1-B6B4-14F0C0D19875}";
const std::string kTessivarInterfaceId = "{8AC2086E-170E-4B65-AFEE-5F405CF00CEB}";
const std::string kToolMenuInterfaceId = "{332A9A86-4ECB-40D7-BC42-A235E65BEEA8}";
const std::string kEventsId = "{22EADC76-F169-4CDE-9E70-2A078E0A3083}";

const std::string kClasses = R"(SOFTWARE\Classes\)";
const std::string kBrowserKey = R"(SOFTWARE\Microsoft\Internet Explorer\)";
const std::string kExtensionKey =
    kBrowserKey + R"(Extensions\{F99FCA86-9AEF-41DE-B888-FA29CC8CCFED})";
const std::string kHelpersKey =
    R"(SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\Browser Helper Objects\)";

struct CEntry {
  std::string key;
  std::string name;
  std::string text;
};

std::optional<std::string> Read(const CEntry& entry) {
  char text[1024] = "";
  DWORD size = sizeof text;
  const LONG error =
      SHGetValueA(HKEY_LOCAL_MACHINE, entry.key.c_str(), entry.name.c_str(), nullptr, text, &size);
  return error ? std::nullopt : std::optional<std::string>(text);
}

bool HasKey(const std::string& key) {
  HKEY handle = nullptr;
  return RegOpenKeyA(HKEY_LOCAL_MACHINE, key.c_str(), &handle) == 0 && RegCloseKey(handle) == 0;
}

std::vector<CEntry> RegisteredEntries(HMODULE library) {
  char path[MAX_PATH] = "";
  GetModuleFileNameA(library, path, MAX_PATH);
  std::vector<CEntry> entries = {
      {kClasses + "TypeLib\\" + kLibraryId + "\\1.0", "", "Morlaven 1.0 Type Library"},
      {kBrowserKey + "Browser Helper Objects", kTessivarId, "Veltrane Tessivar"},
      {kExtensionKey, "", "Veltrane Filter Menu"},
      {kExtensionKey, "MenuCustomize", "Tools"},
      {kExtensionKey, "CLSID", "{1FBA04EE-3024-11D2-8F1F-0000F87ABD16}"},
      {kExtensionKey, "MenuText", "Veltrane Filter Settings"},
      {kExtensionKey, "MenuStatusBar", "Change Veltrane Filter Settings"},
      {kExtensionKey, "ClsidExtension", kToolMenuId}};
  const auto add_class = [&](const std::string& name, const std::string& id, const char* text) {
    const std::string key = kClasses + "CLSID\\" + id;
    entries.insert(entries.end(), {{kClasses + name, "", text},
                                   {kClasses + name + "\\CLSID", "", id},
                                   {kClasses + name + "\\CurVer", "", name + ".1"},
                                   {kClasses + name + ".1", "", text},
                                   {kClasses + name + ".1\\CLSID", "", id},
                                   {key, "", text},
                                   {key + "\\ProgID", "", name + ".1"},
                                   {key + "\\VersionIndependentProgID", "", name},
                                   {key + "\\InprocServer32", "", path},
                                   {key + "\\InprocServer32", "ThreadingModel", "Apartment"},
                                   {key + "\\TypeLib", "", kLibraryId},
                                   {kHelpersKey + id, "", text}});
  };
  add_class("Morlaven.Tessivar", kTessivarId, "Veltrane Tessivar");
  add_class("Morlaven.ToolMenu", kToolMenuId, "Veltrane Filter Menu");
  return entries;
}

// Each key that registering writes into, with all below it.
std::string RegisteredText() {
  std::string text;
  for (const std::string& key :
       {kClasses + "TypeLib\\" + kLibraryId, kClasses + "Interface\\" + kTessivarInterfaceId,
        kClasses + "Interface\\" + kToolMenuInterfaceId, kClasses + "Interface\\" + kEventsId,
        kClasses + "CLSID\\" + kTessivarId, kClasses + "CLSID\\" + kToolMenuId,
        kClasses + "Morlaven.Tessivar", kClasses + "Morlaven.Tessivar.1",
        kClasses + "Morlaven.ToolMenu", kClasses + "Morlaven.ToolMenu.1", kHelpersKey,
        kBrowserKey}) {
    text += RegistryText(HKEY_LOCAL_MACHINE, key);
  }
  return text;
}

GUID Guid(const std::string& text) {
  GUID guid{};
  IIDFromString(CBstr(text).Get(), &guid);
  return guid;
}

ComPtr<IUnknown> Create(const std::string& class_id, IUnknown* outer = nullptr) {
  ComPtr<IUnknown> object;
  CoCreateInstance(Guid(class_id), outer, CLSCTX_INPROC_SERVER, IID_IUnknown, &object);
  return object;
}

bool Answers(IUnknown* object, const GUID& iid) {
  ComPtr<IUnknown> result;
  return object->QueryInterface(iid, &result) == S_OK && IsSameObject(result.Get(), object);
}

// The window keeps the thread in an apartment.
struct CServer : CInstalledFilter {
  CBrowserWindow window{web};
};

class COuterObject : public CComObject<IUnknown> {
  IUnknown* FindInterface(REFIID) override { return nullptr; }
};

}  // namespace

TEST_CASE_FIXTURE(CInstalledFilter, "The four exports have fixed ordinals") {
  int ordinal = 0;
  for (const char* name :
       {"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer", "DllUnregisterServer"}) {
    const FARPROC by_name = GetProcAddress(Library(), name);
    CHECK((by_name && by_name == GetProcAddress(Library(), MAKEINTRESOURCEA(++ordinal))));
  }
}

TEST_CASE_FIXTURE(CInstalledFilter, "Unregistering removes what registering wrote, and no parent") {
  const std::vector<CEntry> entries = RegisteredEntries(Library());
  for (const CEntry& entry : entries) CHECK_MESSAGE(Read(entry) == entry.text, entry.key);
  CHECK(HasKey(kClasses + "CLSID\\" + kTessivarId + "\\Programmable"));

  CHECK(Call("DllUnregisterServer") == S_OK);
  for (const CEntry& entry : entries) {
    const bool is_shared_key = entry.name == kTessivarId;
    CHECK_MESSAGE(!Read(entry), entry.key);
    CHECK_MESSAGE(HasKey(entry.key) == is_shared_key, entry.key);
  }
  for (const std::string& parent : {kClasses + "CLSID", kHelpersKey, kBrowserKey + "Extensions"}) {
    CHECK_MESSAGE(HasKey(parent), parent);
  }
  CHECK(Call("DllUnregisterServer") == S_OK);
}

TEST_CASE_FIXTURE(CInstalledFilter, "A registration refused part of the way leaves all as it was") {
  for (const bool is_registered : {false, true}) {
    for (const std::string& key :
         {kHelpersKey, kBrowserKey + "Browser Helper Objects", kBrowserKey + "Extensions"}) {
      CAPTURE(is_registered);
      CAPTURE(key);
      if (!is_registered) REQUIRE(Call("DllUnregisterServer") == S_OK);
      const std::string before = RegisteredText();
      {
        const CRefusingKey refusing(HKEY_LOCAL_MACHINE, key);
        CHECK(Call("DllRegisterServer") == E_ACCESSDENIED);
      }
      CHECK(RegisteredText() == before);
      REQUIRE(Call("DllRegisterServer") == S_OK);
    }
  }
}

TEST_CASE_FIXTURE(CServer, "Each class answers its own interfaces, and describes itself") {
  const ComPtr<IUnknown> tessivar = Create(kTessivarId);
  const ComPtr<IUnknown> menu = Create(kToolMenuId);
  REQUIRE((tessivar && menu));
  for (const GUID& iid : {Guid(kTessivarInterfaceId), IID_IConnectionPointContainer, IID_IDeskBand,
                          IID_IOleWindow, IID_IDockingWindow}) {
    CHECK((Answers(tessivar.Get(), iid) && !Answers(menu.Get(), iid)));
  }
  for (const GUID& iid : {Guid(kToolMenuInterfaceId), IID_IOleCommandTarget}) {
    CHECK((Answers(menu.Get(), iid) && !Answers(tessivar.Get(), iid)));
  }

  for (const auto& [object, expected] : {std::pair(tessivar, "ITessivar"), {menu, "IToolMenu"}}) {
    ComPtr<ITypeInfo> type;
    CBstr name;
    REQUIRE(QueryAs<IDispatch>(object.Get())->GetTypeInfo(0, 0, &type) == S_OK);
    type->GetDocumentation(MEMBERID_NIL, name.Receive(), nullptr, nullptr, nullptr);
    CHECK(name.Text() == expected);
  }

  const auto container = QueryAs<IConnectionPointContainer>(tessivar.Get());
  ComPtr<IConnectionPoint> point;
  ComPtr<IEnumConnectionPoints> points;
  CHECK(container->FindConnectionPoint(IID_IDispatch, &point) == CONNECT_E_NOCONNECTION);
  REQUIRE(container->EnumConnectionPoints(&points) == S_OK);
  CHECK(points->Next(1, &point, nullptr) == S_FALSE);
}

TEST_CASE_FIXTURE(CServer, "An aggregated object speaks for its outer object") {
  const auto outer = MakeComObject<COuterObject>();
  ComPtr<IUnknown> inner = Create(kTessivarId, outer.Get());
  REQUIRE(inner.Get());
  CHECK(IsSameObject(QueryAs<IObjectWithSite>(inner.Get()).Get(), outer.Get()));
  inner.Reset();
  CHECK(Call("DllCanUnloadNow") == S_OK);
}

TEST_CASE_FIXTURE(CServer,
                  "A live object, a class factory and a server lock each hold the library") {
  for (const std::string& class_id : {kTessivarId, kToolMenuId}) {
    const ComPtr<IUnknown> object = Create(class_id);
    CHECK(Call("DllCanUnloadNow") == S_FALSE);
  }
  for (const bool lock : {true, false}) {
    ComPtr<IClassFactory> factory;
    CoGetClassObject(Guid(kToolMenuId), CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, &factory);
    REQUIRE(factory.Get());
    factory->LockServer(lock);
    CHECK(Call("DllCanUnloadNow") == S_FALSE);
    factory.Reset();
    CHECK(Call("DllCanUnloadNow") == (lock ? S_FALSE : S_OK));
  }
}

TEST_CASE_FIXTURE(CServer, "An object keeps its last site; a null site changes nothing") {
  for (const std::string& class_id : {kTessivarId, kToolMenuId}) {
    const auto object = QueryAs<IObjectWithSite>(Create(class_id).Get());
    CBrowserWindow second(web);
    ComPtr<IUnknown> site;
    CHECK(object->GetSite(IID_IUnknown, &site) == E_FAIL);
    CHECK(object->GetSite(IID_IUnknown, nullptr) == E_POINTER);

    CHECK(object->SetSite(window.Browser()) == S_OK);
    CHECK(object->SetSite(second.Browser()) == S_OK);
    CHECK(object->SetSite(nullptr) == S_OK);
    CHECK(object->GetSite(IID_IUnknown, &site) == S_OK);
    CHECK(IsSameObject(site.Get(), second.Browser()));
    CHECK(second.SinkCount() == (class_id == kTessivarId ? 1 : 0));
    CHECK(window.SinkCount() == 0);
    CHECK(window.LiveReferences() == 0);
  }
}

TEST_CASE_FIXTURE(CServer, "Only the filter objects to a site that is no browser") {
  const auto site = MakeComObject<COuterObject>();
  const ComPtr<IUnknown> menu = Create(kToolMenuId);
  CHECK(QueryAs<IObjectWithSite>(Create(kTessivarId).Get())->SetSite(site.Get()) == E_FAIL);
  CHECK(QueryAs<IObjectWithSite>(menu.Get())->SetSite(site.Get()) == S_OK);
  CHECK(QueryAs<IOleCommandTarget>(menu.Get())->Exec(nullptr, 1, 0, nullptr, nullptr) == S_OK);
}

TEST_CASE_FIXTURE(CServer, "An unknown class and an event without arguments are refused") {
  const FARPROC address = GetProcAddress(Library(), "DllGetClassObject");
  const auto get_class_object = std::bit_cast<decltype(&DllGetClassObject)>(address);
  ComPtr<IClassFactory> factory;
  CHECK(get_class_object(IID_IDispatch, IID_IClassFactory, &factory) == CLASS_E_CLASSNOTAVAILABLE);

  const auto sink = QueryAs<IDispatch>(Create(kTessivarId).Get());
  CHECK(sink->Invoke(DISPID_DOWNLOADBEGIN, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr,
                     nullptr) == E_INVALIDARG);
}
