# Cross-build for 32-bit Windows with Debian's mingw-w64 (posix threads flavour).
# Compiled only: this build's programs are not run here.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(QS_MINGW_PREFIX i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
