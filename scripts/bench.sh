#!/usr/bin/env bash
# Builds the benchmarks in a Release tree (the build users run, scripts/run.sh) and runs
# every one at its full size, printing the "ms NAME VALUE" (and "ratio NAME VALUE")
# lines each one writes; a benchmark that writes none shows its Google Benchmark lines.
#   VORN_BENCH_BUILD   the tree (build/bench);
#   VORN_JOBS          parallel build jobs (all cores);
#   extra arguments    only the benchmarks whose program name matches one of them.
# Exits non-zero when a benchmark stops or measures nothing; the lines of the others are
# printed all the same.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/arvore.sh
dir=${VORN_BENCH_BUILD:-build/bench}
jobs=${VORN_JOBS:-$(nproc)}

configurar_arvore "$dir" -DCMAKE_BUILD_TYPE=Release -DVORN_SANITIZERS=OFF -DVORN_TESTS=OFF \
  -DVORN_BENCHMARKS=ON > /dev/null
# The benchmark programs: the targets named bench_NAME or NAME_bench.
mapfile -t alvos < <(ninja -C "$dir" -t targets all |
  sed -En 's/^(bench_[A-Za-z0-9_]+|[A-Za-z0-9]+_bench): phony$/\1/p' | sort -u)
if [ "$#" -gt 0 ]; then
  escolhidos=()
  for alvo in "${alvos[@]}"; do
    for filtro in "$@"; do
      if [[ $alvo == *"$filtro"* ]]; then
        escolhidos+=("$alvo")
        break
      fi
    done
  done
  alvos=("${escolhidos[@]}")
fi
if [ "${#alvos[@]}" -eq 0 ]; then
  echo "Nenhum benchmark a rodar." >&2
  exit 2
fi
cmake --build "$dir" -j "$jobs" --target "${alvos[@]}"

export QT_QPA_PLATFORM=offscreen
export VORN_SECRETS=file
unset VORN_BENCH_PEQUENO
status=0
for alvo in "${alvos[@]}"; do
  programa=$(find "$dir" -type f -executable -name "$alvo" -print -quit)
  if [ -z "$programa" ]; then
    echo "$alvo: programa não encontrado" >&2
    status=1
    continue
  fi
  echo "== $alvo"
  saida=$(mktemp)
  if "$programa" > "$saida" 2>&1; then
    # Um benchmark sem linha "ms" (nem "ratio") mostra a tabela do Google Benchmark.
    if ! grep -E '^(ms|ratio) ' "$saida"; then
      grep -E '^BM_' "$saida" || {
        echo "$alvo: nenhuma medida na saída" >&2
        status=1
      }
    fi
  else
    codigo=$?
    grep -E '^(ms|ratio) ' "$saida" || true
    echo "$alvo: parou (código $codigo); fim da saída:" >&2
    tail -n 20 "$saida" >&2
    status=1
  fi
  rm -f "$saida"
done
exit $status
