# Compiler settings shared by every Qor target.
#
# -ffp-contract=off keeps float arithmetic exactly as written: the wave planner
# and the world's motion compute in 32-bit floats, and a compiler that fused
# multiply-adds (ARM compilers do by default) would plan different courses.

add_library(qor_options INTERFACE)
target_compile_options(qor_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow
  -ffp-contract=off)
# GCC 12 reports -Wrestrict inside std::string concatenation where there is no
# overlap (a known false positive of its optimiser); it says nothing of our code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(qor_options INTERFACE -Wno-restrict)
endif()
if(QOR_WERROR)
  target_compile_options(qor_options INTERFACE -Werror)
endif()
# A sanitized build optimises a little even for debugging: unoptimised code
# under the sanitizers runs the rehearsed and autopiloted runs of the tests
# some four times slower, with nothing more found. The sanitizers' checks
# confuse GCC's may-be-uninitialised analysis (it then reports std::regex and
# std::function internals); the unsanitized build keeps that warning.
if(QOR_SANITIZE)
  target_compile_options(qor_options INTERFACE
    -fsanitize=${QOR_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer
    $<$<CONFIG:Debug>:-O1>)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(qor_options INTERFACE -Wno-maybe-uninitialized)
  endif()
  target_link_options(qor_options INTERFACE -fsanitize=${QOR_SANITIZE})
endif()

# A fuzz build instruments every library for libFuzzer's coverage; the
# targets themselves link its driver (fuzz/CMakeLists.txt).
if(QOR_FUZZ)
  target_compile_options(qor_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# qor_library(NAME SOURCES... [DEPENDS targets...])
# A static library of one layer, rooted at src/ for includes ("engine/log.h").
function(qor_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE qor_options)
endfunction()
