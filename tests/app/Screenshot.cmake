# The screenshot command: a level's HUD with its objective dialog, drawn offscreen with no window.
if(TARGET motorcade AND NOT EMSCRIPTEN)
  add_test(NAME app.screenshot
    COMMAND ${CMAKE_COMMAND} -DMOTORCADE=$<TARGET_FILE:motorcade> -DOUT=${CMAKE_CURRENT_BINARY_DIR}/screenshots
            -P ${CMAKE_CURRENT_LIST_DIR}/scripts/screenshot_check.cmake)
  # Mesa's drivers keep allocations until the process ends; they are not the game's leaks.
  set_tests_properties(app.screenshot PROPERTIES TIMEOUT 120 LABELS app ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()
