#!/usr/bin/env bash
# Whole-program comparison: CPU time of memo-edit (the memo with live
# spelling, en_US) against a bare QPlainTextEdit window of the same size and
# font (bench_memo --plain-window), both on the same 10,000-line file, while
# xdotool types the same 400 keys into each under Xvfb. Runs alternate
# (memo, plain, memo, ...) so that both see the same machine load. Prints
# the CPU ticks (user + system, from /proc) each program spent on the keys,
# the medians and the ratio memo/plain.
#
# Usage: bench/memo_vs_plaintextedit.sh BIN_DIR [RUNS]
set -euo pipefail
bin=${1:?usage: $0 BIN_DIR [RUNS]}
runs=${2:-3}
for need in "$bin/memo-edit" "$bin/bench_memo"; do
  [ -x "$need" ] || { echo "not built: $need; nothing to compare"; exit 0; }
done
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
text="$work/text.txt"
python3 "$(dirname "$0")/prose_file.py" "$text" --lines 10000
# 400 keys: words with blanks, no line breaks.
keys=$(python3 -c "
words = 'the quick brown fox jumps over teh lazy dog and types on'.split()
s = ''
i = 0
while len(s) < 400:
    s += words[i % len(words)] + ' '
    i += 1
print(s[:400], end='')")

cat > "$work/one.sh" <<'INNER'
#!/usr/bin/env bash
# One measured run inside the X server: $1 names the program (memo|plain).
set -euo pipefail
kind=$1 bin=$2 text=$3 keys=$4
cp "$text" "$text.$kind.txt"
if [ "$kind" = memo ]; then
  "$bin/memo-edit" "$text.$kind.txt" 2>/dev/null & pid=$!
  name="memo-edit"
else
  "$bin/bench_memo" --plain-window "$text.$kind.txt" 2>/dev/null & pid=$!
  name="plain-window"
fi
wid=$(xdotool search --sync --onlyvisible --name "$name" | head -1)
sleep 2
# No window manager: the pointer gives the focus; a click puts the caret.
xdotool mousemove --window "$wid" 200 100 click 1
sleep 1
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(ticks)
xdotool type --delay 15 "$keys"
sleep 1
after=$(ticks)
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
echo $((after - before))
INNER
chmod +x "$work/one.sh"

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
memo=() plain=()
for ((i = 0; i < runs; i++)); do
  memo+=("$(xvfb-run -a -s '-screen 0 1024x768x24' "$work/one.sh" memo "$bin" "$text" "$keys")")
  plain+=("$(xvfb-run -a -s '-screen 0 1024x768x24' "$work/one.sh" plain "$bin" "$text" "$keys")")
done
m=$(printf '%s\n' "${memo[@]}" | median)
p=$(printf '%s\n' "${plain[@]}" | median)
echo "memo-edit ticks: ${memo[*]} (median $m)"
echo "QPlainTextEdit ticks: ${plain[*]} (median $p)"
awk -v m="$m" -v p="$p" 'BEGIN { if (p > 0) printf "ratio memo/plain: %.2f\n", m / p }'
