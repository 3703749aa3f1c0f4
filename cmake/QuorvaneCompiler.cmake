# Compiler set-up shared by every target: warnings, ccache and the sanitizer build.

find_program(QZ_CCACHE ccache)
if(QZ_CCACHE)
  # The cache takes sources built on a precompiled header when it may ignore the
  # header's macros and timestamps and GCC marks the header's use (-fpch-preprocess).
  # It looks a compile up by the files the compiler's dependency output names (depend
  # mode), so that a miss costs no second run of the preprocessor: a cold build takes
  # about a fifteenth less processor time.
  set(QZ_CCACHE_LAUNCHER ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime CCACHE_DEPEND=1
      ${QZ_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${QZ_CCACHE_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${QZ_CCACHE_LAUNCHER})
  add_compile_options($<$<BOOL:$<TARGET_PROPERTY:PRECOMPILE_HEADERS>>:-fpch-preprocess>)
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

# GCC collects its garbage from a heap size fit for machines of little memory. Given
# room, the large batches compile 5 to 12% faster (with a third to a half more memory).
# The collector waits for the largest power of two within a 32nd of the memory (a
# quarter of each compile's share when eight run at once), at least 128 MiB and at most
# 1 GiB. It is taken from the memory alone, in steps that a few MiB more or less do not
# cross, so that machines of one memory size compile with the same options whatever
# their cores, and a compiler cache warmed on a wide machine serves a narrow one.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  cmake_host_system_information(RESULT memory_mib QUERY TOTAL_PHYSICAL_MEMORY)
  math(EXPR share_kib "${memory_mib} * 1024 / 32")
  set(collector_heap_kib 131072)
  while(collector_heap_kib LESS 1048576)
    math(EXPR doubled "${collector_heap_kib} * 2")
    if(doubled GREATER share_kib)
      break()
    endif()
    set(collector_heap_kib ${doubled})
  endwhile()
  if(share_kib GREATER_EQUAL 131072)
    add_compile_options(--param=ggc-min-heapsize=${collector_heap_kib})
  endif()
endif()

# Undefined behaviour traps where it happens instead of calling the runtime: the
# runtime's descriptor of every check site, each instrumented as a global by the address
# sanitizer, made up nearly all of the libraries' data, copied and relocated at the
# start of every test process. The address sanitizer reports the trap with its stack
# (handle_sigill, set for the tests). Float-to-integer conversions out of range are
# undefined too but not part of "undefined", so they are asked for by name.
if(QZ_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fsanitize-undefined-trap-on-error -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
  # The sanitizer build's stack traces need only functions, files and lines: without
  # the types and variables of full debug information its sources compile about a
  # sixth faster and its programs link smaller. QZ_FULL_DEBUG_INFO keeps them all.
  option(QZ_FULL_DEBUG_INFO "Full debug information in the sanitizer build" OFF)
  if(NOT QZ_FULL_DEBUG_INFO)
    add_compile_options($<$<CONFIG:Debug>:-g1>)
  endif()
  # Unoptimised, the sanitized libraries made the headless game runs about twice as
  # slow; -Og keeps the code as written for a debugger and compiles in about the same
  # time. The test cases themselves stay unoptimised (tests/CMakeLists.txt).
  add_compile_options($<$<CONFIG:Debug>:-Og>)
endif()

# The fuzz build: libFuzzer is clang's, so the drivers build only with clang. Every
# library gets coverage instrumentation and the sanitizers; fuzz/ links the drivers
# with libFuzzer's main.
set(QZ_FUZZING OFF)
if(QZ_BUILD_FUZZERS)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(QZ_FUZZING ON)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
  else()
    message(WARNING "QZ_BUILD_FUZZERS needs clang (CXX=clang++); the fuzz drivers are not built")
  endif()
endif()

# fmt's formatting engine is left to the fmt library (FmtLibraryInstances.h says why).
# A target with a precompiled header gets the header through it instead, since a
# header put before the precompiled one would keep the compiler from using it.
set(QZ_FMT_INSTANCES_HEADER ${CMAKE_CURRENT_LIST_DIR}/FmtLibraryInstances.h)
set(no_precompiled_header "$<AND:$<NOT:$<BOOL:$<TARGET_PROPERTY:PRECOMPILE_HEADERS>>>,$<NOT:$<BOOL:$<TARGET_PROPERTY:PRECOMPILE_HEADERS_REUSE_FROM>>>>")
add_compile_options("$<$<AND:$<COMPILE_LANGUAGE:CXX>,${no_precompiled_header}>:-include${QZ_FMT_INSTANCES_HEADER}>")

# Every log macro of the framework is compiled in; the logger's level filters at run time.
add_compile_definitions(SPDLOG_ACTIVE_LEVEL=SPDLOG_LEVEL_TRACE)

# With shared libraries, most of a sanitized test's start-up goes into the millions of
# relative relocations of the sanitizers' data; packed, the loader applies them faster.
if(QZ_SHARED_LIBS)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" QZ_LINKER_PACKS_RELOCATIONS)
  if(QZ_LINKER_PACKS_RELOCATIONS)
    add_link_options(LINKER:-z,pack-relative-relocs)
  endif()
  # A library needs only the libraries it calls, not all that its dependencies pass on.
  add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>:LINKER:--as-needed>")
endif()
