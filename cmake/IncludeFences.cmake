# Reads every include of src/ and tests/ the way the compiler finds it (beside the including file
# first, then under src/ and tests/), so `screens/X.h` and `../screens/X.h` are the same arrow, and
# stops with one line per include that runs against the code map of README.md.
#
#   cmake -DROOT=<tree> [-DSTAMP=<file>] -P IncludeFences.cmake
#
# ROOT holds src/ and tests/; STAMP is touched once every include keeps to the map.
cmake_minimum_required(VERSION 3.25)

# The game's components, top floor first. A folder may include the floors below its own; two folders
# on one floor know nothing of each other.
set(KD_FLOORS "economy" "frontend modes units" "match" "teams ads" "presentation")

# Includes that run up against the floors, each kept until the state it reaches for sits lower down.
# Every entry names one file and the header it includes; take an entry out as soon as its include goes,
# and the fence stops a new one from the same file as firmly as from any other.
set(KD_FENCE_EXCEPTIONS)

# Tests that reach past their folder's fence today, most of them to build the real screens and store
# around the code they test, or to borrow another folder's fixture. A fixture that moves to
# tests/support/ takes its entries with it.
list(APPEND KD_FENCE_EXCEPTIONS
  # The ad tests run the whole program and watch a video pay its coin pack.
  "tests/ads/AdsFixture.h > src/app/SimulatedAds.h"
  "tests/ads/AdsFixture.h > src/screens/Screens.h"
  "tests/ads/FullScreenAdTest.cpp > src/match/GlobalGameManager.h"
  "tests/ads/FullScreenAdTest.cpp > src/match/PauseManager.h"
  "tests/ads/ProgramAdsTest.cpp > src/app/Program.h"
  "tests/ads/ProgramAdsTest.cpp > src/platform/LocalDeviceServices.h"
  "tests/engine/RectanglePathTest.cpp > src/platform/LocalDeviceServices.h"
  "tests/engine/RectanglePathTest.cpp > src/platform/SqlitePreferences.h"
  "tests/engine/RectanglePathTest.cpp > src/screens/Screens.h"
  "tests/frontend/ConfigTest.cpp > src/art/GroundArt.h"
  "tests/frontend/ConfigTest.cpp > src/art/TeamFlags.h"
  "tests/frontend/ConfigTest.cpp > src/screens/Screens.h"
  "tests/frontend/MenuTest.cpp > src/economy/ShopCatalogue.h"
  "tests/frontend/MenuTest.cpp > src/screens/AlertResource.h"
  "tests/match/MatchEndCrashTest.cpp > src/platform/SqlitePreferences.h"
  # A paused match is heard through the headless mixer's listener volume.
  "tests/match/PauseTest.cpp > src/engine/audio/ClockedAudio.h"
  "tests/match/PauseTest.cpp > src/units/BallManager.h"
  "tests/modes/TournamentFixture.h > src/art/TeamFlags.h"
  "tests/presentation/SoundManagerTest.cpp > src/screens/Screens.h"
  "tests/presentation/SoundManagerTest.cpp > src/screens/SoundManagerResource.h"
)

# The engine's backends and its renderer and mixer: only the engine, the program that picks a backend,
# the engine's own tests and the test harness may reach them.
set(KD_ENGINE_INTERNALS headless audio render sdl)

if(NOT DEFINED ROOT)
  message(FATAL_ERROR "IncludeFences.cmake needs -DROOT=<folder holding src/ and tests/>")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

set(component_dirs "")
set(floor_index 0)
foreach(floor IN LISTS KD_FLOORS)
  string(REPLACE " " ";" floor_dirs "${floor}")
  foreach(dir IN LISTS floor_dirs)
    list(APPEND component_dirs ${dir})
    set(floor_of_${dir} ${floor_index})
  endforeach()
  math(EXPR floor_index "${floor_index} + 1")
endforeach()

# The fenced unit a path (relative to ROOT) belongs to: `match`, `engine`, `engine/sdl`, `tests/match`.
function(kd_unit_of path out)
  string(REGEX MATCH "^(src|tests)/([^/]+)(/([^/]+)/)?" found "${path}")
  set(unit "")
  if(found)
    if(CMAKE_MATCH_1 STREQUAL "tests")
      set(unit "tests/${CMAKE_MATCH_2}")
    elseif(CMAKE_MATCH_2 STREQUAL "engine" AND CMAKE_MATCH_4 IN_LIST KD_ENGINE_INTERNALS)
      set(unit "engine/${CMAKE_MATCH_4}")
    else()
      set(unit "${CMAKE_MATCH_2}")
    endif()
  endif()
  set(${out} "${unit}" PARENT_SCOPE)
endfunction()

