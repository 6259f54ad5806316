# Every outside library the project links, found the way Debian ships it
# (see the platform-library notes for the traps).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 CONFIG REQUIRED)
find_package(GTest REQUIRED)
if(KESTREL_BENCH)
  find_package(benchmark CONFIG REQUIRED)
endif()
include(GoogleTest)

# Physics: Debian's BulletConfig.cmake is broken; pkg-config works.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

# Navigation: Recast/Detour ship no CMake or pkg-config files.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd)
  find_library(${lib}_LIBRARY NAMES ${lib} REQUIRED)
  add_library(Recast::${lib} UNKNOWN IMPORTED)
  set_target_properties(Recast::${lib} PROPERTIES IMPORTED_LOCATION ${${lib}_LIBRARY}
                        INTERFACE_INCLUDE_DIRECTORIES ${RECAST_INCLUDE_DIR})
endforeach()

# Window, input, GL context, audio device.
find_package(SDL2 REQUIRED CONFIG)
pkg_check_modules(GLESV2 REQUIRED glesv2)

# Text.
find_package(Freetype REQUIRED)
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)
find_package(harfbuzz CONFIG)

# Speech and images.
pkg_check_modules(ESPEAKNG REQUIRED IMPORTED_TARGET espeak-ng)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
