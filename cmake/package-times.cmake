# Run by CPack once the package's files are staged (CPACK_PRE_BUILD_SCRIPTS):
# every file and folder gets one time, SOURCE_DATE_EPOCH, or the commit's
# time where that is unset, so that the package does not carry the time of
# the checkout or of the build. The archive writer reads the variable too.
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(epoch STREQUAL "")
  execute_process(COMMAND git -C "${CPACK_QS_SOURCE_DIR}" log -1 --format=%ct
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(failed OR NOT epoch MATCHES "^[0-9]+$")
    message(STATUS "No SOURCE_DATE_EPOCH and no commit: the package keeps the files' own times")
    return()
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
execute_process(COMMAND find "${CPACK_TEMPORARY_DIRECTORY}" -exec touch -h -d "@${epoch}" {} +
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "Could not set the package's file times in ${CPACK_TEMPORARY_DIRECTORY}")
endif()