# Why `from` (a unit of src/) may not include `to` (a unit of src/), or "" when it may.
function(kd_src_rule from to out)
  set(rule "")
  string(REGEX MATCH "^engine/" to_internal "${to}")
  string(REGEX MATCH "^engine" from_engine "${from}")
  # A folder the map does not know yet gets a floor before anything may include it or be included by it.
  set(known core engine platform art screens app ${component_dirs})
  string(REGEX REPLACE "^engine/.*" "engine" from_top "${from}")
  string(REGEX REPLACE "^engine/.*" "engine" to_top "${to}")
  if(NOT from_top IN_LIST known OR NOT to_top IN_LIST known)
    if(NOT from_top IN_LIST known)
      set(unknown ${from_top})
    else()
      set(unknown ${to_top})
    endif()
    set(rule "src/${unknown}/ is not on the code map: give it a floor in cmake/IncludeFences.cmake")
  elseif(from STREQUAL to OR to STREQUAL "core")
  elseif(to_internal)
    if(NOT from_engine AND NOT from STREQUAL "app")
      set(rule "game code may not include the engine's internals (src/${to}/), only its public headers")
    endif()
  elseif(to STREQUAL "engine")
    if(NOT from_engine AND NOT from MATCHES "^(art|screens|app)$" AND NOT from IN_LIST component_dirs)
      set(rule "src/${from}/ sits beside or below the engine: arrows point down only")
    endif()
  elseif(from_engine OR from STREQUAL "core")
    set(rule "src/${from}/ sits below the game: arrows point down only")
  elseif(to STREQUAL "platform" OR to STREQUAL "screens")
    if(NOT from STREQUAL "app")
      set(rule "only the program (src/app/) includes src/${to}/: arrows point down only")
    endif()
  elseif(to STREQUAL "app")
    set(rule "src/app/ is the top floor: nothing includes it")
  elseif(to STREQUAL "art")
    if(NOT from MATCHES "^(screens|app)$")
      set(rule "src/${from}/ and src/art/ sit side by side: only the screens and the program include art")
    endif()
  elseif(to IN_LIST component_dirs)
    if(from IN_LIST component_dirs)
      if(floor_of_${from} EQUAL floor_of_${to})
        set(rule "src/${from}/ and src/${to}/ share a floor: a folder never includes one beside it")
      elseif(floor_of_${from} GREATER floor_of_${to})
        set(rule "src/${to}/ is a floor above src/${from}/: arrows point down only")
      endif()
    elseif(NOT from MATCHES "^(screens|app)$")
      set(rule "src/${from}/ and the game's components sit side by side: arrows point down only")
    endif()
  endif()
  set(${out} "${rule}" PARENT_SCOPE)
endfunction()

# A folder of tests may include what the code it tests may, its own files, the harness in tests/support,
# and the tests of folders its code may include. The harness and the program's tests may reach all of src/.
function(kd_rule from to out)
  string(REGEX REPLACE "^tests/" "" from_src "${from}")
  string(REGEX REPLACE "^tests/" "" to_src "${to}")
  set(rule "")
  if(from STREQUAL to)
  elseif(from MATCHES "^tests/")
    if(to STREQUAL "tests/support")
    elseif(from MATCHES "^tests/(support|app)$")
      if(to MATCHES "^tests/")
        set(rule "${from}/ may include src/ and tests/support/ only")
      endif()
    else()
      if(from STREQUAL "tests/engine")
        set(from_src "engine/headless")
      endif()
      kd_src_rule("${from_src}" "${to_src}" src_rule)
      if(src_rule)
        set(rule "${from}/ is fenced like src/${from_src}/: ${src_rule}")
      endif()
    endif()
  elseif(to MATCHES "^tests/")
    set(rule "the game never includes its tests")
  else()
    kd_src_rule("${from}" "${to}" rule)
  endif()
  set(${out} "${rule}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/tests/*.h ${ROOT}/tests/*.cpp)
list(SORT sources)
set(broken "")
set(used_exceptions "")
foreach(source IN LISTS sources)
  kd_unit_of("${source}" from)
  get_filename_component(source_dir "${ROOT}/${source}" DIRECTORY)
  file(STRINGS "${ROOT}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "#[ \t]*include[ \t]*([<\"])([^>\"]+)" found "${line}")
    set(quoted ${CMAKE_MATCH_1})
    set(header ${CMAKE_MATCH_2})
    set(closing "\"")
    if(quoted STREQUAL "<")
      set(closing ">")
    endif()
    # Where the compiler would find it: beside the file (quoted includes only), then the source roots.
    set(candidates ${ROOT}/src/${header} ${ROOT}/tests/${header})
    if(quoted STREQUAL "\"")
      list(PREPEND candidates ${source_dir}/${header})
    endif()
    set(target "")
    foreach(candidate IN LISTS candidates)
      if(EXISTS ${candidate} AND NOT IS_DIRECTORY ${candidate})
        file(REAL_PATH ${candidate} resolved)
        file(RELATIVE_PATH target ${ROOT} ${resolved})
        break()
      endif()
    endforeach()
    if(NOT target OR target MATCHES "^\\.\\./")
      continue()
    endif()
    kd_unit_of("${target}" to)
    if(NOT to)
      continue()
    endif()
    kd_rule("${from}" "${to}" rule)
    if(rule)
      if("${source} > ${target}" IN_LIST KD_FENCE_EXCEPTIONS)
        list(APPEND used_exceptions "${source} > ${target}")
      else()
        list(APPEND broken "${source}: #include ${quoted}${header}${closing}: ${rule} (see the code map in README.md)")
      endif()
    endif()
  endforeach()
endforeach()

# An exception nothing needs any more would let the same arrow back in unseen.
if(NOT DEFINED KD_FENCE_IGNORE_STALE)
  foreach(exception IN LISTS KD_FENCE_EXCEPTIONS)
    if(NOT exception IN_LIST used_exceptions)
      list(APPEND broken "cmake/IncludeFences.cmake: the exception \"${exception}\" is no longer needed: take it out")
    endif()
  endforeach()
endif()

if(broken)
  # One unwrapped line each, so an editor or a grep can jump to the include.
  foreach(line IN LISTS broken)
    message(NOTICE "include fence: ${line}")
  endforeach()
  list(LENGTH broken count)
  message(FATAL_ERROR "include fence: ${count} include(s) run against the code map")
endif()
if(DEFINED STAMP)
  file(TOUCH ${STAMP})
endif()
