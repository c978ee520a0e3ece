#include "util/trace_file.h"

#include "util/date_text.h"
#include "util/text.h"
#include "util/text_file.h"

namespace {

std::string WithTimestamps(std::string_view text) {
  return ReplaceAll(RemoveChars(text, "\r"), "\n", "\n" + LogTimestamp(CurrentTime()));
}

}  // namespace

CTraceFile& CTraceFile::operator<<(std::string_view text) {
  if (enabled_) AppendTextFile(path_, timestamps_ ? WithTimestamps(text) : text);
  return *this;
}

CTraceFile& CTraceFile::operator<<(TimeValue time) { return *this << LogTimestamp(time); }
