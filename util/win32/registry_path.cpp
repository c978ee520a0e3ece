#include "util/win32/registry_path.h"

#include <array>
#include <cstring>

#include "util/number_text.h"

namespace {

// 16383 characters of up to two bytes, and the NUL.
constexpr DWORD kValueNameSize = 0x8000;

struct CRawValue {
  DWORD type = REG_NONE;
  std::string bytes;
};

std::optional<CRawValue> ReadRawValue(HKEY key, const std::string& name) {
  CRawValue value;
  DWORD size = 0;
  LONG error = ERROR_MORE_DATA;
  while (error == ERROR_MORE_DATA) {  // Another program may lengthen the value meanwhile.
    value.bytes.resize(size);
    error = RegQueryValueExA(key, name.c_str(), nullptr, &value.type,
                             reinterpret_cast<BYTE*>(value.bytes.data()), &size);
  }
  if (error != ERROR_SUCCESS) return std::nullopt;
  value.bytes.resize(size);
  return value;
}

CStringList ValueNames(HKEY key) {
  CStringList names;
  std::string name(kValueNameSize, '\0');
  for (DWORD index = 0;; ++index) {
    DWORD length = kValueNameSize;
    if (RegEnumValueA(key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      return names;
    }
    names.push_back(name.substr(0, length));
  }
}

}  // namespace

template <typename OpenSubkey>
bool CRegKeyPath::Descend(std::string_view path, OpenSubkey open_subkey) {
  for (const std::string& name : SplitPath(path)) {
    HKEY subkey = nullptr;
    if (open_subkey(name.c_str(), &subkey) != ERROR_SUCCESS) return false;
    keys_.push_back(CKeyHandle(subkey));
  }
  return true;
}

bool CRegKeyPath::CreatePath(std::string_view path) {
  return Descend(path, [&](const char* name, HKEY* subkey) {
    return RegCreateKeyExA(Current(), name, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                           nullptr, subkey, nullptr);
  });
}

bool CRegKeyPath::OpenPath(std::string_view path, Access access) {
  const REGSAM rights = access == Access::kRead ? KEY_READ : KEY_READ | KEY_WRITE;
  return Descend(path, [&](const char* name, HKEY* subkey) {
    return RegOpenKeyExA(Current(), name, 0, rights, subkey);
  });
}

bool CRegKeyPath::EnumSubKeys(std::string_view path, CStringList& names) {
  if (!OpenPath(path, Access::kRead)) return false;
  std::array<char, 2 * MAX_PATH> name{};
  for (DWORD i = 0; RegEnumKeyA(Current(), i, name.data(), name.size()) == ERROR_SUCCESS; ++i) {
    names.emplace_back(name.data());
  }
  return !names.empty();
}

void CRegKeyPath::CloseToLevel(int level) {
  while (!keys_.empty() && std::ssize(keys_) >= level) keys_.pop_back();
}

std::optional<DWORD> CRegKeyPath::ReadDword(const std::string& name) const {
  const std::optional<CRawValue> value = ReadRawValue(Current(), name);
  DWORD number = 0;
  if (!value || value->type != REG_DWORD || value->bytes.size() > sizeof number) {
    return std::nullopt;
  }
  std::memcpy(&number, value->bytes.data(), value->bytes.size());
  return number;
}

CStringList CRegKeyPath::ReadMultiString(const std::string& name) const {
  const std::optional<CRawValue> value = ReadRawValue(Current(), name);
  if (!value) return {};
  CStringList pieces = SplitToList(value->bytes, '\0');
  std::erase(pieces, "");
  return pieces;
}

std::string CRegKeyPath::ReadStringOr(const std::string& name, const std::string& fallback) const {
  const CStringList pieces = ReadMultiString(name);
  return pieces.empty() ? fallback : pieces.front();
}

int CRegKeyPath::ReadInt(const std::string& name, int fallback) const {
  const std::string text = ReadString(name);
  return text.empty() ? fallback : ParseInt(text);
}

std::vector<CRegKeyPath::StringValue> CRegKeyPath::ReadStringValues() const {
  std::vector<StringValue> values;
  for (const std::string& name : ValueNames(Current())) {
    const std::optional<CRawValue> value = ReadRawValue(Current(), name);
    if (value && value->type == REG_SZ) values.push_back({name, value->bytes.c_str()});
  }
  return values;
}

bool CRegKeyPath::WriteValue(const std::string& name, std::string_view bytes, DWORD type) {
  const std::string data(bytes);  // The system looks for a NUL just past a text that lacks one.
  return RegSetValueExA(Current(), name.c_str(), 0, type,
                        reinterpret_cast<const BYTE*>(data.data()),
                        static_cast<DWORD>(data.size())) == ERROR_SUCCESS;
}

bool CRegKeyPath::WriteDword(const std::string& name, DWORD value) {
  return WriteValue(name, {reinterpret_cast<const char*>(&value), sizeof value}, REG_DWORD);
}

bool CRegKeyPath::WriteString(const std::string& name, const std::string& text) {
  return WriteValue(name, text + '\0', REG_SZ);
}

bool CRegKeyPath::WriteMultiString(const std::string& name, std::span<const std::string> texts) {
  std::string block;
  for (const std::string& text : texts) block += text + '\0';
  return WriteValue(name, block + '\0', REG_MULTI_SZ);
}

bool CRegKeyPath::WriteStringAt(std::string_view path, const std::string& name,
                                const std::string& text) {
  const bool is_written = OpenPath(path, Access::kReadWrite) && WriteString(name, text);
  if (after_writing_ == AfterWriting::kCollapse) Collapse();
  return is_written;
}
