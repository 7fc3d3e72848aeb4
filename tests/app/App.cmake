# The program's library: the session, the bot, the command line, the services, the frame pacing,
# the start's timings, the run summary and where the session keeps its preferences.
target_link_libraries(motorcade_tests PRIVATE motorcade_app)
