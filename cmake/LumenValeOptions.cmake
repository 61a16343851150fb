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

# libFuzzer steers by the coverage of the code under test, and most of that code lives in the
# libraries the fuzz targets link (the codec in lv_dao, the unpacker in lv_net), so everything is
# instrumented; only the fuzz targets link the fuzzer itself.
if(LV_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Warnings for the project's own code. Generated code (the wire records) does not call this.
function(lv_warnings target)
  # -Wshadow=local is GCC's; clang (the fuzz preset) has no such option.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
    -Wnon-virtual-dtor -Woverloaded-virtual -Wno-unused-parameter)
  # GCC 12 reports false -Wrestrict overlaps for "literal" + std::string at -O2.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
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

# The tests of one folder: every *Test.cpp becomes part of <prefix>_tests; files named
# Threaded*Test.cpp go into <prefix>_threaded_tests instead, which the ThreadSanitizer build runs too.
function(lv_test_folder prefix)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB _all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  file(GLOB _threaded CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/Threaded*Test.cpp)
  file(GLOB _support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp)
  if(_threaded)
    list(REMOVE_ITEM _all ${_threaded})
  endif()
  if(_all)
    lv_test(${prefix}_tests SOURCES ${_all} ${_support} LIBS ${T_LIBS})
  endif()
  if(_threaded)
    lv_test(${prefix}_threaded_tests SOURCES ${_threaded} ${_support} LIBS ${T_LIBS} LABELS threaded)
  endif()
endfunction()

# Proves that a library links alone: a program made of every object of the library (not only those
# something calls), linked only to the libraries it declares. A call into a library it does not link
# to, one above it in LV_FOLDERS, is an undefined symbol and fails the build. Every build makes it,
# the ThreadSanitizer one (which builds only lv_threaded_tests) included. A program rather than a
# shared library: that needs position-independent code throughout, and clang's sanitizer builds leave
# their runtime out of shared libraries.
function(lv_links_alone name)
  add_executable(${name}_links_alone ${CMAKE_SOURCE_DIR}/cmake/LinksAlone.cpp)
  target_link_libraries(${name}_links_alone PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
  add_dependencies(lv_threaded_tests ${name}_links_alone)
endfunction()

# A library made of every .cpp below the current folder, except those of the folders inside it that
# are libraries of their own (they have a CMakeLists.txt), of the folders listed in EXCLUDE and the
# files (paths relative to the folder) listed in EXCLUDE_FILES, which another target builds.
# PUBLIC_LIBS and PRIVATE_LIBS are the libraries it links to, all of them below it in LV_FOLDERS.
function(lv_folder_library name)
  cmake_parse_arguments(L "" "" "EXCLUDE;EXCLUDE_FILES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE _libraries CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(lists IN LISTS _libraries)
    get_filename_component(_folder ${lists} DIRECTORY)
    file(RELATIVE_PATH _folder ${CMAKE_CURRENT_SOURCE_DIR} ${_folder})
    list(APPEND L_EXCLUDE ${_folder})
  endforeach()
  foreach(ex IN LISTS L_EXCLUDE)
    list(FILTER _sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${ex}/")
  endforeach()
  foreach(ex IN LISTS L_EXCLUDE_FILES)
    list(REMOVE_ITEM _sources ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  if(_sources)
    add_library(${name} STATIC ${_sources})
    lv_warnings(${name})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_PUBLIC_LIBS} PRIVATE ${L_PRIVATE_LIBS})
    lv_links_alone(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${L_PUBLIC_LIBS})
  endif()
endfunction()
