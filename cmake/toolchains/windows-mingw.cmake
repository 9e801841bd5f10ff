# Windows with mingw-w64 on a Debian machine; included by the toolchain of each architecture, which sets
# KESTRUNE_MINGW_TRIPLET first. The -posix compilers are the ones GoogleTest builds with. Bullet and GoogleTest come
# from scripts/windows-deps.sh, which builds them for this toolchain into deps/prefix under the build tree. The tests
# run under wine, in a wine prefix of the build tree's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${KESTRUNE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KESTRUNE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KESTRUNE_MINGW_TRIPLET}-windres)
# Fixed on the first reading, in the project's build tree; the compiler checks read this file again elsewhere.
if(NOT KESTRUNE_WINDOWS_DEPENDENCIES)
	set(KESTRUNE_WINDOWS_DEPENDENCIES ${CMAKE_BINARY_DIR}/deps/prefix)
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KESTRUNE_WINDOWS_DEPENDENCIES)
set(CMAKE_FIND_ROOT_PATH /usr/${KESTRUNE_MINGW_TRIPLET} ${KESTRUNE_WINDOWS_DEPENDENCIES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} ${KESTRUNE_WINDOWS_DEPENDENCIES}/lib/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../wine-run.sh ${CMAKE_BINARY_DIR}/wine)
