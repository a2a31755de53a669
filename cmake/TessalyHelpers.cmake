# tessaly_library(NAME SOURCES ... LIBS ...): a static library of the project, include root is src/.
function(tessaly_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_LIBS})
endfunction()

# tessaly_test(NAME SOURCES ... LIBS ... [GUI]): a GoogleTest program registered with ctest.
# Every test runs on Qt's offscreen platform so it needs no display. A program with a skipped
# test and no failed one shows as skipped in ctest, not as passed (the mark is printed by
# tests/support/TestMain.cpp).
function(tessaly_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${A_LIBS} tessaly_testmain GTest::gtest)
  target_compile_definitions(${name} PRIVATE TESSALY_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0"
    SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\] [0-9]+ skipped, none failed"
    TIMEOUT 900)
endfunction()

# tessaly_bench(NAME SOURCES ... LIBS ...): a Google Benchmark program (not run by ctest).
function(tessaly_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark)
endfunction()

# tessaly_fuzzer(NAME SOURCES ... LIBS ...): a libFuzzer target (configure with clang and -DTESSALY_FUZZ=ON).
function(tessaly_fuzzer name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
