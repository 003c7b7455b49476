# The browser build, configured with emcmake by scripts/web: the libraries come from KD_WEB_PREFIX, built for
# wasm from Debian's source packages (SDL2, SDL2_mixer, SDL2_ttf with FreeType, Box2D, SQLite), and the
# header-only ones are copies of the Debian -dev packages' headers. It makes the targets the desktop build
# finds on the system, under the same names, so the game's libraries are described once.
set(KD_WEB_PREFIX "" CACHE PATH "the wasm libraries built by scripts/web")
if(NOT EXISTS "${KD_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "KD_WEB_PREFIX='${KD_WEB_PREFIX}' holds no wasm libraries; build with scripts/web")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${KD_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${KD_WEB_PREFIX}")

# Emscripten's own SDL 1 headers sit on its include path by default and would be found before SDL2's.
# Routines pass control on with tail calls (symmetric transfer), which the browser runs natively.
add_compile_options(-sUSE_SDL=0 -mtail-call)
add_link_options(-sUSE_SDL=0 -mtail-call)

# Emscripten's own system folder has CMake files for its SDL port, which downloads: only ours are looked at.
foreach(package IN ITEMS SDL2 SDL2_mixer SDL2_ttf box2d freetype)
  set(${package}_DIR "${KD_WEB_PREFIX}/lib/cmake/${package}")
endforeach()
set(FREETYPE_LIBRARY "${KD_WEB_PREFIX}/lib/libfreetype.a")
set(FREETYPE_INCLUDE_DIRS "${KD_WEB_PREFIX}/include/freetype2")
find_package(SDL2 REQUIRED CONFIG NO_DEFAULT_PATH)
find_package(SDL2_mixer REQUIRED CONFIG NO_DEFAULT_PATH)
find_package(SDL2_ttf REQUIRED CONFIG NO_DEFAULT_PATH)
find_package(box2d 2.4 REQUIRED CONFIG NO_DEFAULT_PATH)
# Built static, the SDL libraries name their targets NAME-static; the game links them by their plain names.
foreach(name IN ITEMS SDL2::SDL2 SDL2_mixer::SDL2_mixer SDL2_ttf::SDL2_ttf)
  if(NOT TARGET ${name})
    add_library(${name} INTERFACE IMPORTED)
    target_link_libraries(${name} INTERFACE ${name}-static)
    get_target_property(dirs ${name}-static INTERFACE_INCLUDE_DIRECTORIES)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${dirs}")
  endif()
endforeach()

function(kd_web_headers target)
  add_library(${target} INTERFACE IMPORTED)
  target_include_directories(${target} INTERFACE "${KD_WEB_PREFIX}/include")
endfunction()
kd_web_headers(glm::glm)
kd_web_headers(CLI11::CLI11)
kd_web_headers(nlohmann_json::nlohmann_json)
kd_web_headers(fmt::fmt)
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
add_library(PkgConfig::SQLITE3 STATIC IMPORTED)
set_target_properties(PkgConfig::SQLITE3 PROPERTIES IMPORTED_LOCATION "${KD_WEB_PREFIX}/lib/libsqlite3.a"
  INTERFACE_INCLUDE_DIRECTORIES "${KD_WEB_PREFIX}/include")

# The page: index.html (from the shell), kickdisc.js and kickdisc.wasm, the font and the simulated ad
# networks' settings inside. No threads (a page would need cross-origin isolation for them), memory that
# grows as the art needs it, and the browser's IndexedDB for the player's data.
set(KD_WEB_DIR "${CMAKE_SOURCE_DIR}/src/platform/web")
function(kd_web_page target)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME kickdisc SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sENVIRONMENT=web -sEXIT_RUNTIME=0 -lidbfs.js
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-functions.json"
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ENV','ccall']" "-sEXPORTED_FUNCTIONS=['_main','_htons','_ntohs','_kickdisc_stored_int','_kickdisc_storage_lost']"
    "--pre-js=${KD_WEB_DIR}/kickdisc-pre.js"
    "--embed-file=${CMAKE_SOURCE_DIR}/config/simulated-ads.conf@/config/simulated-ads.conf")
  # SDL's sound calls these from its JavaScript; named in a file, as a '$' on the link line is not kept.
  file(WRITE "${CMAKE_BINARY_DIR}/web-library-functions.json" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${KD_WEB_DIR}/kickdisc-pre.js")
  configure_file("${KD_WEB_DIR}/index.html" "${CMAKE_BINARY_DIR}/index.html" COPYONLY)
endfunction()
