# Built as a distribution builds it: hardened as Debian's dpkg-buildflags
# would have it, and reproducible, so that two builds of one commit in two
# folders give the same bytes (scripts/check-reproducible).

option(QS_HARDENING "Debian's hardening flags: stack protector, fortified calls, full RELRO, PIE" ON)
option(QS_SANITIZE "AddressSanitizer and UndefinedBehaviorSanitizer in every native program" OFF)

# Links `target` with the start-up functions first (see below), where lld is there.
function(qs_link_startup_first target)
  if(QS_SANITIZE OR NOT QS_HAVE_LLD)
    return()
  endif()
  set(order ${PROJECT_SOURCE_DIR}/cmake/startup-functions.txt)
  set(script ${PROJECT_SOURCE_DIR}/cmake/startup-first.ld)
  # A name in the list that is no longer in the program is passed over.
  target_link_options(${target} PRIVATE -fuse-ld=lld "LINKER:--symbol-ordering-file=${order}"
                      "LINKER:--no-warn-symbol-ordering" "LINKER:-T,${script}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${order} ${script})
endfunction()

if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  return()
endif()

# Neither the source folder nor the build folder ends up in the programs:
# debug info, __FILE__ and assertion texts name paths from the source's top.
# The build folder comes last, as the more specific one is tried first.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}/=build/)

if(WIN32)
  if(MINGW)
    # No link time in the PE header; ASLR (high-entropy where 64-bit) and
    # DEP asked for by name rather than left to the linker's defaults.
    add_link_options(-Wl,--no-insert-timestamp -Wl,--dynamicbase -Wl,--nxcompat)
    # The static runtime and libraries bring far more than the program calls:
    # each function and datum in its own section, the unreferenced ones left
    # out of the exe, so there is less to map and relocate at every start.
    add_compile_options(-ffunction-sections -fdata-sections)
    add_link_options(-Wl,--gc-sections)
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
      add_link_options(-Wl,--high-entropy-va)
    endif()
  endif()
  return()
endif()

if(QS_SANITIZE)
  # Any report ends the program with an error, so a test can't pass over one.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # The test preset sends each report to a file here (scripts/test lists them).
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/sanitizer-reports)
endif()

if(QS_HARDENING)
  # PIE for the programs, as the compiler's own default on Debian.
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  # The fortified calls need the optimiser; a Debug build goes without, and
  # the sanitizers do their own checking (fortified calls would hide faults from them).
  if(NOT QS_SANITIZE)
    add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  endif()
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()

# The Linux launcher's start-up runs about 160 kB of its 650 kB of code, here
# and there, and the kernel maps up to 64 kB of a program's file around every
# page touched: all of it came to be resident. Each function in a section of
# its own, lld puts the ones start-up runs (cmake/startup-functions.txt, made
# by scripts/startup-functions) first, and cmake/startup-first.ld moves the
# start's .init and the calls' .plt in front of them: the rest of the code is
# never read in. The same script puts the pictures at twice the size, which a
# start at 1x never reads, beside the unwinding tables, which no start reads.
# A sanitized build is left in the usual order.
if(NOT QS_SANITIZE)
  add_compile_options(-ffunction-sections)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" QS_HAVE_LLD)
  if(NOT QS_HAVE_LLD)
    message(STATUS "No lld (package lld): the launcher's start-up code is linked in the usual order")
  endif()
endif()
