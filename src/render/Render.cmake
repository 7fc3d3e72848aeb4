# The renderer: OpenGL ES 3 on the desktop, WebGL2 on the web, one code path.
motorcade_sources(RENDER_SOURCES render)
add_library(motorcade_render STATIC ${RENDER_SOURCES})
target_include_directories(motorcade_render PUBLIC ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_BINARY_DIR}/generated)
target_link_libraries(motorcade_render PUBLIC motorcade_kits)
motorcade_warnings(motorcade_render)

# The UI font is baked into a distance-field atlas at build time by a host tool, so that neither
# target ships the TrueType file.
set(MOTORCADE_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf CACHE FILEPATH "Font of the interface")
find_program(MOTORCADE_HOST_CXX NAMES c++ g++ clang++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(FONT_BAKER ${CMAKE_CURRENT_BINARY_DIR}/bake_font)
set(FONT_HEADER ${CMAKE_CURRENT_BINARY_DIR}/generated/render/FontAtlasData.h)
add_custom_command(OUTPUT ${FONT_BAKER}
  COMMAND ${MOTORCADE_HOST_CXX} -O1 -std=c++17 -I${PROJECT_SOURCE_DIR}/src -o ${FONT_BAKER} ${PROJECT_SOURCE_DIR}/tools/bake_font.cpp
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/bake_font.cpp ${PROJECT_SOURCE_DIR}/src/render/FontGlyph.h VERBATIM)
add_custom_command(OUTPUT ${FONT_HEADER}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated/render
  COMMAND ${FONT_BAKER} ${MOTORCADE_FONT} ${FONT_HEADER}
  DEPENDS ${FONT_BAKER} ${MOTORCADE_FONT} VERBATIM)
add_custom_target(motorcade_font_atlas DEPENDS ${FONT_HEADER})
add_dependencies(motorcade_render motorcade_font_atlas)

if(EMSCRIPTEN)
  target_link_options(motorcade_render PUBLIC -sUSE_GLFW=3 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(MOTORCADE_GL REQUIRED IMPORTED_TARGET glesv2 egl)
  target_link_libraries(motorcade_render PUBLIC PkgConfig::MOTORCADE_GL)
endif()
