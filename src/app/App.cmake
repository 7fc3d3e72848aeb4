# The one program: desktop window, web page and headless runner.
file(GLOB APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
if(EMSCRIPTEN)
  add_executable(motorcade ${APP_SOURCES})
  target_link_libraries(motorcade PRIVATE motorcade_content)
else()
  # Natively the program's own files are its entry point, the window and the headless and
  # screenshot runs; the rest (the session, its hash, the bot, the command line, the services)
  # is a library that the tests and the monkey link too, so that it is compiled once.
  set(APP_PROGRAM_SOURCES)
  foreach(name main DesktopApp WebApp HeadlessRunner ScreenshotRunner)
    list(APPEND APP_PROGRAM_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp)
  endforeach()
  set(APP_LIBRARY_SOURCES ${APP_SOURCES})
  list(REMOVE_ITEM APP_LIBRARY_SOURCES ${APP_PROGRAM_SOURCES})
  add_library(motorcade_app STATIC ${APP_LIBRARY_SOURCES})
  target_link_libraries(motorcade_app PUBLIC motorcade_content)
  motorcade_warnings(motorcade_app)
  add_executable(motorcade ${APP_PROGRAM_SOURCES})
  target_link_libraries(motorcade PRIVATE motorcade_app)
endif()
if(TARGET motorcade_render)
  target_link_libraries(motorcade PRIVATE motorcade_render)
endif()
if(NOT EMSCRIPTEN)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(MOTORCADE_GLFW REQUIRED IMPORTED_TARGET glfw3)
  target_link_libraries(motorcade PRIVATE PkgConfig::MOTORCADE_GLFW)
endif()
motorcade_warnings(motorcade)
set_target_properties(motorcade PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

if(EMSCRIPTEN)
  set_target_properties(motorcade PROPERTIES SUFFIX ".js")
  target_link_options(motorcade PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -sEXPORTED_RUNTIME_METHODS=[ccall,HEAPF32]
    -sEXPORTED_FUNCTIONS=[_main,_motorcade_pageHidden,_motorcade_pageShown,_motorcade_elementBox,_motorcade_elementText,_motorcade_summary,_motorcade_step]
    -sENVIRONMENT=web)
  # The page and its assets go next to motorcade.js/.wasm in build/web/ (build/web-profiling/
  # for the build that keeps function names for the browser's profiler).
  set(MOTORCADE_WEB_DIR web CACHE STRING "Folder under build/ that receives the page")
  option(MOTORCADE_WEB_PROFILING "Keep function names in the wasm for the browser's profiler" OFF)
  if(MOTORCADE_WEB_PROFILING)
    target_link_options(motorcade PRIVATE --profiling-funcs)
  endif()
  set(WEB_OUT ${PROJECT_SOURCE_DIR}/build/${MOTORCADE_WEB_DIR})
  set_target_properties(motorcade PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${WEB_OUT})
  # The page beside them, and brotli and gzip copies of what the page downloads, for the server
  # to send as they are; made again when the program or the page changes.
  find_program(MOTORCADE_NODE node NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(WEB_STAMP ${CMAKE_CURRENT_BINARY_DIR}/web-files.stamp)
  add_custom_command(OUTPUT ${WEB_STAMP}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/web/index.html ${WEB_OUT}/index.html
    COMMAND ${MOTORCADE_NODE} ${PROJECT_SOURCE_DIR}/tools/compress_web.mjs ${WEB_OUT}
    COMMAND ${CMAKE_COMMAND} -E touch ${WEB_STAMP}
    DEPENDS motorcade ${PROJECT_SOURCE_DIR}/web/index.html ${PROJECT_SOURCE_DIR}/tools/compress_web.mjs
    VERBATIM)
  add_custom_target(motorcade_web_files ALL DEPENDS ${WEB_STAMP})
endif()
