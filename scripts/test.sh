#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=${VORN_TEST_BUILD:-build/test}
# Clang compiles this tree about three times as fast as GCC with the sanitizers on; GCC
# stays for the Release build. VORN_TEST_CXX=g++ builds the tests with GCC.
cxx=${VORN_TEST_CXX:-clang++}
case "$cxx" in
  *clang++*) cc=${cxx/clang++/clang} ;;
  *g++*) cc=${cxx/g++/gcc} ;;
  *) cc=cc ;;
esac
# A tree configured with another compiler starts again from scratch.
if [ -f "$build/CMakeCache.txt" ] && [ "$(cat "$build/compilador-dos-testes" 2>/dev/null)" != "$cxx" ]; then
  rm -rf "$build"
fi
mkdir -p "$build"
echo "$cxx" > "$build/compilador-dos-testes"
# The benchmarks measure the Release build (see the README); here they would only
# add compile time.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORN_SANITIZERS=ON -DVORN_BENCHMARKS=OFF \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx"
cmake --build "$build" -j "$(nproc)"
# The tests create and drop many small database files; on a memory file system their
# writes and syncs cost next to nothing. Only where it has room (a container may
# give it 64 MB).
shm_livre_kb=$(df -Pk /dev/shm 2>/dev/null | awk 'NR == 2 { print $4 }')
if [ -z "${TMPDIR:-}" ] && [ -w /dev/shm ] && [ "${shm_livre_kb:-0}" -ge 2097152 ]; then
  TMPDIR=$(mktemp -d /dev/shm/vorn-testes.XXXXXX)
  export TMPDIR
  trap 'rm -rf "$TMPDIR"' EXIT
fi
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Clang's sanitizers name the source lines of a report through llvm-symbolizer.
if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ]; then
  symbolizer=$(command -v llvm-symbolizer || ls /usr/lib/llvm-*/bin/llvm-symbolizer 2>/dev/null | tail -n 1 || true)
  if [ -n "$symbolizer" ]; then
    export ASAN_SYMBOLIZER_PATH=$symbolizer
  fi
fi
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
