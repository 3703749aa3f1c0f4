# Source collection and library kind. Each library takes every source below its folders, so a new file
# needs no edit here.

function(qz_collect_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${dir}/*.cpp ${dir}/*.c ${dir}/*.h ${dir}/*.hpp)
    list(APPEND files ${found})
  endforeach()
  qz_drop_windows_only(files)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Sources under a folder named "win32" build only for Windows; on other hosts
# scripts/check-windows.sh compiles them with the mingw-w64 cross compiler.
function(qz_drop_windows_only var)
  if(NOT WIN32)
    list(FILTER ${var} EXCLUDE REGEX "/win32/")
  endif()
  set(${var} ${${var}} PARENT_SCOPE)
endfunction()

# A library of the project: shared or static as QZ_SHARED_LIBS says. A shared one
# defines no <target>_EXPORTS macro, so its objects compile as they do for the
# static build and share its compiler cache entries.
function(qz_add_library target)
  if(QZ_SHARED_LIBS)
    add_library(${target} SHARED ${ARGN})
    set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
  else()
    add_library(${target} STATIC ${ARGN})
  endif()
endfunction()
