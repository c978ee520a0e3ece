#include "util/status_code.h"

#include <map>

#include "util/text.h"

namespace {

std::map<int, std::string> g_StatusTexts;

}  // namespace

void SetStatusTexts(std::span<const CStatusText> table) {
  g_StatusTexts.clear();
  for (const auto& [text, code] : table) g_StatusTexts[code] = text;
}

std::string CStatusCode::GetText() const {
  const auto entry = g_StatusTexts.find(code_);
  return entry != g_StatusTexts.end() ? entry->second : FormatText("Status = 0x%8x", code_);
}
