# Runs the layering check on small trees written here and compares what it reports.
#   cmake -DCHECK=<cmake/CheckLayers.cmake> -DWORK=<scratch folder> -P CheckLayersTest.cmake
cmake_minimum_required(VERSION 3.25)

set(failures 0)
macro(fail text)
  message(NOTICE "FAIL: ${text}")
  math(EXPR failures "${failures} + 1")
endmacro()

# Writes `root/path` with a comment line, a blank line and then `#include "header"` (line 3).
function(write_case root path header)
  file(WRITE "${root}/${path}" "// ${path}\n\n#include \"${header}\"\n#include <vector>\n")
endfunction()

function(run_check root allowed out_rc out_text)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -DALLOWED=${allowed} -P ${CHECK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE o ERROR_VARIABLE e)
  set(${out_rc} ${rc} PARENT_SCOPE)
  set(${out_text} "${o}${e}" PARENT_SCOPE)
endfunction()

# Includes every rule lets through: its own layer, a lower one, a listed arrow, the assembly from
# the tests, an unknown root (a generated header), a path beside the file.
set(good
  "engine/core/A.h|engine/core/B.h"
  "game/balls/Ball.cpp|game/core/GameManager.h"
  "game/balls/Listed.cpp|game/board/Listed.h"
  "game/assembly/Scenes.cpp|game/offers/AdManager.h"
  "tests/game/SceneTest.cpp|game/assembly/Scenes.h"
  "app/main.cpp|autoplay/Bot.h"
  "bench/field.cpp|tests/support/World.h"
  "game/board/Version.cpp|Version.h"
  "sdk/core/Facade.cpp|Facade.h")
# Each breaking include and the rule its report must name.
set(bad
  "engine/core/Up.cpp|game/core/GameManager.h|engine/ may not include game/"
  "sdk/core/Climb.cpp|../../game/core/X.h|sdk/ may not include game/"
  "game/core/Base.cpp|game/board/Listed.h|game/core includes no other game folder"
  "game/balls/Unlisted.cpp|game/board/Other.h|game/balls is below game/board .* does not allow this arrow"
  "game/look/Look.cpp|game/assembly/Scenes.h|only game/assembly itself and"
  "fuzz/Fuzz.cpp|game/assembly/Scenes.h|only game/assembly itself and"
  "game/newroom/New.cpp|game/core/X.h|game/newroom has no place in the order")

set(allowed "${WORK}/allowed.txt")
file(WRITE "${allowed}" "# fixture\nballs -> game/board/Listed.h : the fixture's one listed arrow\n")

# A tree of good includes only passes quietly.
set(root "${WORK}/good")
file(REMOVE_RECURSE "${root}")
foreach(c IN LISTS good)
  string(REPLACE "|" ";" c "${c}")
  list(GET c 0 path)
  list(GET c 1 header)
  write_case("${root}" "${path}" "${header}")
endforeach()
run_check("${root}" "${allowed}" rc text)
if(NOT rc EQUAL 0)
  fail("the good tree was refused:\n${text}")
endif()
if(text MATCHES "no longer used")
  fail("the listed arrow is used but reported unused:\n${text}")
endif()

# The good tree plus every breaking include: each one reported with its file, line 3 and rule,
# nothing else reported, and the build stopped.
set(root "${WORK}/bad")
file(REMOVE_RECURSE "${root}")
foreach(c IN LISTS good bad)
  string(REPLACE "|" ";" c "${c}")
  list(GET c 0 path)
  list(GET c 1 header)
  write_case("${root}" "${path}" "${header}")
endforeach()
run_check("${root}" "${allowed}" rc text)
if(rc EQUAL 0)
  fail("the bad tree passed")
endif()
list(LENGTH bad expected)
string(REGEX MATCHALL "[^\n]+: includes \"[^\n]+" reports "${text}")
list(LENGTH reports count)
if(NOT count EQUAL expected)
  fail("${count} reports for ${expected} breaking includes:\n${text}")
endif()
foreach(c IN LISTS bad)
  string(REPLACE "|" ";" c "${c}")
  list(GET c 0 path)
  list(GET c 1 header)
  list(GET c 2 rule)
  string(REPLACE "." "\\." header_re "${header}")
  if(NOT text MATCHES "${path}:3: includes \"${header_re}\": ${rule}")
    fail("no report '${path}:3: includes \"${header}\": ${rule}' in:\n${text}")
  endif()
endforeach()

# A list entry without its reason is refused, and so is one that would let core climb.
foreach(entry "balls -> game/board/Listed.h" "core -> game/board/Listed.h : a reason")
  file(WRITE "${WORK}/broken.txt" "${entry}\n")
  run_check("${WORK}/good" "${WORK}/broken.txt" rc text)
  if(rc EQUAL 0)
    fail("the allowed list '${entry}' was accepted")
  endif()
endforeach()

# An entry nothing uses any more is reported, without failing.
file(WRITE "${WORK}/stale.txt" "balls -> game/board/Listed.h : used\nboard -> game/offers/Gone.h : nothing uses it\n")
run_check("${WORK}/good" "${WORK}/stale.txt" rc text)
if(NOT rc EQUAL 0 OR NOT text MATCHES "'board -> game/offers/Gone.h' is no longer used")
  fail("the unused entry was not reported as such (exit ${rc}):\n${text}")
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} layering case(s) failed")
endif()
message(STATUS "every layering case passed")
