# Windows targets: runtime DLLs beside the binaries, packages as .bpl, tests run through Wine.

# The C++ runtime stays shared, so exceptions and allocations cross our modules safely
# (a static libgcc breaks exceptions between DLLs on i686).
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

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/tools/winerun exec)

# A framework package: a DLL named NAME.bpl.
function(wrel_package_properties target)
  set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX ".bpl")
endfunction()
