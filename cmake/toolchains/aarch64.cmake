set(DIPCALC_CROSS_TRIPLE aarch64-linux-gnu)
set(DIPCALC_CROSS_PROCESSOR aarch64)
# With the arm64 libraries installed the dynamic loader is the multiarch one: no -L.
set(DIPCALC_CROSS_EMULATOR qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
