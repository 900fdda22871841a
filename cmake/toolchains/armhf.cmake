set(DIPCALC_CROSS_TRIPLE arm-linux-gnueabihf)
set(DIPCALC_CROSS_PROCESSOR arm)
set(DIPCALC_CROSS_EMULATOR qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
