# The developer's command-line tools run on the test game folder as the README shows them: each draws or
# prints what it says, and each answers a wrong argument with its usage and status 2.
#   cmake -DTOOLS=<folder of the tools> -DGAME=<game folder> -DOUT=<scratch folder> -P DeveloperTools.cmake
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")

# Runs a tool; fails unless it ends with the status wanted and, when given, prints the text wanted.
function(expect_run status wanted)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL status)
    message(FATAL_ERROR "${ARGN}: status ${rc}, not ${status}\n${out}${err}")
  endif()
  if(NOT wanted STREQUAL "" AND NOT "${out}${err}" MATCHES "${wanted}")
    message(FATAL_ERROR "${ARGN}: no \"${wanted}\" in what it printed:\n${out}${err}")
  endif()
endfunction()

# A picture a tool wrote: a Windows bitmap of 8 bits a pixel.
function(expect_bitmap path)
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "no ${path}")
  endif()
  file(READ "${path}" head LIMIT 30 HEX)
  string(SUBSTRING "${head}" 0 4 magic)
  string(SUBSTRING "${head}" 56 4 bits)
  if(NOT magic STREQUAL "424d" OR NOT bits STREQUAL "0800")
    message(FATAL_ERROR "${path} is no 8-bit bitmap (${head})")
  endif()
endfunction()

# A region of a random world, with a game under way on it and plain.
expect_run(0 "" "${TOOLS}/render-map" --game-dir "${GAME}" --out "${OUT}/map.bmp" Talvorensia)
expect_bitmap("${OUT}/map.bmp")
expect_run(0 "" "${TOOLS}/render-map" --game-dir "${GAME}" --out "${OUT}/plain.bmp" --plain --left 3 --top 2
           --columns 5 --rows 4 Talvorensia)
expect_bitmap("${OUT}/plain.bmp")
# The industry screen's town: buildings at every level, some shown going up, the extras, the masks.
expect_run(0 "" "${TOOLS}/render-industry" --game-dir "${GAME}" --out "${OUT}/town.bmp"
           --levels 0,1,2,3,-1,1,1,1,1,1,1,1,1,1,1,1 --expanding 2,3 --extras --masks --frame 2)
expect_bitmap("${OUT}/town.bmp")
# A world as text and as one line of the verifier's findings.
expect_run(0 "World \"Talvorensia\"" "${TOOLS}/print-world" --game-dir "${GAME}" Talvorensia)
expect_run(0 "\"Talvorensia\": ok, [0-9]+ zones.*hash [0-9a-f]+" "${TOOLS}/print-world" --check-only --hash
           --flat Talvorensia)
expect_run(2 "no game folder" "${TOOLS}/print-world" --game-dir "${OUT}/none" Talvorensia)
# The pictures the templates name: none missing from the folder, a template's panes, every wanted one.
expect_run(0 "" "${TOOLS}/picture-check" --game-dir "${GAME}")
expect_run(0 "TGameSetupPicture 'main'" "${TOOLS}/picture-check" --panes 1500)
expect_run(0 "BuildArmoryTemplate" "${TOOLS}/picture-check" --wanted)
# A wrong argument: the usage.
foreach(tool render-map render-industry print-world picture-check make-dataset)
  expect_run(2 "usage: ${tool}" "${TOOLS}/${tool}" --no-such-option)
endforeach()
file(REMOVE_RECURSE "${OUT}")
