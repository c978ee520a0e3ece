# Cross-compiles for Windows; CMAKE_SYSTEM_PROCESSOR is x86_64 or i686.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CMAKE_SYSTEM_PROCESSOR)
set(MINGW_PREFIX ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)

# The -posix compilers import GetTickCount64, which Windows XP lacks.
set(CMAKE_CXX_COMPILER ${MINGW_PREFIX}-g++-win32)
set(CMAKE_RC_COMPILER ${MINGW_PREFIX}-windres)

if(CMAKE_SYSTEM_PROCESSOR STREQUAL i686)
  # Windows XP runs on processors without SSE2, so the arithmetic is x87's, at the precision that
  # the thread was given. The run-time library needs the Pentium Pro's instructions in any case.
  # Callers align the stack to four bytes only.
  set(CMAKE_CXX_FLAGS_INIT "-march=i686 -mstackrealign")
  # The run-time library resets the x87 unit, to extended precision by default: in a program's
  # first thread, and in a library's step for a thread that starts. With this object the reset
  # gives what Windows gives every thread, 53 bits, so a browser's threads keep theirs.
  foreach(kind EXE MODULE SHARED)
    set(CMAKE_${kind}_LINKER_FLAGS_INIT "-l:CRT_fp8.o")
  endforeach()
else()
  # scripts/with-wine puts it on the path.
  set(CMAKE_CROSSCOMPILING_EMULATOR wine64)
endif()
