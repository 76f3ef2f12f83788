# What makes a build quicker without changing what it builds or checks.
#
# The linker: lld when it is installed, else gold from binutils, else the
# default ld. Both link the large programs with debug information several
# times faster than ld.bfd. FORMWICK_LINKER names another one (bfd, gold,
# lld) or "default" for the compiler's own choice.
set(FORMWICK_LINKER "" CACHE STRING "Linker for -fuse-ld= (empty: lld, else gold, else the default)")
include(CheckLinkerFlag)
if(FORMWICK_LINKER STREQUAL "")
  check_linker_flag(CXX -fuse-ld=lld FORMWICK_HAVE_LLD)
  if(FORMWICK_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  else()
    check_linker_flag(CXX -fuse-ld=gold FORMWICK_HAVE_GOLD)
    if(FORMWICK_HAVE_GOLD)
      add_link_options(-fuse-ld=gold)
    endif()
  endif()
elseif(NOT FORMWICK_LINKER STREQUAL "default")
  add_link_options(-fuse-ld=${FORMWICK_LINKER})
endif()

# Precompiled Qt headers. A Qt library precompiles them once for its own
# sources; the window test programs (each one or two sources) share one
# precompiled set made by formwick_qt_test_pch. The headers are those most
# of the window sources include; a source still includes what it uses.
set(FORMWICK_QT_PCH_HEADERS
  <QApplication> <QWidget> <QDialog> <QDialogButtonBox> <QLabel> <QPushButton> <QLineEdit>
  <QComboBox> <QCheckBox> <QGroupBox> <QVBoxLayout> <QHBoxLayout> <QGridLayout> <QMenu>
  <QTableWidget> <QPainter> <QImage> <QTimer> <QDir> <QFileInfo> <QString> <QStringList>
  <algorithm> <filesystem> <functional> <memory> <optional> <string> <vector>)

# formwick_qt_pch(TARGET...): each Qt library TARGET precompiles the headers
# for its own sources.
function(formwick_qt_pch)
  foreach(target IN LISTS ARGN)
    if(TARGET ${target})
      target_precompile_headers(${target} PRIVATE ${FORMWICK_QT_PCH_HEADERS})
    endif()
  endforeach()
endfunction()

# formwick_qt_test_pch(TARGET): the window test program TARGET reuses the
# headers precompiled once for every such program (by a program of one
# empty main, as the test programs are compiled as programs: -fPIE, not
# -fPIC). QtTest stays out: its headers change with the Qt modules a
# program links (QT_NETWORK_LIB), which would make the shared set unusable.
function(formwick_qt_test_pch target)
  if(NOT TARGET formwick_qt_test_pch)
    add_executable(formwick_qt_test_pch EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/cmake/pch_main.cpp)
    target_link_libraries(formwick_qt_test_pch PRIVATE Qt6::Widgets)
    target_precompile_headers(formwick_qt_test_pch PRIVATE ${FORMWICK_QT_PCH_HEADERS})
  endif()
  target_precompile_headers(${target} REUSE_FROM formwick_qt_test_pch)
  # The program's generated mocs_compilation.cpp holds next to nothing (a
  # test source includes its own moc output): loading the precompiled
  # headers there would cost more than compiling it.
  get_target_property(bindir ${target} BINARY_DIR)
  set_source_files_properties(${bindir}/${target}_autogen/mocs_compilation.cpp TARGET_DIRECTORY ${target}
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# ccache caches a source compiled with a precompiled header only when told
# that the header's macros and __TIME__ may be taken as they are; every
# compile through ccache is told so, whoever started the build.
foreach(lang C CXX)
  if(CMAKE_${lang}_COMPILER_LAUNCHER MATCHES "(^|/)ccache$")
    set(CMAKE_${lang}_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros ${CMAKE_${lang}_COMPILER_LAUNCHER})
  endif()
endforeach()
