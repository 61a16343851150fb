# Every dependency as Debian ships it.

find_package(Threads REQUIRED)
find_package(Boost 1.74 REQUIRED COMPONENTS log log_setup random thread filesystem)
find_package(CURL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(THRIFT REQUIRED IMPORTED_TARGET thrift)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(OpenSSL REQUIRED)
find_package(PNG REQUIRED)
find_package(GTest REQUIRED)
include(GoogleTest)
if(LV_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()

find_program(THRIFT_COMPILER thrift REQUIRED)

# RapidJSON is header-only; Debian puts it in the default include path.
find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)
add_library(lv_rapidjson INTERFACE)
target_include_directories(lv_rapidjson SYSTEM INTERFACE ${RAPIDJSON_INCLUDE_DIR})

# Boost.Log is built as a shared library on Debian.
add_compile_definitions(BOOST_LOG_DYN_LINK)
