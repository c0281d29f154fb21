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
# this build (cmake/Project.cmake; fetch() stands in for libcurl), so the names the layers link
# stand for nothing here.
add_library(zandor_web_nothing INTERFACE)
foreach(name SDL2::SDL2 SDL2_ttf::SDL2_ttf SDL2_image::SDL2_image Threads::Threads CURL::libcurl OpenSSL::SSL
             OpenSSL::Crypto)
  add_library(${name} ALIAS zandor_web_nothing)
endforeach()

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
# JSON parse errors and a few decoders report through exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

foreach(layer engine platform sdk game autoplay content)
  add_subdirectory(${layer})
endforeach()
add_subdirectory(web)
