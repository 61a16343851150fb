# Runs the headless app with a scenario's arguments in a fresh folder and compares its normalised
# output with the expected transcript. The scenario file: the expected exit status on the first line,
# then one argument a line.
file(STRINGS ${SCENARIO} lines)
list(POP_FRONT lines expected_status)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${APP} --fast --writable ${WORK}/device ${lines}
  WORKING_DIRECTORY ${WORK}
  OUTPUT_VARIABLE output
  ERROR_FILE ${WORK}/stderr.txt
  RESULT_VARIABLE status
  TIMEOUT 110)

# The clock of each line, the server's port and the run's folder differ from run to run; whether the
# waiting spinner was up at the end of some frame depends on how fast a second try fails.
string(REGEX REPLACE "\\[ *[0-9.]+\\] " "" output "${output}")
string(REGEX REPLACE "127\\.0\\.0\\.1:[0-9]+" "127.0.0.1:PORT" output "${output}")
string(REPLACE "${WORK}/" "" output "${output}")
string(REGEX REPLACE "spinner (shown|hidden)\n" "" output "${output}")
file(WRITE ${WORK}/actual.txt "${output}")

execute_process(COMMAND diff -u ${EXPECTED} ${WORK}/actual.txt RESULT_VARIABLE differs OUTPUT_VARIABLE diff)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "transcript differs from ${EXPECTED}:\n${diff}")
endif()
if(NOT status STREQUAL expected_status)
  message(FATAL_ERROR "exit status ${status}, expected ${expected_status}")
endif()
