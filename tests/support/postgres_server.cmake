# A private PostgreSQL server for a group of tests (postgres_server.sh):
# formwick_postgres_fixture(FIXTURE) registers FIXTURE's setup test, which
# starts the server (and stops one that a killed run left), and its cleanup
# test, which stops it whatever the tests did. Its folder sits under /tmp,
# named from the user and the build tree, so two trees or two users never
# share one, and a rerun finds the one it left.
# formwick_add_postgres_test(NAME FIXTURE F SOURCES... LIBS...) builds one
# GoogleTest program whose cases need F's server (made in any folder); they find it through
# FORMWICK_PG_DIR and skip, saying why, when there is none.
find_package(PostgreSQL REQUIRED)
include_guard(GLOBAL)
set(FORMWICK_PG_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/postgres_server.sh)

function(formwick_postgres_fixture fixture)
  execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(SHA1 hash "${CMAKE_BINARY_DIR}/${fixture}")
  string(SUBSTRING ${hash} 0 10 hash)
  set(dir /tmp/formwick-pg-${uid}-${hash})
  add_test(NAME ${fixture}Start COMMAND bash ${FORMWICK_PG_SCRIPT} setup ${dir})
  add_test(NAME ${fixture}Stop COMMAND bash ${FORMWICK_PG_SCRIPT} cleanup ${dir})
  set_tests_properties(${fixture}Start PROPERTIES FIXTURES_SETUP ${fixture} SKIP_RETURN_CODE 77 TIMEOUT 240)
  set_tests_properties(${fixture}Stop PROPERTIES FIXTURES_CLEANUP ${fixture} TIMEOUT 120)
  set_property(GLOBAL PROPERTY FORMWICK_PG_DIR_${fixture} ${dir})
endfunction()

function(formwick_add_postgres_test name)
  cmake_parse_arguments(T "" "FIXTURE" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/postgres_test_server.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${T_LIBS} PostgreSQL::PostgreSQL GTest::gtest GTest::gtest_main formwick_test_support)
  target_compile_definitions(${name} PRIVATE FORMWICK_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
    FORMWICK_PG_SCRIPT="${FORMWICK_PG_SCRIPT}")
  get_property(dir GLOBAL PROPERTY FORMWICK_PG_DIR_${T_FIXTURE})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES
    FIXTURES_REQUIRED ${T_FIXTURE} TIMEOUT 300
    ENVIRONMENT FORMWICK_PG_DIR=${dir})
endfunction()
