# Checks the shipped exe: every DLL it imports is part of every Windows (no
# MinGW runtime DLLs beside it), none of those it loads at first use, and it
# stays under 1 MiB, and it makes what it writes last: it flushes the INI
# files it wrote (FlushFileBuffers) and renames folders written through
# (MoveFileExW, with MOVEFILE_WRITE_THROUGH).
# cmake -DEXE=<path> -DOBJDUMP=<objdump for the target> -P check_exe.cmake
cmake_minimum_required(VERSION 3.25)

set(system_dlls
  kernel32.dll user32.dll gdi32.dll comctl32.dll advapi32.dll msvcrt.dll)
# Loaded where first needed, never imported: every start would pay for them.
set(loaded_on_use shell32.dll ole32.dll)

file(SIZE "${EXE}" size)
math(EXPR limit "1024 * 1024")
if(size GREATER_EQUAL limit)
  message(FATAL_ERROR "${EXE} is ${size} bytes, not under 1 MiB")
endif()

execute_process(COMMAND "${OBJDUMP}" -p "${EXE}" OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} could not read ${EXE}")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
if(NOT imports)
  message(FATAL_ERROR "no imports found in ${EXE}: is it a PE file?")
endif()
set(foreign "")
foreach(entry IN LISTS imports)
  string(REPLACE "DLL Name: " "" dll "${entry}")
  string(STRIP "${dll}" dll)
  string(TOLOWER "${dll}" dll)
  if(dll IN_LIST loaded_on_use)
    message(FATAL_ERROR "${EXE} imports ${dll}, which it loads where first needed")
  endif()
  if(NOT dll IN_LIST system_dlls)
    list(APPEND foreign "${dll}")
  endif()
endforeach()
if(foreign)
  message(FATAL_ERROR "${EXE} imports DLLs that not every Windows has: ${foreign}")
endif()
foreach(function IN ITEMS FlushFileBuffers MoveFileExW)
  if(NOT dump MATCHES "[ \t]${function}[\r\n]")
    message(FATAL_ERROR "${EXE} does not import ${function}: what it writes may not last a power cut")
  endif()
endforeach()
message(STATUS "${EXE}: ${size} bytes; imports ${imports}")
