# What `cmake --install` puts under a prefix, and `cpack -G ZIP` into one archive:
#   bin/                   the framework's packages, the panel's DLL and package, the designer, and
#                          the MinGW run-time DLLs they need (every program there starts as it is)
#   lib/                   the import libraries; lib/cmake/OpenGLWrel/ the CMake package
#   include/               the public headers
#   share/doc/OpenGLWrel/  the licence and the README
include(CMakePackageConfigHelpers)

install(TARGETS rtl160 vcl160 openglwrel_panel OpenGLWrel designer
        RUNTIME DESTINATION bin ARCHIVE DESTINATION lib)
install(FILES ${WREL_RUNTIME_DLLS} DESTINATION bin)

# The headers a user's code reaches: the framework's, the panel's chief header and its public
# types, the package's chief header, and whatever those include of the tree.
file(GLOB wrel_header_roots RELATIVE ${PROJECT_SOURCE_DIR}
     ${PROJECT_SOURCE_DIR}/rtl/*.h ${PROJECT_SOURCE_DIR}/vcl/*.h ${PROJECT_SOURCE_DIR}/panel/api/*.h)
list(APPEND wrel_header_roots panel/Topenglwrelpanel.h package/Openglwrel.h)
set(wrel_public_headers)
while(wrel_header_roots)
  list(POP_FRONT wrel_header_roots header)
  if(header IN_LIST wrel_public_headers)
    continue()
  endif()
  list(APPEND wrel_public_headers ${header})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${header})
  file(STRINGS ${PROJECT_SOURCE_DIR}/${header} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*" "\\1" included "${line}")
    if(EXISTS ${PROJECT_SOURCE_DIR}/${included})
      list(APPEND wrel_header_roots ${included})
    endif()
  endforeach()
endwhile()
foreach(header IN LISTS wrel_public_headers)
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${header} DESTINATION include/${folder})
endforeach()

# The CMake package: imported targets over the installed files (see OpenGLWrelConfig.cmake.in).
list(TRANSFORM WREL_RUNTIME_DLLS REPLACE ".*/" "" OUTPUT_VARIABLE WREL_RUNTIME_DLL_NAMES)
set(wrel_config_dir ${CMAKE_CURRENT_BINARY_DIR}/cmake_package)
configure_file(${CMAKE_CURRENT_LIST_DIR}/OpenGLWrelConfig.cmake.in ${wrel_config_dir}/OpenGLWrelConfig.cmake @ONLY)
write_basic_package_version_file(${wrel_config_dir}/OpenGLWrelConfigVersion.cmake COMPATIBILITY SameMajorVersion)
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
