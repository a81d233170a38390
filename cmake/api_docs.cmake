# The API reference (Doxygen) of the panel's C++ API: its chief header and its public types in
# panel/api/. `api_docs` builds it into build/PRESET/docs/api/html; the test api_docs builds it
# with every warning an error, so every public member must be documented.
find_program(WREL_DOXYGEN doxygen)
# The headers the panel declares public, each quoted: a checkout's path may hold spaces.
get_target_property(wrel_api_headers openglwrel_panel HEADER_SET)
list(TRANSFORM wrel_api_headers PREPEND "\"")
list(TRANSFORM wrel_api_headers APPEND "\"")
list(JOIN wrel_api_headers " " WREL_API_HEADERS)
set(WREL_API_DOCS_DIR ${CMAKE_BINARY_DIR}/docs/api)
set(WREL_DOXYFILE ${CMAKE_BINARY_DIR}/docs/Doxyfile)
configure_file(${PROJECT_SOURCE_DIR}/docs/Doxyfile.in ${WREL_DOXYFILE} @ONLY)

if(WREL_DOXYGEN)
  add_custom_target(api_docs
    COMMAND ${CMAKE_COMMAND} -E make_directory ${WREL_API_DOCS_DIR}
    COMMAND ${WREL_DOXYGEN} ${WREL_DOXYFILE}
    COMMENT "API reference: ${WREL_API_DOCS_DIR}/html/index.html"
    VERBATIM)
else()
  add_custom_target(api_docs COMMAND ${CMAKE_COMMAND} -E echo "api_docs needs doxygen (bash tools/setup.sh installs it)"
                    COMMAND ${CMAKE_COMMAND} -E false)
endif()
