# Builds the web terminal module with Emscripten, or says why not.
# Run at every build by the web_module target; the module's own tree
# rebuilds only what changed.
find_program(emcc NAMES emcc NO_CACHE)
if(NOT emcc)
  message(STATUS "Web terminal not built: Emscripten is not installed "
                 "(bash scripts/install-deps.sh web, then build again)")
  return()
endif()
# Debian's Emscripten finds its JavaScript modules only through NODE_PATH.
set(ENV{NODE_PATH} /usr/share/nodejs)
get_filename_component(emcc_dir ${emcc} REALPATH)
get_filename_component(emcc_dir ${emcc_dir} DIRECTORY)
set(toolchain ${emcc_dir}/cmake/Modules/Platform/Emscripten.cmake)
set(launcher)
if(LAUNCHER)
  set(launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
endif()
if(NOT EXISTS ${MODULE_DIR}/build.ninja AND NOT EXISTS ${MODULE_DIR}/Makefile)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR}/web/module -B ${MODULE_DIR} -G ${GENERATOR}
      -DCMAKE_TOOLCHAIN_FILE=${toolchain} -DCMAKE_BUILD_TYPE=Release
      -DFORMWICK_SOURCE_DIR=${SOURCE_DIR} -DFORMWICK_JSON_DIR=${JSON_DIR} ${launcher}
    RESULT_VARIABLE failed)
  if(failed)
    file(REMOVE_RECURSE ${MODULE_DIR})
    message(FATAL_ERROR "Web terminal: configuring the Emscripten build failed")
  endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${MODULE_DIR} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "Web terminal: the Emscripten build failed")
endif()
