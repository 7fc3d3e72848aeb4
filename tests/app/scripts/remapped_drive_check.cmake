# A key the player puts "Drive" on through the settings' Controls page drives the car in a later
# run, and the old key no longer does: the first run binds I, the next two board level 1's car
# and hold I, then W, for the same six seconds.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})

function(run out)
  execute_process(COMMAND ${MOTORCADE} --headless --data-dir ${DATA} --ads off ${ARGN}
                  OUTPUT_VARIABLE log ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the run ended with ${rc}:\n${log}\n${err}")
  endif()
  set(${out} "${log}" PARENT_SCOPE)
endfunction()

# How far the hero ends from where level 1 seats him, read from the run's summary line.
function(drive key out)
  run(log --scene GamePlay --level 1 --seconds 16 --summary --press OkObjectiveButton@0.5
      --axis Horizontal=-1@1+0.85 --axis Vertical=1@1.85+0.75 --hold F@3+0.3 --hold ${key}@9+6)
  string(REGEX MATCH "\\{[^\n]*\"scene\"[^\n]*\\}" summary "${log}")
  string(JSON vehicle GET "${summary}" "hero" "on")
  string(JSON x GET "${summary}" "hero" "x")
  string(JSON z GET "${summary}" "hero" "z")
  set(${out} "${vehicle} ${x} ${z}" PARENT_SCOPE)
endfunction()

run(binding --scene MainMenu --press SettingsButton@0.3 --press ControlsTab@0.5 --press BinddriveButton@0.7
    --hold I@0.9+0.1 --press SettingsOkButton@1.2 --seconds 2)
drive(I with_i)
drive(W with_w)
message(STATUS "holding I: ${with_i}; holding W: ${with_w}")
separate_arguments(i UNIX_COMMAND "${with_i}")
separate_arguments(w UNIX_COMMAND "${with_w}")
list(GET i 0 vehicle_i)
list(GET w 0 vehicle_w)
if(NOT vehicle_i STREQUAL "car" OR NOT vehicle_w STREQUAL "car")
  message(FATAL_ERROR "the hero did not sit in his car: ${with_i} / ${with_w}")
endif()
list(GET i 1 xi)
list(GET i 2 zi)
list(GET w 1 xw)
list(GET w 2 zw)
# CMake has no floating point: python3 measures the distance between the two cars, in metres.
execute_process(COMMAND python3 -c
  "import math,sys; i=math.hypot(${xi}-(${xw}),${zi}-(${zw})); sys.exit(0 if i > 30 else 1)"
  RESULT_VARIABLE apart)
if(NOT apart EQUAL 0)
  message(FATAL_ERROR "holding I did not drive the car away from where W leaves it: ${with_i} / ${with_w}")
endif()
