# Sourced by run.sh and test.sh: the one compiler of every build tree.
# The build users run and the builds the tests run use the same compiler, Clang;
# VORN_CXX=g++ (or another path) picks another for every tree at once.

# compilador_c CXX: the C compiler of the same family as CXX.
compilador_c() {
  case "$1" in
    *clang++*) echo "${1/clang++/clang}" ;;
    *g++*) echo "${1/g++/gcc}" ;;
    *) echo cc ;;
  esac
}

# configurar_arvore DIR CMAKE-ARGS...: configures DIR with Ninja and the chosen
# compiler. A tree configured before with another compiler starts again from scratch
# (CMake cannot change the compiler of a configured tree).
configurar_arvore() {
  local dir=$1
  shift
  local cxx=${VORN_CXX:-clang++}
  local usado
  usado=$(cat "$dir"/CMakeFiles/*/CMakeCXXCompiler.cmake 2>/dev/null |
    sed -n 's/^set(CMAKE_CXX_COMPILER "\(.*\)")$/\1/p' | head -n 1 || true)
  if [ -f "$dir/CMakeCache.txt" ] && [ "$usado" != "$(command -v "$cxx" || echo "$cxx")" ]; then
    rm -rf "$dir"
  fi
  cmake -S . -B "$dir" -G Ninja -DCMAKE_C_COMPILER="$(compilador_c "$cxx")" -DCMAKE_CXX_COMPILER="$cxx" "$@"
}

# The options of the Release tree: the build users run (run.sh builds its programs)
# and the optimised test tree (test.sh builds all of it) are one configuration, so
# that what breaks the first breaks the tests.
opcoes_release=(-DCMAKE_BUILD_TYPE=Release -DVORN_SANITIZERS=OFF -DVORN_TESTS=ON -DVORN_BENCHMARKS=OFF)
