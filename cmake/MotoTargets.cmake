# Helpers that keep every folder's CMakeLists.txt to a few lines.

# moto_library(<name> [DEPS <targets...>])
# A static library from every .cpp below the current folder; headers are
# included as "<folder>/<file>.h" from src/ (or the folder's parent).
function(moto_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  moto_layer(${name} ${folder} ${ARG_DEPS})
endfunction()

# moto_layer(<name> <folder> [<deps...>])
# Records a library's folder and the libraries it declares, for the layer
# check in tests/structure: a file of the folder may include only headers of
# its own library and of those it declares, directly or through them.
# Targets that are not the game's own (PkgConfig::..., pugixml) are left out.
function(moto_layer name folder)
  set(line "${name} ${folder}")
  foreach(dep IN LISTS ARGN)
    if(dep MATCHES "^moto_")
      string(APPEND line " ${dep}")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY MOTO_LAYERS "${line}")
endfunction()

# Writes every recorded library, one a line ("name folder deps..."), to
# <build>/layers.txt once all folders have joined the build.
function(moto_write_layers)
  get_property(layers GLOBAL PROPERTY MOTO_LAYERS)
  list(JOIN layers "\n" text)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/layers.txt CONTENT "${text}\n" @ONLY)
endfunction()

# moto_test(<subsystem> DEPS <targets...>)
# One test executable per subsystem folder of tests/, every case labelled
# with the subsystem's name.
function(moto_test subsystem)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${subsystem}_tests ${sources})
  target_link_libraries(${subsystem}_tests PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${subsystem}_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # Where tests find the game's data and the programs they run.
  target_compile_definitions(${subsystem}_tests PRIVATE
    MOTO_SOURCE_DIR="${CMAKE_SOURCE_DIR}" MOTO_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # Tests never need a sound card.
  gtest_discover_tests(${subsystem}_tests
    PROPERTIES LABELS ${subsystem} ENVIRONMENT ALSOFT_DRIVERS=null
    DISCOVERY_MODE PRE_TEST)
endfunction()

# Adds every direct subfolder of the current folder that has a CMakeLists.txt,
# in name order (tests/ and bench/ grow a folder per subsystem).
function(moto_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
