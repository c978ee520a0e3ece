# Cross-compiles for Windows; CMAKE_SYSTEM_PROCESSOR is x86_64 or i686.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CMAKE_SYSTEM_PROCESSOR)
set(MINGW_PREFIX ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)

# The -posix compilers import GetTickCount64, which Windows XP lacks.
set(CMAKE_CXX_COMPILER ${MINGW_PREFIX}-g++-win32)
set(CMAKE_RC_COMPILER ${MINGW_PREFIX}-windres)

if(CMAKE_SYSTEM_PROCESSOR STREQUAL i686)
  # x87 arithmetic rounds differently, and callers align the stack to four bytes only.
  set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
else()
  # scripts/with-wine puts it on the path.
  set(CMAKE_CROSSCOMPILING_EMULATOR wine64)
endif()
