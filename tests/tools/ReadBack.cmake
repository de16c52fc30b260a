# Builds a data set and reads its modules back with tools/read-module.py, a reader written apart from
# the game's own with nothing but Python's standard library. Run by CTest when python3 is there.
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${MAKE_DATASET}" --sources "${SOURCE}/data" --out "${OUT}" --no-fonts RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "make-dataset failed: ${rc}")
endif()
file(GLOB modules "${OUT}/Data/*.gob" "${OUT}/Data/*.irg")
execute_process(COMMAND "${PYTHON}" "${SOURCE}/tools/read-module.py" --check ${modules} RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the independent reader found faults")
endif()
# Every picture the picture lists name is there, as an 8-bit bitmap the reader decodes.
execute_process(COMMAND "${PYTHON}" "${SOURCE}/tools/read-module.py" --png "${OUT}/Data/PictUniv.gob" 10000.BMP "${OUT}/10000.png"
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT EXISTS "${OUT}/10000.png")
  message(FATAL_ERROR "picture 10000 could not be read back")
endif()
file(REMOVE_RECURSE "${OUT}")
