# Shared build rules for our own targets.

# Warnings as errors on our code only; third-party headers come in as system includes.
function(zandor_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror ${ZANDOR_WARNING_EXCEPTIONS})
  # GCC 12 at -O3 reports a bogus overlapping memcpy inside libstdc++'s string append for
  # `"literal" + std::string` (a known false positive of that release, fixed in GCC 13).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# A library made of every source under its folder; include paths start at the repository root.
# Sources that need one platform's facilities are named, relative to `dir`, after DESKTOP (SDL
# windows, libcurl, sockets) or BROWSER (the page's canvas, storage and fetch); each list is built
# for its own platform only.
function(zandor_library target dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "DESKTOP;BROWSER")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(backend ${arg_DESKTOP} ${arg_BROWSER})
    if(NOT EXISTS ${dir}/${backend})
      message(FATAL_ERROR "zandor_library(${target}): backend ${backend} is not in ${dir}")
    endif()
    list(REMOVE_ITEM sources ${dir}/${backend})
  endforeach()
  if(EMSCRIPTEN)
    set(backends ${arg_BROWSER})
  else()
    set(backends ${arg_DESKTOP})
  endif()
  list(TRANSFORM backends PREPEND ${dir}/)
  add_library(${target} STATIC ${sources} ${backends})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  zandor_warnings(${target})
  if(ZANDOR_ASSERTS)
    target_compile_options(${target} PUBLIC -UNDEBUG)
  endif()
endfunction()

# The product's version as a header ("zandor/Version.h"), for everything that runs as the game.
configure_file(${CMAKE_CURRENT_LIST_DIR}/Version.h.in ${CMAKE_BINARY_DIR}/generated/zandor/Version.h @ONLY)
add_library(zandor_version INTERFACE)
target_include_directories(zandor_version INTERFACE ${CMAKE_BINARY_DIR}/generated)

# Compiles every file under `dir` into `target` as text resources, keyed by the path
# relative to `dir` without its extension ("ZandorSDK/Settings" for ZandorSDK/Settings.json).
function(zandor_embed_resources target dir)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${dir} ${dir}/*)
  list(REMOVE_ITEM files CMakeLists.txt)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_embedded.cpp)
  # The list itself is an input, so a removed or renamed file re-embeds too.
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_inputs.txt)
  string(JOIN "\n" listed ${files})
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${listed}")
  set(inputs ${list_file})
  foreach(f ${files})
    list(APPEND inputs ${dir}/${f})
  endforeach()
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DDIR=${dir} -DOUT=${out} -P ${CMAKE_SOURCE_DIR}/cmake/EmbedResources.cmake
    DEPENDS ${inputs} ${CMAKE_SOURCE_DIR}/cmake/EmbedResources.cmake
    COMMENT "Embedding resources from ${dir}")
  add_library(${target} OBJECT ${out})
  target_link_libraries(${target} PUBLIC engine)
endfunction()
