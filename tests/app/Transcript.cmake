# Runs the headless app with a scenario's arguments in a fresh folder and compares its normalised
# output with the expected transcript. The scenario file: the expected exit status on the first line,
# then one argument a line. A road script of the scenario's name beside it (name.road) is played;
# without one the app plays its default road.
file(STRINGS ${SCENARIO} lines)
list(POP_FRONT lines expected_status)
string(REGEX REPLACE "\\.args$" ".road" road ${SCENARIO})
if(EXISTS ${road})
  list(APPEND lines --road ${road})
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${APP} --fast --writable ${WORK}/device ${lines}
  WORKING_DIRECTORY ${WORK}
  OUTPUT_VARIABLE output
  ERROR_FILE ${WORK}/stderr.txt
  RESULT_VARIABLE status
  TIMEOUT 110)

# The server's port and the run's folder differ from run to run. The game's clock on each line does
# not: a fast run takes none of it for the network.
string(REGEX REPLACE "127\\.0\\.0\\.1:[0-9]+" "127.0.0.1:PORT" output "${output}")
string(REPLACE "${WORK}/" "" output "${output}")
file(WRITE ${WORK}/actual.txt "${output}")

execute_process(COMMAND diff -u ${EXPECTED} ${WORK}/actual.txt RESULT_VARIABLE differs OUTPUT_VARIABLE diff)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "transcript differs from ${EXPECTED}:\n${diff}")
endif()
# The missing assets are counted in the transcript and listed in a file, not on the terminal.
file(STRINGS ${WORK}/stderr.txt terminal_misses REGEX "^W/engine: missing ")
if(terminal_misses)
  list(GET terminal_misses 0 first_miss)
  message(FATAL_ERROR "a missing asset reached the terminal: ${first_miss}")
endif()
if(output MATCHES "missing assets: ([0-9]+), drawn as placeholders; listed in ([^\n]+)")
  set(counted ${CMAKE_MATCH_1})
  file(STRINGS ${WORK}/${CMAKE_MATCH_2} listed)
  list(LENGTH listed listed_count)
  if(NOT listed_count EQUAL counted)
    message(FATAL_ERROR "${counted} missing assets counted, ${listed_count} listed in ${CMAKE_MATCH_2}")
  endif()
endif()
if(NOT status STREQUAL expected_status)
  message(FATAL_ERROR "exit status ${status}, expected ${expected_status}")
endif()
