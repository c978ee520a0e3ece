#include "util/logger.h"

#include <thread>

#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test.h"
#include "util/date_text.h"
#include "util/stopwatch.h"
#include "util/trace_file.h"

TEST_CASE("Each line of a message is stamped and ends in CR LF") {
  const CTempFolder folder;
  CLogger logger(/*timestamps=*/true);
  logger.SetFileName(folder.PathOf("log"));
  logger.Printf(2, "first\r\n\r\n%s\n", "second");
  logger.Write(3, "too detailed");
  logger.Write(0, "\r\n");

  const std::string log = folder.Read("log");
  const std::string stamp = log.substr(0, log.find("first"));
  CHECK(ParseDateTime(stamp));
  CHECK(log == stamp + "first\r\n" + stamp + "second\r\n");
}

TEST_CASE("Without timestamps the file gets the text as given, and the callback its lines") {
  const CTempFolder folder;
  CStringList lines;
  CLogger logger(/*timestamps=*/false);
  logger.SetFileName(folder.PathOf("log"));
  logger.SetCallback([&](std::string_view line) { lines.emplace_back(line); });
  logger.Write(0, "a\nb");
  logger.SetOutputs({.callback = false, .file = false});
  logger.Write(0, "unheard");
  CHECK(folder.Read("log") == "a\r\nb");
  CHECK(lines == CStringList{"a", "b"});
}

TEST_CASE("A failing output neither throws nor silences the other") {
  const CTempFolder folder;
  CLogger logger(/*timestamps=*/false);
  logger.SetCallback([](std::string_view) { throw std::bad_alloc(); });
  logger.SetFileName(folder.PathOf("missing\\log"));
  logger.Write(0, "lost");
  logger.SetFileName(folder.PathOf("log"));
  logger.Write(0, "kept");
  CHECK(folder.Read("log") == "kept");
}

#ifndef _WIN32  // The Windows compilers have no std::thread.
TEST_CASE("The messages of several threads do not mix") {
  CLogger logger(/*timestamps=*/true);
  std::string heard;
  logger.SetCallback([&](std::string_view line) {
    heard += line;
    std::this_thread::yield();
  });
  const auto write = [&] {
    for (int i = 0; i < 500; ++i) logger.Write(0, "(\n)");
  };
  { const std::jthread threads[] = {std::jthread(write), std::jthread(write)}; }
  CHECK(ReplaceAll(heard, "()", ".") == std::string(1000, '.'));
}
#endif

TEST_CASE("An output override lasts for its scope") {
  const CLogCapture log;
  {
    const CLogOutputOverride outputs(kLogToFileOnly);
    GetLogger().Write(0, "inside");
  }
  GetLogger().Write(0, "outside");
  CHECK(log.Lines() == CStringList{"outside"});
}

TEST_CASE("A stopwatch logs only once the minimum has passed") {
  const CLogCapture log;
  CStopwatch stopwatch;
  stopwatch.Start(CurrentTime() - 1000);
  stopwatch.LogElapsed(2, "Early:", 2000);
  stopwatch.LogElapsed(2, "Load:", 1000);
  REQUIRE(log.Lines().size() == 1);
  CHECK(log.Lines()[0].starts_with("Load: total 100"));
  CHECK(log.Lines()[0].ends_with(" seconds"));
}

TEST_CASE("A trace file stamps every line but the first") {
  const CTempFolder folder;
  CTraceFile trace(folder.PathOf("trace"), /*timestamps=*/true);
  trace << "a\r" << -7 << '\n' << "b";
  trace.SetEnabled(false);
  trace << "unheard";

  const std::string text = folder.Read("trace");
  CHECK(text.starts_with("a-7\r\n"));
  CHECK(ParseDateTime(text.substr(5)));
  CHECK(text.ends_with("m b"));
}
