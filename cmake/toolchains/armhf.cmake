set(DIPCALC_CROSS_TRIPLE arm-linux-gnueabihf)
set(DIPCALC_CROSS_PROCESSOR arm)
set(DIPCALC_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
# g++ notes that the ARM calling convention of some types changed in GCC 7.1:
# nothing here is linked against code built before it.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
