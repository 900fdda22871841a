# Cross builds with Debian's cross compilers, for a target Linux CPU whose
# test libraries (where Debian has them) come from its multiarch packages.
# Include it from a target's file after setting DIPCALC_CROSS_TRIPLE and
# DIPCALC_CROSS_PROCESSOR. Programs built this way run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${DIPCALC_CROSS_PROCESSOR})
set(CMAKE_C_COMPILER ${DIPCALC_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${DIPCALC_CROSS_TRIPLE}-g++)
# The test discovery and ctest run the target's programs through qemu.
set(CMAKE_CROSSCOMPILING_EMULATOR ${DIPCALC_CROSS_EMULATOR})
# Only the target's own libraries: its multiarch folder and its pkg-config files.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${DIPCALC_CROSS_TRIPLE}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
