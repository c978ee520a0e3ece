#include "util/win32/message_box.h"

#include <cstdarg>

#include "platform/win32/application.h"

namespace {

int ShowBox(UINT flags, const std::string& text) {
  if (!(flags & MB_ICONSTOP)) flags |= MB_ICONEXCLAMATION;
  return MessageBoxA(DefaultOwnerWindow(), text.c_str(), ApplicationName().c_str(), flags);
}

}  // namespace

int MessageBoxF(UINT flags, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const std::string text = FormatTextV(format, arguments);
  va_end(arguments);
  return ShowBox(flags, text);
}

int MessageBoxResource(UINT flags, UINT format_id, ...) {
  va_list arguments;
  va_start(arguments, format_id);
  const std::string text = FormatTextV(LoadResourceString(format_id).c_str(), arguments);
  va_end(arguments);
  return ShowBox(flags, text);
}

std::string FormatResourceString(UINT format_id, ...) {
  va_list arguments;
  va_start(arguments, format_id);
  std::string text = FormatTextV(LoadResourceString(format_id).c_str(), arguments);
  va_end(arguments);
  return text;
}
