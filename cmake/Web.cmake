# The browser build: the engine, platform stand-ins, SDK and game compiled to WebAssembly with
# Debian's Emscripten, plus the page in web/. Included by the top CMakeLists for the `web` preset.
#
# Header-only libraries come from the machine's Debian packages through a folder of links, so
# that no other host header can shadow the toolchain's own C library. Box2D is compiled from
# Debian's source package (web/fetch-box2d puts it under build/web-deps/).

set(ZANDOR_TESTS OFF)
set(ZANDOR_BENCH OFF)
# The toolchain's own scripts need Debian's node modules; the compiler cache stays out of it.
set(CMAKE_CXX_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
# Nothing of the browser build is installed as a package.
set(CMAKE_SKIP_INSTALL_RULES ON)

set(web_include ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${web_include})
foreach(dir glm fmt nlohmann)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/bootstrap")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${web_include}/${dir} SYMBOLIC)
endforeach()

add_library(zandor_web_glm INTERFACE)
target_include_directories(zandor_web_glm SYSTEM INTERFACE ${web_include})
target_compile_definitions(zandor_web_glm INTERFACE GLM_FORCE_SILENT_WARNINGS)
add_library(glm::glm ALIAS zandor_web_glm)
add_library(zandor_web_fmt INTERFACE)
target_include_directories(zandor_web_fmt SYSTEM INTERFACE ${web_include})
target_compile_definitions(zandor_web_fmt INTERFACE FMT_HEADER_ONLY)
add_library(fmt::fmt ALIAS zandor_web_fmt)
add_library(zandor_web_json INTERFACE)
target_include_directories(zandor_web_json SYSTEM INTERFACE ${web_include})
add_library(nlohmann_json::nlohmann_json ALIAS zandor_web_json)
# The browser has no SDL, threads, libcurl or sockets: the sources that need them are left out of
# this build (the DESKTOP lists in engine/ and platform/; fetch() stands in for libcurl), so the
# names the layers link stand for nothing here.
add_library(zandor_web_nothing INTERFACE)
foreach(name SDL2::SDL2 SDL2_ttf::SDL2_ttf SDL2_image::SDL2_image Threads::Threads CURL::libcurl OpenSSL::SSL
             OpenSSL::Crypto)
  add_library(${name} ALIAS zandor_web_nothing)
endforeach()

# What serves speed, for our code and Box2D alike (so both are set before Box2D's folder): the
# optimiser at the link too (the toolchain's own post-link optimiser and no runtime assertion
# checks only come with it), link-time optimisation across the whole module, and WebAssembly's
# 128-bit SIMD, which every current browser runs.
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  add_compile_options(-flto -msimd128)
  add_link_options(-O3 -flto -msimd128 -sASSERTIONS=0)
endif()
set(ZANDOR_BOX2D_SOURCE "" CACHE PATH "Box2D source folder (empty: fetch Debian's)")
if(NOT ZANDOR_BOX2D_SOURCE)
  execute_process(COMMAND ${CMAKE_SOURCE_DIR}/web/fetch-box2d
                  OUTPUT_VARIABLE fetched OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE fetch_rc)
  if(NOT fetch_rc EQUAL 0 OR NOT EXISTS ${fetched}/CMakeLists.txt)
    message(FATAL_ERROR "Box2D's source could not be fetched (web/fetch-box2d)")
  endif()
  set(ZANDOR_BOX2D_SOURCE ${fetched} CACHE PATH "Box2D source folder (empty: fetch Debian's)" FORCE)
endif()
set(BOX2D_BUILD_UNIT_TESTS OFF CACHE BOOL "" FORCE)
set(BOX2D_BUILD_TESTBED OFF CACHE BOOL "" FORCE)
add_subdirectory(${ZANDOR_BOX2D_SOURCE} ${CMAKE_BINARY_DIR}/box2d EXCLUDE_FROM_ALL)
add_library(box2d::box2d ALIAS box2d)

# The toolchain's libc++ has its coroutines under std::experimental (engine/core/Coroutine.h
# picks them); its clang warns on what g++ accepts quietly.
set(ZANDOR_WARNING_EXCEPTIONS -Wno-deprecated-experimental-coroutine -Wno-unused-const-variable)
# Its clang 14 lowers a coroutine's symmetric transfer to a WebAssembly tail call; every current
# browser runs those.
add_compile_options(-mtail-call)
add_link_options(-mtail-call)

foreach(layer engine platform sdk game autoplay content app/startup)
  add_subdirectory(${layer})
endforeach()
add_subdirectory(web)

# JSON parse errors and a few decoders report through exceptions, each caught in the file that
# reads the document. The toolchain's exceptions are JavaScript's: every call that may unwind
# through a frame with something to clean up goes through a JavaScript trampoline, which would
# cost the frame dearly everywhere. So only the files that catch are built with them (what
# they call from elsewhere still unwinds to their handlers); the rest, Box2D included, are not.
# The routine scheduler's handler only serves routine bodies built with exceptions, and it
# resumes every routine of every frame: it is left out.
set(without_exceptions ${CMAKE_SOURCE_DIR}/engine/core/RoutineScheduler.cpp)
add_link_options(-fexceptions)
foreach(target engine platform zandor_sdk game zandor_web_module)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  foreach(source ${sources})
    if(NOT IS_ABSOLUTE ${source})
      set(source ${dir}/${source})
    endif()
    file(STRINGS ${source} catches REGEX "catch \\(")
    if(catches AND NOT source IN_LIST without_exceptions)
      set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS -fexceptions)
    endif()
  endforeach()
endforeach()
target_link_options(zandor_web_module PRIVATE -fexceptions)
