# The libraries every build of the program shares: the numeric type, the
# console model and the calculator. Projects of their own (the self-check)
# include this file; the main project adds src/ as a whole.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/dipcalc_flags.cmake)

add_subdirectory(${DIPCALC_SOURCE_ROOT}/numerics ${CMAKE_BINARY_DIR}/dipcalc/numerics)
add_subdirectory(${DIPCALC_SOURCE_ROOT}/console ${CMAKE_BINARY_DIR}/dipcalc/console)
add_subdirectory(${DIPCALC_SOURCE_ROOT}/calculator ${CMAKE_BINARY_DIR}/dipcalc/calculator)
add_subdirectory(${DIPCALC_SOURCE_ROOT}/fullwave ${CMAKE_BINARY_DIR}/dipcalc/fullwave)
