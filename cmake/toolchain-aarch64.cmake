# Cross-build for 64-bit ARM Linux with Debian's cross compilers and the :arm64 -dev packages
# installed beside the host ones (scripts/deps.sh lists them), tests run under qemu-user.
#   cmake -S . -B build-arm64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-aarch64.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(KESTREL_TARGET_TRIPLE aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${KESTREL_TARGET_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${KESTREL_TARGET_TRIPLE}-g++)
# Debian's multiarch folders: /usr/lib/aarch64-linux-gnu for libraries and their CMake files.
set(CMAKE_LIBRARY_ARCHITECTURE ${KESTREL_TARGET_TRIPLE})

# Libraries, headers and package files come from the target's folders (the cross libc's
# prefix and the multiarch tree under /); programs (pkg-config, the code generators of
# the host) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${KESTREL_TARGET_TRIPLE} /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Never pick a host library by accident: the host's multiarch folder is out of every search.
set(CMAKE_IGNORE_PREFIX_PATH /usr/lib/x86_64-linux-gnu)
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu
                      /usr/lib/x86_64-linux-gnu/cmake /usr/lib/x86_64-linux-gnu/pkgconfig)

# pkg-config reads only the arm64 .pc files (and the architecture-free ones).
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${KESTREL_TARGET_TRIPLE}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# ctest (and gtest_discover_tests at test time) runs target programs under qemu-user.
# The loader prefix is the host root, so programs start with the multiarch loader
# /lib/ld-linux-aarch64.so.1 of libc6:arm64, the same build as the libc.so.6 they load from
# /lib/aarch64-linux-gnu. With the cross libc's folder (/usr/aarch64-linux-gnu) as prefix,
# its loader (2.36-8 on Debian 12) meets the newer libc6:arm64 and every fork() child hangs.
find_program(KESTREL_QEMU_AARCH64 qemu-aarch64)
if(NOT KESTREL_QEMU_AARCH64)
  set(KESTREL_QEMU_AARCH64 qemu-aarch64)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR "${KESTREL_QEMU_AARCH64};-L;/")
