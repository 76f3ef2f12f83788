# Tools and packages the build can do without, looked up so that a tree
# configured before they were installed notices them later.
#
# CMake repeats a lookup that found nothing at every configure, but a tree
# is configured again only when one of its inputs changes. So while any
# optional lookup has come out empty, the folders of the PATH and the
# package database become inputs of the configure: installing a package
# (or putting a program on the PATH) changes one of them, the next build
# configures the tree again, and the lookup finds what is there now.

# Makes the PATH's folders and the package database inputs of the configure
# (once per configure).
function(formwick_watch_installs)
  get_property(watching GLOBAL PROPERTY FORMWICK_WATCHING_INSTALLS)
  if(watching)
    return()
  endif()
  set_property(GLOBAL PROPERTY FORMWICK_WATCHING_INSTALLS TRUE)
  set(inputs)
  if(EXISTS /var/lib/dpkg/status)
    list(APPEND inputs /var/lib/dpkg/status)
  endif()
  string(REPLACE ":" ";" folders "$ENV{PATH}")
  foreach(folder IN LISTS folders)
    if(IS_ABSOLUTE "${folder}" AND IS_DIRECTORY "${folder}")
      list(APPEND inputs "${folder}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES inputs)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${inputs})
endfunction()

# formwick_find_optional_program(VAR NAMES name... WHY text): VAR holds the
# program's path, or VAR-NOTFOUND with a warning that says what is missing
# and which Debian package brings it (WHY), and the tree watches for it.
function(formwick_find_optional_program var)
  cmake_parse_arguments(P "" "WHY" "NAMES" ${ARGN})
  # On the PATH only (not CMake's own list of system folders): the PATH's
  # folders are what the tree watches.
  find_program(${var} NAMES ${P_NAMES} NO_CMAKE_SYSTEM_PATH NO_CMAKE_INSTALL_PREFIX)
  if(NOT ${var})
    message(WARNING "${P_NAMES} not found: ${P_WHY}")
    formwick_watch_installs()
  endif()
endfunction()
