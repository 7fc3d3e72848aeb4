# The menus as the program runs them: a purchase lasts from one run to the next, the road from the
# splash to level 1 by presses, and a key put on "Drive" in the settings drives in a later run.
if(TARGET motorcade AND NOT EMSCRIPTEN)
  motorcade_app_check(menu_purchase_lasts menu_purchase_check 120)
  motorcade_app_check(menu_road menu_road_check 120)
  motorcade_app_check(remapped_drive remapped_drive_check 180)
endif()
