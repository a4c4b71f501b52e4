#!/usr/bin/env bash
# Set-up, build, run and test in one place.
#   bash tools/kv.sh run   [engine options]  install what is missing, build, run on data/
#   bash tools/kv.sh test                    install what is missing, build, run every test
#   bash tools/kv.sh build                   install what is missing and build only
#   bash tools/kv.sh bench                   build with benchmarks and run them
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(build-essential cmake pkg-config
  liblua5.1-0-dev libsdl1.2-dev libpng-dev zlib1g-dev
  libguichan-dev libtolua++5.1-dev
  libgtest-dev libbenchmark-dev python3 xvfb xauth imagemagick gettext valgrind)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
  fi
}

JOBS=${JOBS:-$(nproc)}
BUILD_DIR=${BUILD_DIR:-build}

build() {
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" "$@" >/dev/null
  cmake --build "$BUILD_DIR" -j"$JOBS"
}

cmd=${1:-run}
shift || true
case "$cmd" in
  build) install_missing; build ;;
  run)
    install_missing; build
    # Without a display the engine runs on SDL's dummy drivers.
    if [ -z "${DISPLAY:-}" ]; then
      export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
    fi
    exec "$BUILD_DIR/kestrovan" -d data "$@" ;;
  test)
    install_missing; build
    ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$JOBS" ;;
  bench)
    install_missing; build -DKESTROVAN_BENCH=ON
    for b in "$BUILD_DIR"/bench/bench_*; do
      if [ -x "$b" ]; then "$b"; fi
    done ;;
  *) echo "usage: $0 run|test|build|bench" >&2; exit 2 ;;
esac
