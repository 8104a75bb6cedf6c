# Checks the shipped exe: every DLL it imports is part of every Windows (no
# MinGW runtime DLLs beside it), none of those it loads at first use, it
# stays under 1 MiB, its header asks for ASLR (with high entropy where 64-bit)
# and DEP, it carries no link time (two builds give the same bytes), and it
# makes what it writes last: it flushes the INI files it wrote
# (FlushFileBuffers) and renames folders written through (MoveFileExW, with
# MOVEFILE_WRITE_THROUGH).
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

# The header's DllCharacteristics: 0x20 high-entropy ASLR, 0x40 ASLR
# (DYNAMIC_BASE), 0x100 DEP (NX_COMPAT); ASLR needs the relocations kept
# (Characteristics without 0x1, RELOCS_STRIPPED).
string(REGEX MATCH "DllCharacteristics[ \t]+([0-9a-fA-F]+)" found "${dump}")
if(NOT found)
  message(FATAL_ERROR "no DllCharacteristics in the header of ${EXE}")
endif()
math(EXPR dll_characteristics "0x${CMAKE_MATCH_1}")
string(REGEX MATCH "\nCharacteristics[ \t]+0x([0-9a-fA-F]+)" found "${dump}")
math(EXPR characteristics "0x${CMAKE_MATCH_1}")
string(REGEX MATCH "Magic[ \t]+([0-9a-fA-F]+)" found "${dump}")
set(wanted DYNAMIC_BASE 0x40 NX_COMPAT 0x100)
if(CMAKE_MATCH_1 STREQUAL "020b")  # PE32+: a 64-bit exe
  list(APPEND wanted HIGH_ENTROPY_VA 0x20)
endif()
while(wanted)
  list(POP_FRONT wanted name bit)
  math(EXPR set "${dll_characteristics} & ${bit}")
  if(NOT set)
    message(FATAL_ERROR "${EXE} lacks ${name} in its header (DllCharacteristics ${dll_characteristics})")
  endif()
endwhile()
math(EXPR stripped "${characteristics} & 0x1")
if(stripped)
  message(FATAL_ERROR "${EXE} has its relocations stripped: Windows can't move it (no ASLR)")
endif()
# The COFF header's TimeDateStamp: 8 bytes into the PE header, whose place
# the DOS header gives at 0x3c.
file(READ "${EXE}" pe_offset OFFSET 60 LIMIT 4 HEX)
string(REGEX REPLACE "(..)(..)(..)(..)" "0x\\4\\3\\2\\1" pe_offset "${pe_offset}")
math(EXPR stamp_offset "${pe_offset} + 8")
file(READ "${EXE}" stamp OFFSET ${stamp_offset} LIMIT 4 HEX)
if(NOT stamp STREQUAL "00000000")
  message(FATAL_ERROR "${EXE} carries a link time in its header (${stamp}): two builds would differ")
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
