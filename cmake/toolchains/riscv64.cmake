# Debian 12 has no riscv64 packages (riscv64 is not among its
# architectures): the program is built without terminfo, against the cross
# compiler's own C library.
set(DIPCALC_CROSS_TRIPLE riscv64-linux-gnu)
set(DIPCALC_CROSS_PROCESSOR riscv64)
set(DIPCALC_CROSS_QEMU qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
