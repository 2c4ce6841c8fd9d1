# tavlin_library(NAME <target> [LINKS <targets...>] [TEST_LINKS <targets...>]
#                [PROGRAM_SOURCES <files...>])
#
# Makes one static library of the folder it is called from (not of its sub-folders, which
# are libraries of their own): every *.cpp except main.cpp, *_test.cpp, the files of other
# platforms (*_mac.cpp on Linux, *_linux.cpp elsewhere) and PROGRAM_SOURCES, which the
# folder's program builds itself. The folder's *_test.cpp files become one GoogleTest
# binary, <target>_tests, registered with CTest.
function(tavlin_library)
  cmake_parse_arguments(ARG "" "NAME" "LINKS;TEST_LINKS;PROGRAM_SOURCES" ${ARGN})
  file(GLOB all_sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  set(sources "")
  set(tests "")
  foreach(file IN LISTS all_sources)
    get_filename_component(name "${file}" NAME)
    if(name STREQUAL "main.cpp" OR name IN_LIST ARG_PROGRAM_SOURCES)
      continue()
    elseif(name MATCHES "_test\\.cpp$")
      list(APPEND tests "${file}")
    elseif(APPLE AND name MATCHES "_linux\\.cpp$")
      continue()
    elseif(NOT APPLE AND name MATCHES "_mac\\.cpp$")
      continue()
    else()
      list(APPEND sources "${file}")
    endif()
  endforeach()
  if(sources)
    add_library(${ARG_NAME} STATIC ${sources})
    target_include_directories(${ARG_NAME} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_LINKS})
  else()
    # A folder with headers only so far.
    add_library(${ARG_NAME} INTERFACE)
    target_include_directories(${ARG_NAME} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${ARG_NAME} INTERFACE ${ARG_LINKS})
  endif()
  if(TAVLIN_BUILD_TESTS AND tests)
    add_executable(${ARG_NAME}_tests ${tests})
    target_link_libraries(${ARG_NAME}_tests PRIVATE ${ARG_NAME} ${ARG_TEST_LINKS}
                          GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${ARG_NAME}_tests PRIVATE
      TAVLIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      TAVLIN_BINARY_DIR="${PROJECT_BINARY_DIR}")
    gtest_discover_tests(${ARG_NAME}_tests
      WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "TAVLIN_SOURCE_DIR=${PROJECT_SOURCE_DIR};TAVLIN_BINARY_DIR=${PROJECT_BINARY_DIR}")
  endif()
endfunction()
