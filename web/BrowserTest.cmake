# The browser test of the WebAssembly build, run by the desktop build's CTest. It builds the
# browser version itself (build/web) and is skipped when the toolchain or Chromium is missing.
add_test(NAME web.browser COMMAND ${CMAKE_SOURCE_DIR}/web/run-browser-test ${CMAKE_BINARY_DIR}/web-shots)
set_tests_properties(web.browser PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 1800)
