# Runs the catalogue tool and compares its document with the committed one.
execute_process(
  COMMAND ${TOOL} catalogue
  OUTPUT_FILE ${ACTUAL}
  ERROR_VARIABLE errors
  RESULT_VARIABLE status
  TIMEOUT 50)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lumenvale-machine catalogue ended with ${status}:\n${errors}")
endif()
execute_process(COMMAND diff -u ${EXPECTED} ${ACTUAL} RESULT_VARIABLE differs OUTPUT_VARIABLE diff)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "catalogue differs from ${EXPECTED}:\n${diff}")
endif()
