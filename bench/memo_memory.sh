#!/usr/bin/env bash
# Peak memory of the memo against a bare QPlainTextEdit, each in a process of
# its own on the offscreen platform, both loading the same 10 MB file of
# prose lines and painting it once (bench_memo --peak-memory). The memo is
# also read once its idle layout of every line is done. Prints each run's
# peak (VmHWM) and the ratios memo/plain of the medians.
#
# Usage: bench/memo_memory.sh BIN_DIR [RUNS] [MEGABYTES]
set -euo pipefail
bin=${1:?usage: $0 BIN_DIR [RUNS] [MEGABYTES]}
runs=${2:-3}
megabytes=${3:-10}
[ -x "$bin/bench_memo" ] || { echo "not built: $bin/bench_memo; nothing to compare"; exit 0; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
text="$work/text.txt"
python3 "$(dirname "$0")/prose_file.py" "$text" --megabytes "$megabytes"

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
memo_paint=() memo_done=() plain=() memo_rss=() plain_rss=()
for ((i = 0; i < runs; i++)); do
  out=$(QT_QPA_PLATFORM=offscreen "$bin/bench_memo" --peak-memory memo "$text" 2>/dev/null)
  memo_paint+=("$(awk '/first paint/ {print $3}' <<<"$out")")
  memo_done+=("$(awk '/layout done/ {print $3}' <<<"$out")")
  memo_rss+=("$(awk '/layout done/ {print $6}' <<<"$out")")
  out=$(QT_QPA_PLATFORM=offscreen "$bin/bench_memo" --peak-memory plain "$text" 2>/dev/null)
  plain+=("$(awk '/first paint/ {print $3}' <<<"$out")")
  plain_rss+=("$(awk '/first paint/ {print $6}' <<<"$out")")
done
mp=$(printf '%s\n' "${memo_paint[@]}" | median)
md=$(printf '%s\n' "${memo_done[@]}" | median)
p=$(printf '%s\n' "${plain[@]}" | median)
mr=$(printf '%s\n' "${memo_rss[@]}" | median)
pr=$(printf '%s\n' "${plain_rss[@]}" | median)
echo "file: $(stat -c %s "$text") bytes"
echo "memo, first paint (kB): ${memo_paint[*]} (median $mp)"
echo "memo, every line laid out (kB): ${memo_done[*]} (median $md)"
echo "QPlainTextEdit, first paint (kB): ${plain[*]} (median $p)"
echo "resident afterwards (kB): memo $mr, QPlainTextEdit $pr"
awk -v a="$mp" -v b="$md" -v p="$p" -v mr="$mr" -v pr="$pr" 'BEGIN { if (p > 0 && pr > 0) printf "ratio memo/plain: peak %.2f at first paint, %.2f laid out; resident %.2f\n", a / p, b / p, mr / pr }'
