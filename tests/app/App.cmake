# The command line is tested on its own, without the program around it.
target_sources(motorcade_tests PRIVATE ${PROJECT_SOURCE_DIR}/src/app/CommandLine.cpp)
# The services as the program builds them from its options.
target_sources(motorcade_tests PRIVATE ${PROJECT_SOURCE_DIR}/src/app/AppServices.cpp)
# The desktop window's frame pacing and its start's timings.
target_sources(motorcade_tests PRIVATE ${PROJECT_SOURCE_DIR}/src/app/FramePacer.cpp)
target_sources(motorcade_tests PRIVATE ${PROJECT_SOURCE_DIR}/src/app/StartTimings.cpp)
# The run summary, read back by the scripted-run tests.
target_sources(motorcade_tests PRIVATE ${PROJECT_SOURCE_DIR}/src/app/RunSummary.cpp)
# Where the session keeps its preferences (the session itself comes with the monkey's sources).
target_sources(motorcade_tests PRIVATE ${PROJECT_SOURCE_DIR}/src/app/PreferencesSetup.cpp)
