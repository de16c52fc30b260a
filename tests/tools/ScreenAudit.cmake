# The screen audit on the real art: a game folder made with the art packages that tools/install-art puts
# in place (as ./play makes it), then screen-audit over every screen and window. Any finding fails. Without
# the art the test is skipped.
if(NOT EXISTS "${ART}")
  message("SKIPPED: no art packages at ${ART} (tools/install-art puts them there)")
  return()
endif()
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${MAKE_DATASET}" --sources "${SOURCE}/data" --out "${OUT}" --art --art-folder "${ART}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "make-dataset failed: ${rc}")
endif()
execute_process(COMMAND "${AUDIT}" --game-dir "${OUT}" RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
file(REMOVE_RECURSE "${OUT}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the screen audit lists findings (exit ${rc})")
endif()
