# Adds every direct subfolder of the current source folder that holds a
# CMakeLists.txt, so a new test or benchmark folder needs no edit here.
function(formwick_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# formwick_layer_includes(TARGET): gives TARGET an include folder that holds
# only its own source folder, under its path from the project root (the
# build's include/formwick_model/model leads to model/), instead of the
# whole project root. `#include "model/parameters.h"` then compiles only in
# a target that links formwick_model, directly or through a library whose
# headers expose it (linked PUBLIC); what a target uses only inside its own
# sources it links PRIVATE. A wrong include fails to compile, as the layer
# table forbids. Every product folder's CMakeLists.txt calls it once, right
# after making its target.
function(formwick_layer_includes target)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  set(link ${root}/${folder})
  get_filename_component(parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${link} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  elseif(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
