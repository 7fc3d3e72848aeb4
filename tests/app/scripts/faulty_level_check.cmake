# Level 3 from a file whose motorcade starts on no street: the message, then the menu.
file(REMOVE_RECURSE ${DATA})
execute_process(COMMAND ${MOTORCADE} --headless --data-dir ${DATA} --ads off --scene GamePlay --level 3
                        --level-file ${FIXTURE} --seconds 14 --summary
                OUTPUT_VARIABLE log ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the run ended with ${rc}:\n${log}\n${err}")
endif()
set(all "${log}${err}")
foreach(line
    "Level file: level03-unknown-street.json: /escort/route/0: a corner on a street's centre line; no street runs through (-100, 148)"
    "Level 3 cannot be played: its file is faulty; back to the menu")
  string(FIND "${all}" "${line}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the run did not log \"${line}\":\n${all}")
  endif()
endforeach()
string(REGEX MATCH "{[^\n]*\"scene\":\"MainMenu\"[^\n]*}" summary "${log}")
if(summary STREQUAL "")
  message(FATAL_ERROR "the run did not end in the menu:\n${log}")
endif()
