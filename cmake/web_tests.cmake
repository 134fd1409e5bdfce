# The unit suite for node (scripts/web.sh --test runs it): the same tests,
# built with emscripten against GoogleTest from Debian's source package, on
# node's own file system. Not built by default (cavetap_node_tests).
set(CAVETAP_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources (Debian's googletest package)")
if(NOT EXISTS "${CAVETAP_GTEST_SOURCE}/CMakeLists.txt")
  return()
endif()
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${CAVETAP_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

file(GLOB_RECURSE CAVETAP_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
# Native only, and not built here: the check of the web's decimal formatter
# against the standard library's floating-point to_chars, which the web's lacks.
list(REMOVE_ITEM CAVETAP_TESTS ${CMAKE_SOURCE_DIR}/tests/engine/portable_decimal_test.cpp)
add_executable(cavetap_node_tests EXCLUDE_FROM_ALL ${CAVETAP_TESTS})
target_link_libraries(cavetap_node_tests PRIVATE cavetap_core gmock gtest gtest_main)
target_include_directories(cavetap_node_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/fuzz)
# There is no desktop program beside it: the tests that run one are left out by name.
target_compile_definitions(cavetap_node_tests PRIVATE CAVETAP_BINARY="/nonexistent/cavetap"
                                                      CAVETAP_VERSION_TEXT="${PROJECT_VERSION}"
                                                      CAVETAP_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
set_target_properties(cavetap_node_tests PROPERTIES OUTPUT_NAME cavetap_tests SUFFIX .js
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/node-tests)
target_link_options(cavetap_node_tests PRIVATE
  -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=268435456 -sTOTAL_STACK=8388608
  -sEXIT_RUNTIME=1
  "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/node_environment.js")
set_property(TARGET cavetap_node_tests APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/node_environment.js)
