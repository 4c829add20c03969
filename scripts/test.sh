#!/usr/bin/env bash
# Installs what is missing, builds every test in two trees and runs them in both:
#   build/test          Clang at -O0 with AddressSanitizer and UBSan;
#   build/test-release  Clang in Release, the compiler and optimisation of the build
#                       users run (scripts/run.sh): undefined behaviour that the
#                       sanitizers miss at -O0 shows there.
# VORN_TEST_TREES=sanitizers (or release) builds and runs one tree only.
# Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
source scripts/arvore.sh
# VORN_TEST_CXX, kept from before VORN_CXX, still picks the compiler of the tests.
if [ -n "${VORN_TEST_CXX:-}" ]; then
  export VORN_CXX=$VORN_TEST_CXX
fi
trees=${VORN_TEST_TREES:-sanitizers release}
for tree in $trees; do
  case "$tree" in
    sanitizers | release) ;;
    *) echo "VORN_TEST_TREES: '$tree' não é uma árvore de testes (sanitizers, release)." >&2; exit 2 ;;
  esac
done
sanitized=${VORN_TEST_BUILD:-build/test}
release=${VORN_TEST_RELEASE_BUILD:-build/test-release}

# A tree without tests must still configure (nothing may name a test target that such
# a tree does not create); configuring it costs seconds, building it would cost a tree.
cmake -S . -B "${VORN_TEST_NOTESTS_BUILD:-build/sem-testes}" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVORN_TESTS=OFF -DVORN_BENCHMARKS=OFF > /dev/null

# The benchmarks are measured in the Release build of the programs (see the README).
# The optimised test tree builds them too and runs each once at its small size
# (VORN_BENCH_PEQUENO), so that a benchmark that stops fails the run; the sanitizer
# tree leaves them out.
for tree in $trees; do
  if [ "$tree" = sanitizers ]; then
    configurar_arvore "$sanitized" -DCMAKE_BUILD_TYPE=Debug -DVORN_SANITIZERS=ON -DVORN_BENCHMARKS=OFF
    cmake --build "$sanitized" -j "$(nproc)"
  else
    configurar_arvore "$release" "${opcoes_release[@]}" -DVORN_BENCHMARKS=ON
    cmake --build "$release" -j "$(nproc)"
  fi
done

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
# A freed block waits in a 16 MB quarantine before it is reused (256 MB by default):
# a use after free in a test still meets a poisoned block, and the tests no longer
# spend a third of their time touching fresh pages.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:quarantine_size_mb=16}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Clang's sanitizers name the source lines of a report through llvm-symbolizer.
if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ]; then
  symbolizer=$(command -v llvm-symbolizer || ls /usr/lib/llvm-*/bin/llvm-symbolizer 2>/dev/null | tail -n 1 || true)
  if [ -n "$symbolizer" ]; then
    export ASAN_SYMBOLIZER_PATH=$symbolizer
  fi
fi
# Both trees run to the end, so that one run reports every failure.
status=0
for tree in $trees; do
  dir=$sanitized
  [ "$tree" = release ] && dir=$release
  echo "== Testes em $dir"
  ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" "$@" || status=1
done
exit $status
