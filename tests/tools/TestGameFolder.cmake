# Builds the game folder the program's tests share (tests/CMakeLists.txt), as the tests' own fixture would:
# the data set from data/, with the system's fonts when they are installed. It is built beside the final
# folder and renamed into place, so a suite never sees half of one.
set(fonts "")
if(NOT EXISTS "/usr/share/fonts/truetype/dejavu")
  set(fonts "--no-fonts")
endif()
file(REMOVE_RECURSE "${OUT}" "${OUT}.part")
execute_process(COMMAND "${MAKE_DATASET}" --sources "${SOURCE}/data" --out "${OUT}.part" ${fonts}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "make-dataset failed: ${rc}")
endif()
file(RENAME "${OUT}.part" "${OUT}")
