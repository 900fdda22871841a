# Cross builds with Debian's cross compilers, for a target Linux CPU. Include
# it from a target's file after setting DIPCALC_CROSS_TRIPLE,
# DIPCALC_CROSS_PROCESSOR and DIPCALC_CROSS_QEMU. Programs built this way run
# under qemu-user.
#
# With CMAKE_SYSROOT (tools/cross-sysroot makes one of Debian's packages for
# the target) the target's libraries, the tests' among them, come from there,
# and qemu loads the programs' libraries from it. Without one only the cross
# compiler's own C and C++ runtime is there, which qemu finds through -L too.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${DIPCALC_CROSS_PROCESSOR})
set(CMAKE_C_COMPILER ${DIPCALC_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${DIPCALC_CROSS_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${DIPCALC_CROSS_TRIPLE})
if(CMAKE_SYSROOT)
  set(DIPCALC_CROSS_ROOT ${CMAKE_SYSROOT})
  set(CMAKE_FIND_ROOT_PATH ${CMAKE_SYSROOT})
  set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
  set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
  # pkg-config reads only the target's files, and prefixes their paths with the root.
  set(ENV{PKG_CONFIG_SYSROOT_DIR} ${CMAKE_SYSROOT})
  set(ENV{PKG_CONFIG_LIBDIR} ${CMAKE_SYSROOT}/usr/lib/${DIPCALC_CROSS_TRIPLE}/pkgconfig:${CMAKE_SYSROOT}/usr/share/pkgconfig)
else()
  set(DIPCALC_CROSS_ROOT /usr/${DIPCALC_CROSS_TRIPLE})
  # No target libraries: pkg-config must not offer the host's.
  set(ENV{PKG_CONFIG_LIBDIR} /nonexistent)
endif()
set(ENV{PKG_CONFIG_PATH} "")
# The test discovery and ctest run the target's programs through qemu.
set(CMAKE_CROSSCOMPILING_EMULATOR ${DIPCALC_CROSS_QEMU} -L ${DIPCALC_CROSS_ROOT})
