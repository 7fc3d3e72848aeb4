# Runs the game headless twice, with the SDK key from the settings file and then a wrong one
# from the environment, and fails if either key shows up in the output or in the data folder.
string(REPEAT "k" 80 tail)
set(file_key "FileK-${tail}")   # 86 characters: a valid key
set(env_key "EnvKey-${tail}")   # 87: a wrong one, reported without its value

function(run_game out_var)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${ARGN}
            ${MOTORCADE} --headless --seconds 8 --data-dir ${WORK}
            --ads init_delay=0.1,fill_rate=1,load_latency_min=0.1,load_latency_max=0.2
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the game exited with ${rc}:\n${out}\n${err}")
  endif()
  set(${out_var} "${out}${err}" PARENT_SCOPE)
endfunction()

function(expect_absent text what)
  foreach(key IN ITEMS "${file_key}" "${env_key}")
    string(FIND "${text}" "${key}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "the SDK key appears in ${what}")
    endif()
  endforeach()
endfunction()

function(expect_present text needle what)
  string(FIND "${text}" "${needle}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected \"${needle}\" in ${what}:\n${text}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/services.cfg
  "sdk_key = ${file_key}\n"
  "interstitial_ad_unit_id = 00000000000000a1\n"
  "rewarded_ad_unit_id = 00000000000000a2\n"
  "banner_ad_unit_id = 00000000000000a3\n")

run_game(first)
expect_absent("${first}" "the output of a run with the key in services.cfg")
expect_present("${first}" "SDK Initialzed" "the output")

run_game(second MOTORCADE_SDK_KEY=${env_key})
expect_absent("${second}" "the output of a run with a wrong key in the environment")
expect_present("${second}" "sdk_key (from MOTORCADE_SDK_KEY) must be 86 characters" "the output")

file(GLOB_RECURSE written ${WORK}/*)
list(REMOVE_ITEM written ${WORK}/services.cfg)
foreach(f IN LISTS written)
  file(READ ${f} content)
  expect_absent("${content}" "${f}")
endforeach()
file(READ ${WORK}/analytics.jsonl analytics)
expect_present("${analytics}" "\"ad_impression\"" "analytics.jsonl")
