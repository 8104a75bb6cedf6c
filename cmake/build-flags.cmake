# Built as a distribution builds it: hardened as Debian's dpkg-buildflags
# would have it, and reproducible, so that two builds of one commit in two
# folders give the same bytes (scripts/check-reproducible).

option(QS_HARDENING "Debian's hardening flags: stack protector, fortified calls, full RELRO, PIE" ON)
option(QS_SANITIZE "AddressSanitizer and UndefinedBehaviorSanitizer in every native program" OFF)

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
