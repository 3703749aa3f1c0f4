# Batched compiles (CMake's unity build): up to 32 sources of a target go to one
# compiler run, which saves what each would spend again on the same headers and
# templates. A batched source keeps its file-local helpers in a namespace of its own
# or under a name no other source of its target uses.

# The names that the tests and benchmarks wrap at link time (--wrap=<name>): each
# __wrap_<symbol> they define and the first argument of each QZ_SEAM_ line. A C++
# symbol, which they give mangled, comes back as its plain name. Read once per
# configure; like the tests' own link options, a wrap added to a file that had none
# is seen at the next configure.
function(qz_link_seam_names out)
  get_property(read GLOBAL PROPERTY QZ_LINK_SEAM_NAMES SET)
  if(read)
    get_property(names GLOBAL PROPERTY QZ_LINK_SEAM_NAMES)
    set(${out} ${names} PARENT_SCOPE)
    return()
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/tests/*.cpp ${PROJECT_SOURCE_DIR}/benchmarks/*.cpp)
  set(names "")
  foreach(source IN LISTS sources)
    file(STRINGS ${source} lines REGEX "__wrap_[A-Za-z0-9_]+\\(|^QZ_SEAM_[A-Z0-9]+\\(")
    foreach(line IN LISTS lines)
      if(line MATCHES "^QZ_SEAM_[A-Z0-9]+\\(([A-Za-z0-9_]+)")
        set(symbol ${CMAKE_MATCH_1})
      elseif(line MATCHES "__wrap_([A-Za-z0-9_]+)\\(")
        set(symbol ${CMAKE_MATCH_1})
      endif()
      if(symbol MATCHES "^_Z([0-9]+)")
        string(LENGTH "_Z${CMAKE_MATCH_1}" prefix)
        string(SUBSTRING ${symbol} ${prefix} ${CMAKE_MATCH_1} symbol)
      endif()
      list(APPEND names ${symbol})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES names)
  set_property(GLOBAL PROPERTY QZ_LINK_SEAM_NAMES ${names})
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# Compiles <target>'s sources in batches, all but those named after SKIP (sources
# whose file-local names are another batched source's too) and those that name a
# symbol the tests or benchmarks wrap: --wrap reaches only the calls that
# the link resolves, and a call between two sources of one batch never gets there.
function(qz_compile_in_batches target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SKIP")
  if(NOT QZ_UNITY_BATCHES)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 32)
  if(arg_SKIP)
    set_source_files_properties(${arg_SKIP} TARGET_DIRECTORY ${target}
      PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
  qz_link_seam_names(seamed)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.(c|cpp)$")
      continue()
    endif()
    if(NOT IS_ABSOLUTE ${source})
      set(source ${source_dir}/${source})
    endif()
    get_source_file_property(generated ${source} TARGET_DIRECTORY ${target} GENERATED)
    if(generated)
      # Written at build time (embedded data): compiled alone.
      set_source_files_properties(${source} TARGET_DIRECTORY ${target}
        PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      continue()
    endif()
    file(READ ${source} text)
    set(batched ON)
    foreach(name IN LISTS seamed)
      string(FIND "${text}" "${name}" at)
      if(at GREATER -1)
        set_source_files_properties(${source} TARGET_DIRECTORY ${target}
          PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        set(batched OFF)
        break()
      endif()
    endforeach()
    get_source_file_property(alone ${source} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
    if(batched AND NOT alone)
      list(APPEND batched_sources ${source})
    endif()
  endforeach()
  qz_check_file_local_names(${target} ${batched_sources})
endfunction()

# A batch is one translation unit: two of its sources' file-local functions of one name
# would be overloads of each other, which the compiler takes without a word and which a
# call may then pick wrongly. Batches change as sources come and go, so no two batched
# sources of a target may share such a name; configuring stops after naming each pair.
# The scanner reads the sources as the compiler's tokens (comments, strings, namespaces
# written any way, static and inline, templates and return types on lines of their own).
function(qz_check_file_local_names target)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(list_file ${CMAKE_BINARY_DIR}/file-local-names/${target}.txt)
  string(REPLACE ";" "\n" listing "${ARGN}")
  file(WRITE ${list_file} "${listing}\n")
  execute_process(COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../scripts/file-local-names.py
                          ${target} ${list_file}
    OUTPUT_VARIABLE pairs ERROR_VARIABLE pairs RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    string(STRIP "${pairs}" pairs)
    string(REPLACE "\n" ";" pairs "${pairs}")
    foreach(pair IN LISTS pairs)
      message(SEND_ERROR "${pair}")
    endforeach()
    message(FATAL_ERROR "${target}: batched sources share file-local function names")
  endif()
endfunction()
