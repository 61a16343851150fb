# Compiler settings shared by every target of the project.

if(LV_SANITIZE)
  string(REPLACE "," ";" _lv_sanitizers "${LV_SANITIZE}")
  set(_lv_san_flags "-fsanitize=${LV_SANITIZE}" -fno-omit-frame-pointer)
  if("undefined" IN_LIST _lv_sanitizers)
    list(APPEND _lv_san_flags -fno-sanitize-recover=all)
  endif()
  add_compile_options(${_lv_san_flags})
  add_link_options(-fsanitize=${LV_SANITIZE})
endif()

# Warnings for the project's own code. Generated code (the wire records) does not call this.
function(lv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local
    -Wnon-virtual-dtor -Woverloaded-virtual -Wno-unused-parameter)
  if(LV_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The ThreadSanitizer build builds only this target and runs the tests labelled "threaded".
add_custom_target(lv_threaded_tests)

# A GoogleTest executable of the project: sources, libraries, and the CTest labels its tests carry
# ("threaded" marks the tests that the ThreadSanitizer build runs).
function(lv_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  lv_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set(_props)
  if(T_LABELS)
    set(_props PROPERTIES LABELS "${T_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 ${_props})
  if("threaded" IN_LIST T_LABELS)
    add_dependencies(lv_threaded_tests ${name})
  endif()
endfunction()
