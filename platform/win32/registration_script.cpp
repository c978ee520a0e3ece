#include "platform/win32/registration_script.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr std::wstring_view kWhiteSpace = L" \t\r\n";
constexpr std::wstring_view kModulePlaceholder = L"%MODULE%";

// Throws std::invalid_argument at the first fault.
class CScriptParser {
 public:
  CScriptParser(std::wstring_view script, std::wstring_view module_path)
      : rest_(script), module_path_(module_path) {
    Skip(0);
  }

  std::vector<CScriptHive> Hives() {
    std::vector<CScriptHive> hives;
    while (!rest_.empty()) {
      CScriptHive& hive = hives.emplace_back(HiveHandle());
      Require(Accept(L"{"));
      ReadBlock(hive.content);
    }
    return hives;
  }

 private:
  static void Require(bool condition) {
    if (!condition) throw std::invalid_argument("faulty registration script");
  }

  HKEY HiveHandle() {
    if (Accept(L"HKCR")) return HKEY_CLASSES_ROOT;
    if (Accept(L"HKCU")) return HKEY_CURRENT_USER;
    Require(Accept(L"HKLM"));
    return HKEY_LOCAL_MACHINE;
  }

  void ReadBlock(CScriptKey& key) {
    while (!Accept(L"}")) {
      if (Accept(L"val")) {
        key.values.push_back(Value());
      } else {
        key.subkeys.push_back(Key());
      }
    }
  }

  CScriptKey Key() {
    CScriptKey key;
    if (Accept(L"NoRemove")) key.removal = CScriptKey::Removal::kNever;
    if (Accept(L"ForceRemove")) key.removal = CScriptKey::Removal::kWithSubtree;
    key.name = Word();
    Require(!key.name.empty());  // The empty name would stand for the parent key.
    if (Accept(L"=")) key.values.push_back({L"", Text()});
    if (Accept(L"{")) ReadBlock(key);
    return key;
  }

  CScriptValue Value() {
    std::wstring name = Word();
    Require(Accept(L"="));
    return {std::move(name), Text()};
  }

  // The path goes in after the quotes were read, so it may hold a quote itself.
  std::wstring Text() {
    Require(Accept(L"s"));
    std::wstring text = Word();
    const size_t position = text.find(kModulePlaceholder);
    if (position != text.npos) text.replace(position, kModulePlaceholder.size(), module_path_);
    return text;
  }

  std::wstring Word() {
    Require(!rest_.empty());
    if (rest_.front() != L'\'') return Take(0, BareWord().size());
    const size_t closing_quote = rest_.find(L'\'', 1);
    Require(closing_quote != rest_.npos);
    return Take(1, closing_quote - 1);
  }

  std::wstring Take(size_t quote_length, size_t length) {
    std::wstring word(rest_.substr(quote_length, length));
    Skip(length + 2 * quote_length);
    return word;
  }

  bool Accept(std::wstring_view keyword) {
    if (BareWord() != keyword) return false;
    Skip(keyword.size());
    return true;
  }

  std::wstring_view BareWord() const { return rest_.substr(0, rest_.find_first_of(kWhiteSpace)); }

  void Skip(size_t length) {
    rest_.remove_prefix(std::min(rest_.find_first_not_of(kWhiteSpace, length), rest_.size()));
  }

  std::wstring_view rest_;  // Never begins with white space.
  std::wstring_view module_path_;
};

}  // namespace

std::optional<std::vector<CScriptHive>> ParseRegistrationScript(std::wstring_view script,
                                                                std::wstring_view module_path) {
  try {
    return CScriptParser(script, module_path).Hives();
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}
