#!/usr/bin/env bash
# What the offscreen tests cannot see, checked on a real X server with a window
# manager, driving the fiscal program with the keyboard as a newcomer does:
#   - Alt+L and Alt+R open their menu at every press, not every second one;
#   - after a minimize and restore the minimized title stays on the main window's
#     icon and no later dialog title carries it.
# Usage: scripts/xvfb-teclado.sh [path of the fiscal program]  (default build/h/fiscal/fiscal)
# Skips (exit 0) when xvfb-run, xdotool, xprop, ImageMagick or twm is missing.
set -uo pipefail
cd "$(dirname "$0")/.."
exe=${1:-build/h/fiscal/fiscal}
for tool in xvfb-run xdotool xprop import compare twm; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed"
    exit 0
  fi
done
if [ ! -x "$exe" ]; then
  echo "SKIP: $exe is not built"
  exit 0
fi
if [ -z "${VORN_XVFB_DENTRO:-}" ]; then
  exec env VORN_XVFB_DENTRO=1 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$exe"
fi

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cat > "$work/twmrc" <<'EOF'
RandomPlacement
UsePPosition "on"
NoGrabServer
TitleFont "fixed"
ResizeFont "fixed"
MenuFont "fixed"
IconFont "fixed"
IconManagerFont "fixed"
EOF
LC_ALL=C twm -f "$work/twmrc" >/dev/null 2>&1 &
pids+=($!)
mkdir -p "$work/raiz"
VORN_ROOT="$work/raiz" ASAN_OPTIONS=detect_leaks=0 "$exe" >"$work/programa.log" 2>&1 &
prog=$!
pids+=($prog)

windows() { xdotool search --onlyvisible --pid "$prog" 2>/dev/null | sort -n; }
newest() { windows | tail -1; }
# Gives the keyboard to the newest window of the program (twm focuses by pointer).
focus() {
  local w
  w=$(newest)
  [ -n "$w" ] || return 1
  xdotool windowfocus --sync "$w" 2>/dev/null
  sleep 0.2
}
key() { focus && xdotool key --clearmodifiers "$@"; sleep 0.8; }
main_window() { for w in $(windows); do xdotool getwindowname "$w" | grep -q "Versão" && { echo "$w"; return; }; done; }
wait_for() {  # wait_for <seconds> <command...>
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -ge $end ] && return 1
    sleep 0.5
  done
}
only_main_window() { [ "$(windows | wc -l)" -eq 1 ] && [ -n "$(main_window)" ]; }
has_window() { [ -n "$(newest)" ]; }
has_dialog() { [ "$(windows | wc -l)" -gt 1 ]; }

# Start-up: the messages of an empty data root are answered (the advisor notice with
# "Não"), then the first access creates the tables; the program is ready when the main
# window is the only one and the data folder no longer grows.
wait_for 180 has_window || { fail "the program did not show a window"; exit 1; }
for _ in $(seq 1 8); do
  sleep 2
  only_main_window && break
  name=$(xdotool getwindowname "$(newest)" 2>/dev/null)
  case "$name" in
    Confirma*) key alt+n ;;
    *) key Return ;;
  esac
done
dados="$work/raiz/C/Jub/DuroDazu/Dados"
previous=-1
for _ in $(seq 1 120); do
  count=$(find "$dados" -maxdepth 1 2>/dev/null | wc -l)
  [ "$count" -eq "$previous" ] && only_main_window && break
  previous=$count
  sleep 2
done
main=$(main_window)
[ -n "$main" ] || { fail "the main window is not ready"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + WIDTH - 20)) $((Y + HEIGHT - 20))

# The area under the menu bar, where a menu opens.
menu_area() { import -window root -crop 700x300+$((X + 5))+$((Y + 30)) "$1"; }
differs() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1)" -gt 2000 ]; }

menu_area "$work/sem-menu.png"
for letter in l r; do
  for press in 1 2 3; do
    key "alt+$letter"
    menu_area "$work/menu.png"
    differs "$work/sem-menu.png" "$work/menu.png" || fail "Alt+$letter did not open its menu at press $press"
    key Escape
    key Escape
  done
done

xdotool windowminimize --sync "$main" 2>/dev/null || xdotool windowminimize "$main"
sleep 1
icon=$(xprop -id "$main" _NET_WM_ICON_NAME WM_ICON_NAME 2>/dev/null)
echo "$icon" | grep -q "E s c r i t a" || fail "the minimized main window does not show the spaced title: $icon"
xdotool windowmap "$main"
sleep 1
xdotool windowfocus --sync "$main" 2>/dev/null
# The exercise button, at the right end of the tool bar, opens a dialog.
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + WIDTH - 45)) $((Y + 18)) click 1
wait_for 10 has_dialog || fail "the exercise dialog did not open"
title=$(xdotool getwindowname "$(newest)")
echo "dialog opened after the minimize: $title"
case "$title" in *"E s c r i t a"*) fail "a dialog title carries the minimized title: $title" ;; esac
key Escape

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "OK: menus open at every press; the minimized title stays on the main window's icon"
