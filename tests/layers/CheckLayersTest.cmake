# The layer check on a made-up tree: it must fail, and name exactly the two includes of a higher
# folder (one of them found only by the longest folder match), with their files and lines.
execute_process(COMMAND bash ${SCRIPT} ${FIXTURE}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(expected
  "high/Thing.h:3: includes \"low/top/Shell.h\": high may not include low/top (listed after it in LV_FOLDERS)\n"
  "low/Base.h:2: includes \"high/Thing.h\": low may not include high (listed after it in LV_FOLDERS)\n")
string(JOIN "" expected ${expected})
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with upward includes:\n${out}")
endif()
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "the check reported\n${out}${err}\ninstead of\n${expected}")
endif()
