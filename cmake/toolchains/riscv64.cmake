# Debian 12 has no riscv64 multiarch libraries: the C library is the cross
# toolchain's own, which qemu finds through -L.
set(DIPCALC_CROSS_TRIPLE riscv64-linux-gnu)
set(DIPCALC_CROSS_PROCESSOR riscv64)
set(DIPCALC_CROSS_EMULATOR qemu-riscv64 -L /usr/riscv64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
