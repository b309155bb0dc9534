# One static library per layer folder of src/, made of every source file below it,
# so that adding a file needs no edit here.
function(qm_layer name)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
  if(sources)
    add_library(qm_${name} STATIC ${sources})
  else()
    add_library(qm_${name} INTERFACE)
  endif()
  get_target_property(kind qm_${name} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(qm_${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(qm_${name} INTERFACE ${L_DEPS})
  else()
    target_include_directories(qm_${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(qm_${name} PUBLIC ${L_DEPS})
  endif()
endfunction()

# One test program per layer folder of tests/, made of every *Test.cpp below it.
function(qm_layer_tests name)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(qm_${name}_tests ${sources})
  target_link_libraries(qm_${name}_tests PRIVATE ${T_DEPS} qm_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(qm_${name}_tests PRIVATE
    QM_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    QM_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # Each test runs in a process of its own, so that platform state never leaks between tests.
  gtest_discover_tests(qm_${name}_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()
