# The checker on a small tree with known crossings: it must fail and name
# exactly the expected files and includes, and pass the sound ones
# (editors/ using checks/, a header beside its file, a moc file, tests of
# the windows using Qt).
# usage: cmake -DCHECKER=check_layers.cmake -DTABLE=layers.txt -DFIXTURE=DIR -DEXPECTED=FILE -P check_fixture.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${FIXTURE} -DTABLE=${TABLE} -P ${CHECKER}
                RESULT_VARIABLE status ERROR_VARIABLE output OUTPUT_VARIABLE output)
if(status EQUAL 0)
  message(FATAL_ERROR "the checker passed a tree with crossings:\n${output}")
endif()
string(REGEX MATCHALL "[^\n]+: (#include [^\n]+|its folder has no row in the layer table)" found "${output}")
file(STRINGS ${EXPECTED} expected)
if(NOT found STREQUAL expected)
  string(REPLACE ";" "\n" found "${found}")
  string(REPLACE ";" "\n" expected "${expected}")
  message(FATAL_ERROR "the checker found:\n${found}\n\nexpected:\n${expected}")
endif()
message("the checker names every crossing of the fixture and nothing else")
