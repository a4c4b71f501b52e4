# Cross-build for the handheld's 32-bit ARM with Debian's cross toolchain:
#   bash tools/arm_sysroot.sh build-arm
#   cmake -S . -B build-arm -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabi.cmake
# The libraries and headers come from the sysroot that tools/arm_sysroot.sh
# unpacks into <build folder>/sysroot (KESTROVAN_ARM_SYSROOT names another
# one); the programs run under qemu-user with that sysroot. The tolua++
# generator is the machine's own, it runs at build time.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
# armel: ARMv5TE, soft float, Debian's port nearest to the handheld.
set(KESTROVAN_ARM_TRIPLE arm-linux-gnueabi CACHE STRING "Debian's cross toolchain prefix")
set(CMAKE_C_COMPILER ${KESTROVAN_ARM_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${KESTROVAN_ARM_TRIPLE}-g++)
# GCC notes on every vector of 64-bit values that their passing changed in
# GCC 7.1; nothing here links code built before that.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)

if(NOT KESTROVAN_ARM_SYSROOT)
  set(KESTROVAN_ARM_SYSROOT ${CMAKE_BINARY_DIR}/sysroot)
endif()
set(KESTROVAN_ARM_SYSROOT ${KESTROVAN_ARM_SYSROOT} CACHE PATH "Unpacked ARM packages")
# CMake's own test builds read this file again, in folders of their own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KESTROVAN_ARM_SYSROOT KESTROVAN_ARM_TRIPLE)
if(NOT EXISTS ${KESTROVAN_ARM_SYSROOT}/usr/include)
  message(FATAL_ERROR "No ARM sysroot in ${KESTROVAN_ARM_SYSROOT}: run tools/arm_sysroot.sh first")
endif()
set(CMAKE_SYSROOT ${KESTROVAN_ARM_SYSROOT})
set(CMAKE_FIND_ROOT_PATH ${KESTROVAN_ARM_SYSROOT})
set(CMAKE_LIBRARY_ARCHITECTURE ${KESTROVAN_ARM_TRIPLE})
# Libraries, headers and packages from the sysroot; programs (the tolua++
# generator, python, the emulator) from the machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the sysroot's .pc files and prefixes their paths.
set(ENV{PKG_CONFIG_DIR} "")
set(ENV{PKG_CONFIG_LIBDIR}
  "${KESTROVAN_ARM_SYSROOT}/usr/lib/${KESTROVAN_ARM_TRIPLE}/pkgconfig:${KESTROVAN_ARM_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${KESTROVAN_ARM_SYSROOT})

# The ARM programs (tests, tools run at build time) run under qemu-user.
find_program(KESTROVAN_QEMU_ARM qemu-arm REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KESTROVAN_QEMU_ARM} -L ${KESTROVAN_ARM_SYSROOT})
