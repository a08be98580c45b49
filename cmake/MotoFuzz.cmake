# Fuzzers of the game's parsers of outside input: libFuzzer programs built
# with clang (ASan, UBSan) whatever compiler builds the rest, each run over
# its seed corpus as one more test of its subsystem: 5 seconds, or
# $MOTO_FUZZ_SECONDS when set. tools/fuzz.sh TARGET SECONDS runs one for
# longer.

option(MOTO_FUZZ "Build the parsers' fuzzers when clang is installed" ON)
find_program(MOTO_CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)

# moto_fuzzer(<name> LABEL <subsystem> FUZZER <file.cc> CORPUS <folder>
#             SOURCES <files under src/...> [FLAGS <compile and link flags...>])
# Builds build/<name>; its new inputs go to build/fuzz/<name>, the seeds
# stay as they are. build/fuzz/<name>.seeds names the seed folder for
# tools/fuzz.sh.
function(moto_fuzzer name)
  cmake_parse_arguments(ARG "" "LABEL;FUZZER;CORPUS" "SOURCES;FLAGS" ${ARGN})
  if(NOT MOTO_FUZZ OR NOT MOTO_CLANGXX)
    return()
  endif()
  set(sources)
  foreach(s IN LISTS ARG_SOURCES)
    list(APPEND sources ${CMAKE_SOURCE_DIR}/src/${s})
  endforeach()
  set(fuzzer ${CMAKE_BINARY_DIR}/${name})
  # Every header of the source folders, so a changed header rebuilds it.
  set(headers)
  foreach(s IN LISTS ARG_SOURCES)
    get_filename_component(folder ${CMAKE_SOURCE_DIR}/src/${s} DIRECTORY)
    file(GLOB h ${folder}/*.h)
    list(APPEND headers ${h})
  endforeach()
  list(REMOVE_DUPLICATES headers)
  add_custom_command(OUTPUT ${fuzzer}
    COMMAND ${MOTO_CLANGXX} -std=c++20 -O1 -g -fno-omit-frame-pointer
      -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
      -I${CMAKE_SOURCE_DIR}/src -I${CMAKE_SOURCE_DIR} ${sources} ${ARG_FUZZER} ${ARG_FLAGS} -o ${fuzzer}
    DEPENDS ${sources} ${headers} ${ARG_FUZZER}
    COMMENT "Building the fuzzer ${name} with clang"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${fuzzer})
  set(scratch ${CMAKE_BINARY_DIR}/fuzz/${name})
  file(MAKE_DIRECTORY ${scratch})
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz/${name}.seeds "${ARG_CORPUS}\n")
  string(REGEX REPLACE "^fuzz_" "" short ${name})
  add_test(NAME ${ARG_LABEL}.Fuzz_${short}
    COMMAND sh -c "mkdir -p \"$1\" && exec \"$0\" -max_total_time=\${MOTO_FUZZ_SECONDS:-5} -timeout=5 -rss_limit_mb=1024 -print_final_stats=1 \"$1\" \"$2\""
      ${fuzzer} ${scratch} ${ARG_CORPUS})
  set_tests_properties(${ARG_LABEL}.Fuzz_${short} PROPERTIES LABELS ${ARG_LABEL})
endfunction()
