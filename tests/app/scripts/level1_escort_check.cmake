# Level 1 from its objective to "Level COMPLETE", by keys, axes and one press. The times are
# seconds of game time from the start of the run.
file(REMOVE_RECURSE ${DATA})
execute_process(COMMAND ${MOTORCADE} --headless --data-dir ${DATA} --ads off --scene GamePlay --level 1
                        --seconds 84 --summary
                        # OK, round the back of the car to its door, F
                        --press OkObjectiveButton@1 --axis Horizontal=-1@1.5+0.85 --axis Vertical=1@2.35+0.75
                        --hold F@3.5+0.3
                        # up the street into the pickup zone, and stop there
                        --hold W@9.5+3.5 --hold S@15.6+0.6
                        # after the motorcade: right at the first crossing, right at the next
                        --hold W@28.5+4 --hold D@33.3+1.0 --hold W@37+1.5 --hold D@39.2+1.15 --hold W@43+1.0
                        # out of the car, onto the sidewalk and down it into the finish zone
                        --hold F@55+0.3 --axis Horizontal=-1@64+1.6 --axis Vertical=1@65.6+8.8
                OUTPUT_VARIABLE log ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the run ended with ${rc}:\n${log}\n${err}")
endif()
# The president seated at the pickup, and the door played there and again at the drop-off.
string(FIND "${log}" "hi i am called" seated)
string(REGEX MATCHALL " playing\n" doors "${log}")
list(LENGTH doors doorCount)
if(seated EQUAL -1 OR doorCount LESS 2)
  message(FATAL_ERROR "no pickup and drop-off in the run's log:\n${log}")
endif()
string(FIND "${log}" "level failed called" failed)
if(NOT failed EQUAL -1)
  message(FATAL_ERROR "the level failed on the way:\n${log}")
endif()
string(REGEX MATCH "{[^\n]*\"result\":\"complete\"[^\n]*}" summary "${log}")
if(summary STREQUAL "")
  message(FATAL_ERROR "the level was not completed:\n${log}")
endif()
foreach(part "\"cash\":500" "\"unlocklevel\":2" "\"level\":1" "\"on\":\"foot\"")
  string(FIND "${summary}" "${part}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the summary lacks ${part}: ${summary}")
  endif()
endforeach()
