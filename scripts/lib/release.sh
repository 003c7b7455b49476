# The one Release build of the game, sourced by scripts/play, scripts/bench and scripts/test, so that the
# three configure the same folder with the same options and none of them undoes the others' work.
# Warnings never stop this build: it is the one a player makes (scripts/test reads its warnings instead).
release_dir="build/release"

configure_release() {
  cmake -S . -B "$release_dir" -DCMAKE_BUILD_TYPE=Release -DKD_TESTS=OFF -DKD_BENCH=ON -DKD_WERROR=OFF \
    -DKD_SANITIZE=OFF >/dev/null
}
