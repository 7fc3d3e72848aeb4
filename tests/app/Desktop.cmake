# The desktop window on a virtual display: opens, takes a key, closes cleanly.
find_program(MOTORCADE_XVFB_RUN xvfb-run)
find_program(MOTORCADE_XDOTOOL xdotool)
if(MOTORCADE_XVFB_RUN AND MOTORCADE_XDOTOOL)
  add_test(NAME desktop.window
    COMMAND ${MOTORCADE_XVFB_RUN} -a ${CMAKE_CURRENT_LIST_DIR}/window_test.sh $<TARGET_FILE:motorcade>)
  # Mesa's drivers keep allocations until the process ends; they are not the game's leaks.
  set_tests_properties(desktop.window PROPERTIES TIMEOUT 120 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()
