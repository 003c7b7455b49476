# Shows that each include fence holds: for every case it lays out a small tree, writes one include
# into it and runs IncludeFences.cmake on that tree exactly as the build does, expecting it to stop
# with the line that names the rule (or, for the cases the map allows, to pass).
#
#   cmake -DWORK=<scratch folder> -P IncludeFenceProbes.cmake

cmake_minimum_required(VERSION 3.25)
set(checker ${CMAKE_CURRENT_LIST_DIR}/IncludeFences.cmake)

# The headers every case can reach for.
set(headers
  src/core/Types.h src/engine/Engine.h src/engine/headless/HeadlessBackend.h src/engine/sdl/SdlBackend.h
  src/platform/Store.h src/art/Art.h src/screens/Screens.h src/app/Program.h
  src/economy/Shop.h src/frontend/Config.h src/modes/Penalty.h src/units/Disc.h src/match/Match.h
  src/teams/Teams.h src/ads/Ads.h src/presentation/Sound.h src/state/RunState.h
  tests/support/Harness.h tests/match/MatchFixture.h tests/units/UnitsFixture.h)

# file | line written into it | what the checker must say ("" when the map allows it)
set(cases
  "src/presentation/Probe.cpp|#include \"frontend/Config.h\"|src/frontend/ is a floor above src/presentation/: arrows point down only"
  "src/presentation/Probe.cpp|#include \"../frontend/Config.h\"|src/frontend/ is a floor above src/presentation/: arrows point down only"
  "src/units/Probe.h|#include <match/../economy/Shop.h>|src/economy/ is a floor above src/units/: arrows point down only"
  "src/match/Probe.cpp|#include \"../screens/Screens.h\"|only the program (src/app/) includes src/screens/"
  "src/screens/Probe.cpp|#include \"../app/Program.h\"|src/app/ is the top floor: nothing includes it"
  "src/match/Probe.cpp|#include \"../platform/Store.h\"|only the program (src/app/) includes src/platform/"
  "src/art/Probe.cpp|#include \"../match/Match.h\"|src/art/ and the game's components sit side by side"
  "src/engine/Probe.cpp|#include \"../ads/Ads.h\"|src/engine/ sits below the game: arrows point down only"
  "src/frontend/Probe.cpp|#include \"modes/Penalty.h\"|src/frontend/ and src/modes/ share a floor"
  "src/teams/Probe.cpp|#include \"../ads/Ads.h\"|src/teams/ and src/ads/ share a floor"
  # The sides' brains reach the match controller and the discs through interfaces of their own floor.
  "src/teams/Probe.cpp|#include \"../match/Match.h\"|src/match/ is a floor above src/teams/: arrows point down only"
  "src/teams/Probe.cpp|#include \"units/Disc.h\"|src/units/ is a floor above src/teams/: arrows point down only"
  "src/match/Probe.cpp|#include \"../modes/Penalty.h\"|src/modes/ is a floor above src/match/: arrows point down only"
  "src/match/Probe.cpp|#include \"engine/headless/HeadlessBackend.h\"|game code may not include the engine's internals (src/engine/headless/)"
  "src/screens/Probe.cpp|#include \"../engine/sdl/SdlBackend.h\"|game code may not include the engine's internals (src/engine/sdl/)"
  "src/match/Probe.cpp|#include \"../../tests/support/Harness.h\"|the game never includes its tests"
  "tests/presentation/ProbeTest.cpp|#include \"frontend/Config.h\"|tests/presentation/ is fenced like src/presentation/: src/frontend/ is a floor above"
  "tests/teams/ProbeTest.cpp|#include \"match/MatchFixture.h\"|tests/teams/ is fenced like src/teams/: src/match/ is a floor above src/teams/"
  "tests/match/ProbeTest.cpp|#include \"../../src/screens/Screens.h\"|tests/match/ is fenced like src/match/: only the program (src/app/) includes src/screens/"
  "tests/units/ProbeTest.cpp|#include \"engine/sdl/SdlBackend.h\"|tests/units/ is fenced like src/units/: game code may not include the engine's internals"
  "tests/support/Probe.h|#include \"match/MatchFixture.h\"|tests/support/ may include src/ and tests/support/ only"
  "src/match/Probe.cpp|#include \"../state/RunState.h\"|src/state/ is not on the code map: give it a floor"
  "tests/state/ProbeTest.cpp|#include \"core/Types.h\"|src/state/ is not on the code map: give it a floor"
  # What the map allows stays open, so the cases above fail for their rule and not for any include.
  "src/match/Probe.cpp|#include \"../teams/Teams.h\"|"
  "src/economy/Probe.cpp|#include \"presentation/Sound.h\"|"
  "src/screens/Probe.cpp|#include \"../art/Art.h\"|"
  "src/app/Probe.cpp|#include \"engine/headless/HeadlessBackend.h\"|"
  "tests/units/ProbeTest.cpp|#include \"match/MatchFixture.h\"|"
  "tests/match/ProbeTest.cpp|#include \"support/Harness.h\"|"
  "tests/support/Probe.h|#include \"screens/Screens.h\"|")

set(failures "")
set(index 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 file)
  list(GET fields 1 line)
  list(LENGTH fields count)
  set(expected "")
  if(count GREATER 2)
    list(GET fields 2 expected)
  endif()
  set(tree ${WORK}/case-${index})
  math(EXPR index "${index} + 1")
  file(REMOVE_RECURSE ${tree})
  foreach(header IN LISTS headers)
    file(WRITE ${tree}/${header} "")
  endforeach()
  file(WRITE ${tree}/${file} "${line}\n")
  # The real tree's exceptions name files this one does not hold.
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -DKD_FENCE_IGNORE_STALE=ON -P ${checker}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expected STREQUAL "")
    if(NOT status EQUAL 0)
      list(APPEND failures "${file}: ${line}: the map allows it, but the check said:\n${out}")
    endif()
  else()
    string(FIND "${out}" "${expected}" at)
    if(status EQUAL 0 OR at EQUAL -1)
      list(APPEND failures "${file}: ${line}: expected the build to stop with \"${expected}\", got:\n${out}")
    endif()
  endif()
endforeach()

# An exception the tree no longer needs stops the build too, so the list can only shrink.
set(tree ${WORK}/stale)
file(REMOVE_RECURSE ${tree})
file(WRITE ${tree}/src/core/Types.h "")
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -P ${checker}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(FIND "${out}" "is no longer needed: take it out" at)
if(status EQUAL 0 OR at EQUAL -1)
  list(APPEND failures "a stale exception: expected the build to stop and say so, got:\n${out}")
endif()

if(failures)
  list(JOIN failures "\n" report)
  message(FATAL_ERROR "include fence probes:\n${report}")
endif()
list(LENGTH cases count)
message(STATUS "include fence probes: ${count} cases and the stale exception behave as the map says")
