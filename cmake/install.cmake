# What `cmake --install` puts under a prefix, and `cpack -G ZIP` into one archive:
#   bin/                   the framework's packages, the panel's DLL and package, the designer, and
#                          the MinGW run-time DLLs they need (every program there starts as it is),
#                          stripped
#   lib/                   the import libraries; lib/cmake/OpenGLWrel/ the CMake package;
#                          lib/debug/ the debug information of each file of bin/
#   include/               the public headers, as the targets declare them
#   share/doc/OpenGLWrel/  the licence and the README
include(CMakePackageConfigHelpers)

install(TARGETS rtl160 vcl160 openglwrel_panel EXPORT OpenGLWrelTargets
        RUNTIME DESTINATION bin ARCHIVE DESTINATION lib FILE_SET HEADERS DESTINATION include)
install(TARGETS OpenGLWrel designer RUNTIME DESTINATION bin ARCHIVE DESTINATION lib
        FILE_SET HEADERS DESTINATION include)
install(FILES ${WREL_RUNTIME_DLLS} DESTINATION bin)

# The debug information goes to lib/debug/NAME.debug, and each file keeps a link to its own.
install(CODE "
  set(wrel_objcopy \"${CMAKE_OBJCOPY}\")
  set(wrel_prefix \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  file(MAKE_DIRECTORY \"\${wrel_prefix}/lib/debug\")
  file(GLOB wrel_binaries \"\${wrel_prefix}/bin/*.exe\" \"\${wrel_prefix}/bin/*.dll\" \"\${wrel_prefix}/bin/*.bpl\")
  foreach(wrel_binary IN LISTS wrel_binaries)
    get_filename_component(wrel_name \"\${wrel_binary}\" NAME)
    set(wrel_debug \"\${wrel_prefix}/lib/debug/\${wrel_name}.debug\")
    execute_process(COMMAND \"\${wrel_objcopy}\" --only-keep-debug \"\${wrel_binary}\" \"\${wrel_debug}\"
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND \"\${wrel_objcopy}\" --strip-debug --strip-unneeded
                            \"--add-gnu-debuglink=\${wrel_debug}\" \"\${wrel_binary}\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
")

# The CMake package: the exported targets and the helper that puts their DLLs beside a program.
list(TRANSFORM WREL_RUNTIME_DLLS REPLACE ".*/" "" OUTPUT_VARIABLE WREL_RUNTIME_DLL_NAMES)
set(wrel_config_dir ${CMAKE_CURRENT_BINARY_DIR}/cmake_package)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/OpenGLWrelConfig.cmake.in
                              ${wrel_config_dir}/OpenGLWrelConfig.cmake INSTALL_DESTINATION lib/cmake/OpenGLWrel)
write_basic_package_version_file(${wrel_config_dir}/OpenGLWrelConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(EXPORT OpenGLWrelTargets NAMESPACE OpenGLWrel:: DESTINATION lib/cmake/OpenGLWrel)
install(FILES ${wrel_config_dir}/OpenGLWrelConfig.cmake ${wrel_config_dir}/OpenGLWrelConfigVersion.cmake
              ${CMAKE_TOOLCHAIN_FILE}
        DESTINATION lib/cmake/OpenGLWrel)
install(FILES LICENSE README.md DESTINATION share/doc/OpenGLWrel)

set(CPACK_PACKAGE_NAME OpenGLWrel)
set(CPACK_PACKAGE_VENDOR "the OpenGLWrel developers")
set(CPACK_PACKAGE_FILE_NAME OpenGLWrel-${PROJECT_VERSION}-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_GENERATOR ZIP)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
include(CPack)
