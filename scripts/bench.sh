#!/usr/bin/env bash
# Builds the benchmarks in a Release tree (the build users run, scripts/run.sh) and runs
# every one at its full size, printing the "ms NAME VALUE" (and "ratio NAME VALUE")
# lines each one writes; a benchmark that writes none shows its Google Benchmark lines,
# or else the lines it wrote itself.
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
  codigo=0
  "$programa" > "$saida.bruta" 2>&1 || codigo=$?
  # Without Google Benchmark's colours, which some reporters write even into a file.
  sed 's/\x1b\[[0-9;]*m//g' "$saida.bruta" > "$saida"
  rm -f "$saida.bruta"
  # The "ms"/"ratio" lines; without them, Google Benchmark's table; without it, what the
  # program wrote outside Google Benchmark's header.
  if ! grep -E '^(ms|ratio) ' "$saida" && ! grep -E '^BM_' "$saida"; then
    grep -vE '^(Running |Run on|CPU Caches|  L[123] |Load Average|\*\*\*WARNING|-+$|Benchmark |\s*$)' "$saida" || {
      echo "$alvo: nenhuma medida na saída" >&2
      status=1
    }
  fi
  if [ "$codigo" -ne 0 ]; then
    echo "$alvo: parou (código $codigo); fim da saída:" >&2
    tail -n 20 "$saida" >&2
    status=1
  fi
  rm -f "$saida"
done
exit $status
