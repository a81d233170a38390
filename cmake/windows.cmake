# Windows targets: runtime DLLs beside the binaries, packages as .bpl, tests run through Wine.

# The C++ runtime stays shared, so exceptions and allocations cross our modules safely
# (a static libgcc breaks exceptions between DLLs on i686). WREL_RUNTIME_DLLS lists those found,
# for the install.
set(WREL_RUNTIME_DLLS)
foreach(dll libstdc++-6.dll libgcc_s_dw2-1.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE dll_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${dll_path}")
    # The compiler does not know the threads library's DLL; it lives with the target's libraries.
    foreach(dir /usr/${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32/lib /usr/${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32/bin)
      if(EXISTS ${dir}/${dll})
        set(dll_path ${dir}/${dll})
      endif()
    endforeach()
  endif()
  if(IS_ABSOLUTE "${dll_path}" AND EXISTS "${dll_path}")
    file(COPY ${dll_path} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
    list(APPEND WREL_RUNTIME_DLLS ${dll_path})
  endif()
endforeach()

# windres hands its include folders to the preprocessor through a shell command, escaping spaces
# but not quotes, so a checkout whose path holds an apostrophe stops the build. No resource needs
# the targets' include folders: windres finds the files a resource names beside the .rc itself.
set(CMAKE_RC_COMPILE_OBJECT "<CMAKE_RC_COMPILER> -O coff <DEFINES> <FLAGS> <SOURCE> <OBJECT>")

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/tools/winerun exec)

# wrel_package(TARGET DESCRIPTION text [KIND designtime runtime] [REQUIRES package...] [UNITS unit...]):
# a DLL named TARGET.bpl carrying its package information and description as resources. The
# module exports Initialize and Finalize, and UNIT_Register for a unit that registers components.
function(wrel_package target)
  cmake_parse_arguments(P "" "DESCRIPTION" "KIND;REQUIRES;UNITS" ${ARGN})
  if(NOT P_KIND)
    set(P_KIND designtime runtime)
  endif()
  string(JOIN " " WREL_PACKAGE_KIND ${P_KIND})
  string(JOIN " " WREL_PACKAGE_REQUIRES ${P_REQUIRES})
  string(JOIN " " WREL_PACKAGE_UNITS ${P_UNITS})
  set(WREL_PACKAGE_DESCRIPTION "${P_DESCRIPTION}")
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_package_info.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/package_info.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX ".bpl")
endfunction()

# 32-bit programs are large-address-aware: on a 64-bit system they then have 4 GiB of address
# space instead of 2, and OpenGL drivers take much of it for each context.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -Wl,--large-address-aware")
endif()
