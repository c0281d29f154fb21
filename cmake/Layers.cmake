# The build fails when a lower layer includes a higher one (the rules: cmake/CheckLayers.cmake;
# the arrows still allowed back up inside game/: cmake/layers-allowed.txt). The check runs again
# whenever a source file, the rules or the list change.
set(layer_globs)
foreach(folder engine platform sdk game autoplay app web bench tests fuzz examples)
  foreach(pattern *.h *.hpp *.cpp *.cc *.inl *.ipp)
    list(APPEND layer_globs ${CMAKE_SOURCE_DIR}/${folder}/${pattern})
  endforeach()
endforeach()
file(GLOB_RECURSE layer_sources CONFIGURE_DEPENDS ${layer_globs})
list(FILTER layer_sources EXCLUDE REGEX "/node_modules/")
set(layer_stamp ${CMAKE_BINARY_DIR}/layers.checked)
add_custom_command(
  OUTPUT ${layer_stamp}
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${layer_stamp}
  DEPENDS ${layer_sources} ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake ${CMAKE_SOURCE_DIR}/cmake/layers-allowed.txt
  COMMENT "Checking the layering of the includes"
  VERBATIM)
add_custom_target(layering ALL DEPENDS ${layer_stamp})
