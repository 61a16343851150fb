# Runs the evaluate tool over the table of cases and compares its lines with the committed ones. The
# table ends with lines the tool must refuse, so it must exit with 1.
execute_process(
  COMMAND ${TOOL} evaluate
  INPUT_FILE ${INPUT}
  OUTPUT_FILE ${ACTUAL}
  ERROR_VARIABLE errors
  RESULT_VARIABLE status
  TIMEOUT 50)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "lumenvale-machine evaluate ended with ${status}, not 1:\n${errors}")
endif()
execute_process(COMMAND diff -u ${EXPECTED} ${ACTUAL} RESULT_VARIABLE differs OUTPUT_VARIABLE diff)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "evaluation differs from ${EXPECTED}:\n${diff}")
endif()
