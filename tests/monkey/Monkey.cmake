# The monkey: seeded random play over every scene with the invariants checked each frame.
# Its double-checks are GoogleTest cases (tests/monkey/*Test.cpp, in motorcade_tests); the
# seeds run as the program motorcade_monkey (./dev monkey SEEDS FRAMES), 20 of 5,000 frames here.
add_executable(motorcade_monkey ${PROJECT_SOURCE_DIR}/tests/tools/monkey_main.cpp ${CMAKE_CURRENT_LIST_DIR}/Monkey.cpp)
target_include_directories(motorcade_monkey PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(motorcade_monkey PRIVATE motorcade_app)
set_target_properties(motorcade_monkey PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
motorcade_warnings(motorcade_monkey)
foreach(range IN ITEMS 1-5 6-10 11-15 16-20)
  add_test(NAME monkey.seeds.${range} COMMAND motorcade_monkey ${range} 5000)
  set_tests_properties(monkey.seeds.${range} PROPERTIES TIMEOUT 600 LABELS monkey)
endforeach()
