# The program against hostile arguments and limits, as a user's shell would start it.
if(TARGET motorcade AND NOT EMSCRIPTEN)
  add_test(NAME app.hostile_runs
    COMMAND ${CMAKE_COMMAND} -DMOTORCADE=$<TARGET_FILE:motorcade> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/hostile
            -P ${CMAKE_CURRENT_LIST_DIR}/scripts/hostile_runs_check.cmake)
  # Mesa's drivers keep allocations until the process ends; they are not the game's leaks.
  set_tests_properties(app.hostile_runs PROPERTIES TIMEOUT 300 LABELS app ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()
