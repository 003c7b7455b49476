# Sourced by scripts/web: builds the libraries the game links in the browser, for wasm, from Debian's source
# packages, into "$web_prefix" (include/, lib/ and the libraries' CMake files). What is built and how is
# keyed by this file and the compiler, so a second run finds its folder and builds nothing.
#
# Only what the game uses is built: SDL's video, events, audio and timers (no joystick, haptics, sensors or
# power), SDL_mixer with WAVE alone (the game makes its own sounds), SDL_ttf over FreeType without HarfBuzz,
# Box2D without its tests and testbed, and SQLite as one file without threads or extensions. All at -O2.

web_deps_root="build/web-deps"

web_deps_key() {
  { cat "${BASH_SOURCE[0]}"; emcc --version | head -1; } | sha256sum | cut -c1-16
}

web_deps_cmake() {
  local name="$1" src="$2"
  shift 2
  echo "web: building $name for wasm"
  emcmake cmake -S "$src" -B "$work/build-$name" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_INSTALL_PREFIX="$web_prefix" -DCMAKE_PREFIX_PATH="$web_prefix" -DCMAKE_FIND_ROOT_PATH="$web_prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.configure.log" 2>&1 ||
    { tail -30 "$work/$name.configure.log" >&2; return 1; }
  cmake --build "$work/build-$name" -j "$jobs" >"$work/$name.build.log" 2>&1 ||
    { tail -30 "$work/$name.build.log" >&2; return 1; }
  cmake --install "$work/build-$name" >/dev/null
}

# The one source folder that `apt-get source PACKAGE` unpacked in the current folder.
web_deps_unpacked() {
  local dir
  dir="$(find . -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1)"
  [ -n "$dir" ] || { echo "web: apt-get source $1 unpacked nothing" >&2; return 1; }
  echo "$work/sources/${dir#./}"
}

web_deps_build() {
  local key
  key="$(web_deps_key)"
  web_prefix="$root/$web_deps_root/$key"
  if [ -f "$web_prefix/.complete" ]; then return 0; fi
  rm -rf "$web_prefix"
  work="$root/$web_deps_root/work-$key"
  rm -rf "$work"
  mkdir -p "$work/sources" "$web_prefix/include" "$web_prefix/lib"

  echo "web: fetching the source packages"
  (cd "$work/sources" &&
    apt-get source -q libsdl2 libsdl2-mixer libsdl2-ttf freetype box2d sqlite3 >"$work/sources.log" 2>&1) ||
    { tail -20 "$work/sources.log" >&2; return 1; }
  local sdl mixer ttf freetype box2d sqlite
  cd "$work/sources"
  sdl="$(web_deps_unpacked libsdl2)" mixer="$(web_deps_unpacked libsdl2-mixer)"
  ttf="$(web_deps_unpacked libsdl2-ttf)" freetype="$(web_deps_unpacked freetype)"
  box2d="$(web_deps_unpacked box2d)" sqlite="$(web_deps_unpacked sqlite3)"
  cd "$root"

  web_deps_cmake sdl2 "$sdl" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_HIDAPI=OFF -DSDL_LOCALE=OFF \
    -DSDL_MISC=ON
  web_deps_cmake freetype "$freetype" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  web_deps_cmake sdl2_ttf "$ttf" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
  web_deps_cmake sdl2_mixer "$mixer" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
    -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF
  web_deps_cmake box2d "$box2d" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

  # SQLite's one-file form is made from its source tree by a native tool (Tcl), then compiled for wasm.
  echo "web: building sqlite3 for wasm"
  mkdir -p "$work/build-sqlite3"
  (cd "$work/build-sqlite3" && "$sqlite/configure" >"$work/sqlite3.configure.log" 2>&1 &&
    make sqlite3.c >"$work/sqlite3.build.log" 2>&1) || { tail -30 "$work"/sqlite3.*.log >&2; return 1; }
  emcc -O2 -DNDEBUG -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 \
    -c "$work/build-sqlite3/sqlite3.c" -o "$work/build-sqlite3/sqlite3.o"
  emar rcs "$web_prefix/lib/libsqlite3.a" "$work/build-sqlite3/sqlite3.o"
  cp "$work/build-sqlite3/sqlite3.h" "$work/build-sqlite3/sqlite3ext.h" "$web_prefix/include/"

  # The header-only libraries, from the Debian -dev packages installed on this machine.
  cp -r /usr/include/glm /usr/include/nlohmann /usr/include/CLI /usr/include/fmt "$web_prefix/include/"

  rm -rf "$work"
  touch "$web_prefix/.complete"
  # Folders of earlier keys are of no more use.
  find "$root/$web_deps_root" -mindepth 1 -maxdepth 1 ! -name "$key" -exec rm -rf {} +
}
