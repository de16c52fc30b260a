# screen-audit's options read by the game's rule: each fault refused with its words and 2, before the game
# starts (no settings folder, no frame). The audit's own run is ScreenAudit.cmake's.
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/game")
set(cases
  "--turns abc|--turns needs a number of turns from 0 to 32767, not \"abc\""
  "--turns 99999999999|--turns needs a number of turns from 0 to 32767, not \"99999999999\""
  "--difficulty 9|--difficulty needs a difficulty from 0 to 4, not \"9\""
  "--power 99|--power needs a great power from 0 to 6, not \"99\""
  "--power -1|--power needs a great power from 0 to 6, not \"-1\""
  "--seed --frames|--seed needs a seed text, and --frames after it is an option"
  "--seed|--seed needs a seed text"
  "--frames=|--frames needs a folder, and the value given is empty"
  "--turns 3 --turns 4|--turns is given twice: give it once"
  "--label-figures=yes|--label-figures takes no value"
  "--turn 3|unknown option \"--turn\" (--help lists the options)")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 words)
  list(GET parts 1 expected)
  separate_arguments(words UNIX_COMMAND "${words}")
  execute_process(COMMAND "${AUDIT}" --game-dir "${OUT}/game" ${words} --frames "${OUT}/frames"
                  WORKING_DIRECTORY "${OUT}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 2)
    message(SEND_ERROR "screen-audit ${words}: ended with ${rc}, not 2: ${out}${err}")
  endif()
  string(FIND "${err}" "screen-audit: ${expected}" told)
  if(told EQUAL -1)
    message(SEND_ERROR "screen-audit ${words}: not told \"${expected}\": ${err}")
  endif()
  if(EXISTS "${OUT}/frames")
    message(SEND_ERROR "screen-audit ${words}: made its frames' folder, so it ran")
  endif()
endforeach()
# Without a game folder it is named as needed.
execute_process(COMMAND "${AUDIT}" --seed Audit RESULT_VARIABLE rc ERROR_VARIABLE err)
string(FIND "${err}" "screen-audit: --game-dir DIR is needed" told)
if(NOT rc EQUAL 2 OR told EQUAL -1)
  message(SEND_ERROR "screen-audit without --game-dir: ${rc}: ${err}")
endif()
file(REMOVE_RECURSE "${OUT}")
