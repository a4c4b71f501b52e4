#!/usr/bin/env bash
# Set-up, build, run and test in one place.
#   bash tools/kv.sh run   [engine options]  install what is missing, build, run on data/
#   bash tools/kv.sh test                    install what is missing, build, run every test
#   bash tools/kv.sh build                   install what is missing and build only
#   bash tools/kv.sh bench                   build with benchmarks and run them
#   bash tools/kv.sh fuzz [target ...]       fuzz each target (all by default) for
#                                            FUZZ_SECONDS (600), one core each, up
#                                            to JOBS at once
# "test" builds three times: the normal build in ./build, the ARM
# cross-build in ./build-arm (its suite under qemu-user), then the sanitizer
# build (clang, AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz
# targets) in ./build-sanitize, and runs the whole suite in each; the
# sanitizer build's suite also runs every fuzz target briefly. SANITIZE=1
# makes build, run and test use the sanitizer build alone.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(build-essential cmake pkg-config
  liblua5.1-0-dev libsdl1.2-dev libpng-dev zlib1g-dev
  libguichan-dev libtolua++5.1-dev
  libgtest-dev libbenchmark-dev python3 xvfb xauth xdotool imagemagick gettext valgrind
  clang libclang-rt-14-dev)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    # Another install holding the package manager's lock is waited for
    # (up to ten minutes) instead of failing this one.
    local wait=(-o DPkg::Lock::Timeout=600)
    $sudo apt-get "${wait[@]}" update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get "${wait[@]}" install -y -qq "${missing[@]}"
  fi
}

JOBS=${JOBS:-$(nproc)}
BUILD_DIR=${BUILD_DIR:-build}
SANITIZE_DIR=${SANITIZE_DIR:-build-sanitize}

build_normal() {
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" "$@" >/dev/null
  cmake --build "$BUILD_DIR" -j"$JOBS"
}

build_sanitize() {
  CC=clang CXX=clang++ cmake -S . -B "$SANITIZE_DIR" -DCMAKE_BUILD_TYPE=Debug \
    -DKESTROVAN_FUZZ=ON "$@" >/dev/null
  cmake --build "$SANITIZE_DIR" -j"$JOBS"
}

# The build that build and run use.
build() {
  if [ -n "${SANITIZE:-}" ]; then
    BUILD_DIR=$SANITIZE_DIR
    build_sanitize "$@"
  else
    build_normal "$@"
  fi
}

# The ARM cross-build in ./build-arm: Debian's armel cross toolchain, the
# ARM packages unpacked into build-arm/sysroot by tools/arm_sysroot.sh, the
# programs run under qemu-user. Its suite leaves out the fuzz targets and
# the sanitizers (the sanitizer build has them); it compares the demo
# game's saved games with those of the normal build's engine.
ARM_DIR=${ARM_DIR:-build-arm}
PACKAGES+=(g++-arm-linux-gnueabi qemu-user)

build_arm() {
  bash tools/arm_sysroot.sh "$ARM_DIR"
  cmake -S . -B "$ARM_DIR" -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabi.cmake \
    -DCMAKE_BUILD_TYPE=Release -DKESTROVAN_NATIVE_ENGINE="$(realpath -m "$BUILD_DIR/kestrovan")" "$@" >/dev/null
  cmake --build "$ARM_DIR" -j"$JOBS"
}

run_tests() {
  ctest --test-dir "$1" --output-on-failure -j"$JOBS"
}

# Runs the fuzz targets (all, or those named) side by side for FUZZ_SECONDS
# each, as the test suite's fuzz tests with a longer time: corpus folders in
# the sanitizer build, kept between runs, found inputs in its
# fuzz/artifacts. Prints each target's executions and coverage.
fuzz() {
  local seconds=${FUZZ_SECONDS:-600} pattern="^fuzz\\." status=0
  if [ $# -gt 0 ]; then
    pattern="^fuzz\\.($(IFS='|'; echo "$*"))\$"
  fi
  build_sanitize -DKESTROVAN_FUZZ_SECONDS="$seconds"
  ctest --test-dir "$SANITIZE_DIR" -R "$pattern" --output-on-failure -j"$JOBS" || status=1
  grep -E "Testing: fuzz\.|DONE|stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)" \
    "$SANITIZE_DIR/Testing/Temporary/LastTest.log" || true
  return $status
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
    install_missing
    if [ -z "${SANITIZE:-}" ]; then
      build_normal
      run_tests "$BUILD_DIR"
      build_arm
      run_tests "$ARM_DIR"
    fi
    build_sanitize -DKESTROVAN_FUZZ_SECONDS=15
    run_tests "$SANITIZE_DIR" ;;
  bench)
    install_missing; build_normal -DKESTROVAN_BENCH=ON
    # The ARM twins of the benchmarks, for their ARM instruction counts.
    build_arm -DKESTROVAN_BENCH=ON
    KESTROVAN_ARM_BUILD=$(realpath -m "$ARM_DIR")
    export KESTROVAN_ARM_BUILD
    for b in "$BUILD_DIR"/bench/bench_*; do
      if [ -x "$b" ]; then "$b"; fi
    done ;;
  fuzz) install_missing; fuzz "$@" ;;
  *) echo "usage: $0 run|test|build|bench|fuzz" >&2; exit 2 ;;
esac
