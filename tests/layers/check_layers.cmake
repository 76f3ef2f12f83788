# Reads the sources (no compiling) and fails, naming the file and the
# include, when an include crosses no arrow of the layer table:
#   - a quoted include of a project folder the including folder may not use;
#   - a Qt or window-system header in a folder whose row has no "Qt".
#
# usage: cmake -DROOT=TREE -DTABLE=layers.txt -P check_layers.cmake
# A quoted include is read from the project root ("model/parameters.h"),
# or beside the including file when it is found there and not at the root;
# one that names no folder of the table and is found nowhere (a generated
# header, a moc file) is left alone.
cmake_minimum_required(VERSION 3.25)

if(NOT ROOT OR NOT TABLE)
  message(FATAL_ERROR "usage: cmake -DROOT=TREE -DTABLE=layers.txt -P check_layers.cmake")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

# The table: folders, and for each its arrows (FOLDER_USES_<id>) and Qt flag;
# the row "all" gives the folders every folder may use.
set(folders "")
set(everyone_uses "")
file(STRINGS "${TABLE}" rows REGEX "^[A-Za-z]")
foreach(row IN LISTS rows)
  if(NOT row MATCHES "^([^:]+):(.*)$")
    message(FATAL_ERROR "${TABLE}: a row without a colon: ${row}")
  endif()
  string(STRIP "${CMAKE_MATCH_1}" folder)
  string(STRIP "${CMAKE_MATCH_2}" uses)
  string(MAKE_C_IDENTIFIER "${folder}" id)
  separate_arguments(uses UNIX_COMMAND "${uses}")
  if(folder STREQUAL "all")
    set(everyone_uses ${uses}) # folders every folder may use
    continue()
  endif()
  set(qt_${id} OFF)
  set(uses_${id} "")
  foreach(use IN LISTS uses)
    if(use STREQUAL "Qt")
      set(qt_${id} ON)
    else()
      list(APPEND uses_${id} "${use}")
    endif()
  endforeach()
  list(APPEND folders "${folder}")
endforeach()
# Longest folders first, so a file belongs to the most specific one.
list(SORT folders COMPARE STRING ORDER DESCENDING)
set(product "")
foreach(folder IN LISTS folders)
  if(NOT folder MATCHES "^(tests|bench|fuzz|tools)(/|$)")
    list(APPEND product "${folder}")
  endif()
endforeach()

# The folder of the table that holds a root-relative path, in `out`; empty
# when none does.
function(folder_of path out)
  foreach(folder IN LISTS folders)
    if(path STREQUAL folder OR path MATCHES "^${folder}/")
      set(${out} "${folder}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# True in `out` when folder `from` may use folder `to`.
function(may_use from to out)
  string(MAKE_C_IDENTIFIER "${from}" id)
  set(allowed "${from}" ${uses_${id}} ${everyone_uses})
  if("*" IN_LIST allowed)
    list(REMOVE_ITEM allowed "*")
    list(APPEND allowed ${product})
  endif()
  foreach(use IN LISTS allowed)
    if(to STREQUAL use OR to MATCHES "^${use}/")
      set(${out} ON PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} OFF PARENT_SCOPE)
endfunction()

# Qt's headers (<QWidget>, <QtCore/qglobal.h>) and those of window systems.
set(window_headers "^(Q[A-Za-z0-9]*|Qt[A-Za-z0-9]*/.*|X11/.*|xcb/.*|wayland-.*|GL/.*|EGL/.*|gtk/.*|gdk/.*|windows\\.h)$")

set(top_folders "")
foreach(folder IN LISTS folders)
  string(REGEX REPLACE "/.*" "" top "${folder}")
  list(APPEND top_folders "${top}")
endforeach()
list(REMOVE_DUPLICATES top_folders)
set(sources "")
foreach(top IN LISTS top_folders)
  file(GLOB_RECURSE found "${ROOT}/${top}/*.h" "${ROOT}/${top}/*.hpp" "${ROOT}/${top}/*.cpp" "${ROOT}/${top}/*.cc")
  list(APPEND sources ${found})
endforeach()
list(SORT sources)

set(crossings 0)
foreach(source IN LISTS sources)
  file(RELATIVE_PATH relative "${ROOT}" "${source}")
  folder_of("${relative}" from)
  if(from STREQUAL "")
    message("${relative}: its folder has no row in the layer table")
    math(EXPR crossings "${crossings} + 1")
    continue()
  endif()
  string(MAKE_C_IDENTIFIER "${from}" from_id)
  get_filename_component(here "${source}" DIRECTORY)
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    if(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(name "${CMAKE_MATCH_1}")
      if(name MATCHES "${window_headers}" AND NOT qt_${from_id})
        message("${relative}: #include <${name}>: a Qt or window-system header in ${from}/, which the layer table keeps free of them")
        math(EXPR crossings "${crossings} + 1")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(name "${CMAKE_MATCH_1}")
      folder_of("${name}" to)
      if((to STREQUAL "" OR NOT EXISTS "${ROOT}/${name}") AND EXISTS "${here}/${name}")
        # Not from the root but beside the including file.
        file(REAL_PATH "${here}/${name}" beside)
        file(RELATIVE_PATH beside "${ROOT}" "${beside}")
        folder_of("${beside}" to)
      endif()
      if(to STREQUAL "")
        continue() # a generated header or a moc file
      endif()
      may_use("${from}" "${to}" allowed)
      if(NOT allowed)
        message("${relative}: #include \"${name}\": ${from}/ may not use ${to}/ (no arrow in the layer table)")
        math(EXPR crossings "${crossings} + 1")
      endif()
    endif()
  endforeach()
endforeach()

list(LENGTH sources checked)
if(crossings GREATER 0)
  message(FATAL_ERROR "${crossings} include(s) cross the layers (${checked} files read)")
endif()
message("layers kept: ${checked} files read")
