# Runs the node test of the web terminal, or reports it skipped when the
# module was not built or node is missing: CTest reads the "skipped:" line
# (this CMake cannot end a script with an exit code of its choosing).
find_program(node NAMES node nodejs NO_CACHE)
if(NOT EXISTS ${MODULE} OR NOT node)
  message("skipped: the web terminal module or node is missing")
  return()
endif()
execute_process(COMMAND ${node} ${SCRIPT} ${MODULE} ${EXAMPLES} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the node test of the web terminal failed")
endif()
