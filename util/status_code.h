#pragma once

#include <span>
#include <string>
#include <string_view>

struct CStatusText {
  std::string_view text;
  int code = 0;
};

// Replaces the process-wide texts of the codes. Of two entries for one code, the later holds.
void SetStatusTexts(std::span<const CStatusText> table);

class CStatusCode {
 public:
  explicit CStatusCode(int code) : code_(code) {}

  // The registered text, or else the code in hexadecimal.
  std::string GetText() const;

 private:
  int code_;
};
