# screen-audit with a frames' folder it cannot make (a plain file stands in its way): it stops with 2 before
# the game starts, naming the folder, instead of running the whole audit and keeping no frame.
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/game")
file(WRITE "${OUT}/plain" "not a folder")
execute_process(COMMAND "${AUDIT}" --game-dir "${OUT}/game" --frames plain/frames WORKING_DIRECTORY "${OUT}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE "${OUT}")
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "screen-audit ended with ${rc}, not 2: ${out}${err}")
endif()
string(FIND "${err}" "${OUT}/plain/frames" named)
if(named EQUAL -1)
  message(FATAL_ERROR "screen-audit did not name the folder: ${err}")
endif()
