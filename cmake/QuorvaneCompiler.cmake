# Compiler set-up shared by every target: warnings, ccache and the sanitizer build.

find_program(QZ_CCACHE ccache)
if(QZ_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${QZ_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${QZ_CCACHE})
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

if(QZ_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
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

# Every log macro of the framework is compiled in; the logger's level filters at run time.
add_compile_definitions(SPDLOG_ACTIVE_LEVEL=SPDLOG_LEVEL_TRACE)
