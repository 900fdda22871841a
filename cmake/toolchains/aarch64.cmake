set(DIPCALC_CROSS_TRIPLE aarch64-linux-gnu)
set(DIPCALC_CROSS_PROCESSOR aarch64)
set(DIPCALC_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
