#!/usr/bin/env bash
# Starts the program under a private Xvfb, N times, alternately with a second
# desktop program (Debian's Net puzzle by default), and prints for each the
# medians of: exec to a visible window, memory 2 s after the start (resident
# and anonymous), and the CPU it spends while idle over the next 5 s.
#
#   scripts/start-measure.sh [-n RUNS] [--program PATH] [--other "COMMAND"] [--menu] [-- PROGRAM ARGS]
#
# The program's arguments default to "--scene Demo"; --other "" measures the
# program alone. --menu measures the game's main menu instead: every start
# gets a fresh copy of a data folder warmed by a headless first run (no
# tutorial, outside the consent region, up to a clickable play button), with
# the bonus gift taken ten minutes before, so its button counts down; the
# arguments after -- are added. The menu takes about 4 s of its boot to open,
# so there memory is read 5 s after the start. Installs xvfb, xdotool,
# sgt-puzzles and sqlite3 when missing.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"

runs=5
program="$root/build/release/lettermaze"
other="/usr/games/sgt-net"
args=(--scene Demo)
menu=""
settle=2   # seconds from the start to the memory reading
idle=5     # seconds of idle CPU measured after it
while [ $# -gt 0 ]; do
  case "$1" in
    -n) runs="$2"; shift 2 ;;
    --program) program="$2"; shift 2 ;;
    --other) other="$2"; shift 2 ;;
    --menu) menu=1; shift ;;
    --) shift; args=("$@"); break ;;
    -h|--help) sed -n '2,16p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "start-measure: unknown argument '$1'" >&2; exit 2 ;;
  esac
done
if ! [[ "$runs" =~ ^[1-9][0-9]*$ ]]; then
  echo "start-measure: -n needs a positive count" >&2
  exit 2
fi

# The measuring tools, installed as the build's packages are.
"$here/setup.sh" xvfb xdotool sgt-puzzles sqlite3

if [ ! -x "$program" ]; then
  echo "== building $program"
  "$root/scripts/setup.sh"
  cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$root/build/release" --target lettermaze
fi

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# A free display number and a server on it, ready when its socket answers.
display=""
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
if [ -z "$display" ]; then
  echo "start-measure: no free X display between :90 and :140" >&2
  exit 1
fi
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
for _ in $(seq 200); do
  if xdotool getmouselocation >/dev/null 2>&1; then break; fi
  sleep 0.05
done
if ! xdotool getmouselocation >/dev/null 2>&1; then
  echo "start-measure: Xvfb did not start on $display" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export NO_AT_BRIDGE=1  # no accessibility bus under a bare server

now_ns() { date +%s%N; }

# CPU time of every thread of a process, in nanoseconds.
cpu_ns() {
  local sum=0 t v
  for t in /proc/"$1"/task/*/schedstat; do
    read -r v _ <"$t" 2>/dev/null || continue
    sum=$((sum + v))
  done
  echo "$sum"
}

status_kb() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status"; }

# One start: "start_ms rss_kb anon_kb idle_cpu_percent", or "failed".
measure() {
  local t0 t1 pid found="" rss anon c0 c1 w0 w1
  t0=$(now_ns)
  "$@" >"$work/out.log" 2>&1 &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    if xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; then found=1; break; fi
    if [ $(( ($(now_ns) - t0) / 1000000 )) -gt 20000 ]; then break; fi
    sleep 0.002
  done
  t1=$(now_ns)
  if [ -z "$found" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo failed
    return
  fi
  sleep "$(awk -v a="$t0" -v b="$(now_ns)" -v s="$settle" 'BEGIN { r = s - (b - a) / 1e9; print (r > 0 ? r : 0) }')"
  rss=$(status_kb "$pid" VmRSS)
  anon=$(status_kb "$pid" RssAnon)
  c0=$(cpu_ns "$pid")
  w0=$(now_ns)
  sleep "$idle"
  c1=$(cpu_ns "$pid")
  w1=$(now_ns)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v s="$(( (t1 - t0) / 1000000 ))" -v r="$rss" -v a="$anon" -v c=$((c1 - c0)) -v w=$((w1 - w0)) \
    'BEGIN { printf "%d %d %d %.3f\n", s, r, a, 100 * c / w }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) { print "-"; exit } if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

data="$work/lettermaze-data"
mkdir -p "$data"
if [ -n "$menu" ]; then
  # The tutorial done and no consent form: the boot opens the main menu.
  printf '%s\n' '{"ConsentSdk":{"inConsentRegion":false},"RemoteConfigValues":{"values":{"tutor_on":0}}}' \
    >"$work/menu-config.json"
  printf 'wait-until //MainMenuWindow/TabBar/Pages/Home/Play clickable 3600\nquit\n' >"$work/menu-script.txt"
  if ! "$program" --headless --seed 1 --data-dir "$work/warm" --config "$work/menu-config.json" \
      --script "$work/menu-script.txt" >"$work/warm.log" 2>&1; then
    echo "start-measure: the first run to the menu failed" >&2
    cat "$work/warm.log" >&2
    exit 1
  fi
  if [ "${args[*]}" = "--scene Demo" ]; then args=(); fi
  settle=5
  args=(--config "$work/menu-config.json" "${args[@]}")
fi

# A fresh copy of the warm folder whose last bonus gift was taken ten minutes
# ago: the game's stored date, ticks since 0001-01-01 UTC marked as local time.
fresh_menu_data() {
  rm -rf "$data"
  cp -a "$work/warm" "$data"
  local ticks=$(( $(now_ns) / 100 + 621355968000000000 - 600 * 10000000 ))
  sqlite3 "$data/prefs.db" "INSERT OR REPLACE INTO prefs (key, kind, sval) VALUES ('last_watch_date_key', 2, '$(( ticks | (1 << 63) ))');"
}

ours=(env SDL_AUDIODRIVER=dummy "$program" --data-dir "$data" "${args[@]}")
if [ -n "$menu" ]; then names=("lettermaze --menu ${args[*]:2}"); else names=("lettermaze ${args[*]}"); fi
if [ -n "$other" ]; then names+=("$other"); fi
: >"$work/results"
for i in $(seq "$runs"); do
  for k in "${!names[@]}"; do
    if [ "$k" -eq 0 ]; then
      if [ -n "$menu" ]; then fresh_menu_data; fi
      line=$(measure "${ours[@]}")
    else
      read -r -a cmd <<<"$other"
      line=$(measure "${cmd[@]}")
    fi
    echo "run $i  ${names[$k]}: $line" >&2
    if [ "$line" != failed ]; then echo "$k $line" >>"$work/results"; fi
  done
done

echo
echo "Medians of $runs runs under Xvfb $display (start: exec to a visible window;"
echo "memory ${settle} s after the start; idle CPU over the ${idle} s after that):"
printf '%-36s %10s %10s %10s %10s\n' "program" "start ms" "RSS MB" "anon MB" "idle CPU %"
for k in "${!names[@]}"; do
  col() { awk -v k="$k" -v c="$1" '$1 == k { print $c }' "$work/results" | median; }
  s=$(col 2)
  r=$(col 3)
  a=$(col 4)
  c=$(col 5)
  if [ "$s" = "-" ]; then
    printf '%-36s %10s\n' "${names[$k]}" "no window"
    continue
  fi
  printf '%-36s %10s %10.1f %10.1f %10.3f\n' "${names[$k]}" "$s" "$(awk -v v="$r" 'BEGIN { print v / 1024 }')" \
    "$(awk -v v="$a" 'BEGIN { print v / 1024 }')" "$c"
done
