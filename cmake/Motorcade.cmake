# Shared settings for the project's own targets.

# Warnings as errors on our code only; third-party headers come in as SYSTEM.
function(motorcade_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  # GCC 12's optimiser takes "text" + a std::string for an overlapping copy (GCC bug 105329),
  # which would fail the release build over code that is sound.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

if(MOTORCADE_SANITIZE)
  # GCC's "undefined" leaves out float-to-integer overflow (an index made from a NaN position).
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
  # The sanitizers' data for every check holds addresses: a position-independent test program
  # carries millions of relocations and applies them in each of the ~800 processes the test run
  # starts (a third of a short test's time). Linked at a fixed address, they are resolved once.
  add_compile_options(-fno-pie)
  add_link_options(-no-pie)
  # lld links the test programs, a few hundred megabytes each with their debug data, in half the
  # time of the default linker.
  find_program(MOTORCADE_LLD ld.lld)
  if(MOTORCADE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

if(MOTORCADE_FUZZ)
  # Coverage for libFuzzer in every object; the fuzzer's own main is linked into the targets only.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow -g)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

if(EMSCRIPTEN)
  # Emscripten 3.1.6's libc++ keeps coroutines under <experimental/coroutine>.
  add_compile_options(-fcoroutines-ts -Wno-deprecated-experimental-coroutine)
endif()

# Collects the sources of a layer's folders, so that adding a file needs no edit here.
function(motorcade_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# A static library for one layer; skipped while the layer has no sources yet.
function(motorcade_layer target)
  cmake_parse_arguments(L "" "" "DIRS;LINKS" ${ARGN})
  motorcade_sources(srcs ${L_DIRS})
  if(NOT srcs)
    return()
  endif()
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${L_LINKS})
  motorcade_warnings(${target})
endfunction()

# The web toolchain searches only its own sysroot, and must not see the host's /usr/include
# as a whole; the header-only libraries from Debian are linked into a folder of their own.
function(motorcade_web_header_libraries)
  set(dir ${CMAKE_BINARY_DIR}/host-headers)
  file(MAKE_DIRECTORY ${dir})
  foreach(lib nlohmann glm stb)
    if(NOT EXISTS ${dir}/${lib})
      file(CREATE_LINK /usr/include/${lib} ${dir}/${lib} SYMBOLIC)
    endif()
  endforeach()
  foreach(target nlohmann_json::nlohmann_json glm::glm)
    add_library(${target} INTERFACE IMPORTED GLOBAL)
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${dir})
    set_target_properties(${target} PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${dir})
  endforeach()
endfunction()
