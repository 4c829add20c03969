#!/usr/bin/env bash
# Installs what is missing, builds in Release and starts a program:
#   scripts/run.sh            starts fiscal
#   scripts/run.sh folha      starts folha
# Other arguments go to the program. The tree is configured as the optimised test
# tree of scripts/test.sh (Clang, Release); only the programs are built here.
set -euo pipefail
cd "$(dirname "$0")/.."
program=fiscal
if [ $# -gt 0 ] && { [ "$1" = fiscal ] || [ "$1" = folha ]; }; then
  program=$1
  shift
fi
bash scripts/deps.sh
source scripts/arvore.sh
build=build/release
configurar_arvore "$build" "${opcoes_release[@]}"
cmake --build "$build" -j "$(nproc)" --target fiscal folha VornSPED
exe="$build/$program/$program"
if [ ! -x "$exe" ]; then
  echo "O programa '$program' não foi construído em $build: veja as mensagens da compilação acima."
  exit 1
fi
exec "$exe" "$@"
