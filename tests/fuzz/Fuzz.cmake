# Fuzz targets: each targets/<name>.cpp is one entry point (LLVMFuzzerTestOneInput) with its
# seed corpus in corpus/<name>/. In the fuzz preset (clang) each becomes the libFuzzer program
# fuzz_<name> (./dev fuzz); in the other builds a replay program feeds the corpus to the same
# entry point once, as the test fuzz.replay.<name>.
file(GLOB MOTORCADE_FUZZ_TARGETS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/targets/*.cpp)
foreach(source IN LISTS MOTORCADE_FUZZ_TARGETS)
  get_filename_component(name ${source} NAME_WE)
  if(MOTORCADE_FUZZ)
    set(program fuzz_${name})
    add_executable(${program} ${source})
    target_link_options(${program} PRIVATE -fsanitize=fuzzer)
  else()
    set(program replay_${name})
    add_executable(${program} ${source} ${CMAKE_CURRENT_LIST_DIR}/ReplayMain.cpp)
    add_test(NAME fuzz.replay.${name} COMMAND ${program} ${CMAKE_CURRENT_LIST_DIR}/corpus/${name})
    set_tests_properties(fuzz.replay.${name} PROPERTIES TIMEOUT 120 LABELS fuzz)
  endif()
  # The command line lives in the program, not in a layer's library.
  if(name STREQUAL "command_line")
    target_sources(${program} PRIVATE ${PROJECT_SOURCE_DIR}/src/app/CommandLine.cpp)
  endif()
  target_include_directories(${program} PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(${program} PRIVATE motorcade_platform)
  set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  motorcade_warnings(${program})
endforeach()
