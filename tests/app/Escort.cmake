# Level 1 played to its end through the input layer, as a player would: walk to the car, F, drive
# into the pickup zone, wait for the president, follow the motorcade round two corners, get out
# and walk into the finish zone.
if(TARGET motorcade AND NOT EMSCRIPTEN)
  motorcade_app_check(level1_escort level1_escort_check 240)
endif()
