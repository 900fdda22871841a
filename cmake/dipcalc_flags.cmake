# The compile flags of the project's own code, for every build: the main
# program, the web page, the self-check and the cross and Windows builds.
include_guard(GLOBAL)

get_filename_component(DIPCALC_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/../src ABSOLUTE)

# Every step of the formulas is rounded operation by operation: the compiler
# must neither fuse nor reorder floating-point operations.
set(DIPCALC_FLAGS -Wall -Wextra -Werror -ffp-contract=off -fno-fast-math)
# g++ 12 at -O3 warns falsely about overlapping copies inside std::string.
list(APPEND DIPCALC_FLAGS $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
# The formulas end a failing step with an exception, which emscripten
# compiles only when asked.
if(EMSCRIPTEN)
  list(APPEND DIPCALC_FLAGS -fexceptions)
endif()

function(dipcalc_target target)
  target_compile_options(${target} PRIVATE ${DIPCALC_FLAGS})
  target_include_directories(${target} PUBLIC ${DIPCALC_SOURCE_ROOT})
endfunction()
