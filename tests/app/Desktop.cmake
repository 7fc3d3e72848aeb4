# The desktop window on a virtual display: opens, goes fullscreen and back, closes cleanly.
find_program(MOTORCADE_XVFB_RUN xvfb-run)
find_program(MOTORCADE_XDOTOOL xdotool)
find_package(X11)
if(MOTORCADE_XVFB_RUN AND MOTORCADE_XDOTOOL AND X11_FOUND)
  # Closes a window as a window manager's close button does; the virtual display has no manager.
  add_executable(close_window ${PROJECT_SOURCE_DIR}/tests/tools/close_window.cpp)
  target_link_libraries(close_window PRIVATE X11::X11)
  motorcade_warnings(close_window)
  # A screen larger than the window, so that fullscreen shows in the window's size.
  add_test(NAME desktop.window
    COMMAND ${MOTORCADE_XVFB_RUN} -a -s "-screen 0 1600x900x24"
            ${CMAKE_CURRENT_LIST_DIR}/window_test.sh $<TARGET_FILE:motorcade> $<TARGET_FILE:close_window>)
  # Mesa's drivers keep allocations until the process ends; they are not the game's leaks.
  set_tests_properties(desktop.window PROPERTIES TIMEOUT 120 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()
