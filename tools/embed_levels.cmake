# cmake -DOUT=header -DFILES="a.json;b.json" -P embed_levels.cmake
# Writes a header with each file's name and text, so that every build (the web's too) carries
# the level files inside the program.
set(body "// Made by tools/embed_levels.cmake from assets/levels; do not edit.\n#pragma once\n\n")
string(APPEND body "namespace content::embedded {\n\nstruct LevelFileText {\n  const char* name;\n  const char* text;\n};\n\n")
string(APPEND body "inline constexpr LevelFileText kLevelFiles[] = {\n")
foreach(f IN LISTS FILES)
  file(READ ${f} text)
  get_filename_component(name ${f} NAME)
  string(APPEND body "    {\"${name}\", R\"motorcade_level(${text})motorcade_level\"},\n")
endforeach()
string(APPEND body "};\n\n}  // namespace content::embedded\n")
file(WRITE ${OUT}.new "${body}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
