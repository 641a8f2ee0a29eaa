#!/usr/bin/env bash
# Whole-process comparison: xqzspell checking a large English text with the
# en_US package against the hunspell command-line checker listing the
# misspelled words of the same text with the same dictionary. Runs alternate
# (xqzspell, hunspell, xqzspell, ...) so that both see the same machine load.
# Prints the median wall time of each, the ratio ours/hunspell and the peak
# resident memory of each, and the peak of xqzspell with no dictionary at all
# (--help): what the libraries it runs on hold before any work is done (Qt Core
# with ICU, Qt Xml, libzip with libcrypto, and the Hunspell bridge with
# libhunspell, which the engine loads at start).
#
# Usage: bench/xqzspell_vs_hunspell.sh BIN_DIR [RUNS]
set -euo pipefail
bin=${1:?usage: $0 BIN_DIR [RUNS]}
runs=${2:-5}
tool="$bin/xqzspell"
oxt="$bin/dictionaries/en_US.oxt"
if [ ! -x "$tool" ]; then
  echo "xqzspell is not built; nothing to compare"
  exit 0
fi
for need in "$oxt" /usr/bin/time; do
  [ -e "$need" ] || { echo "missing: $need" >&2; exit 2; }
done
command -v hunspell >/dev/null || { echo "missing: hunspell" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The licence texts of the system, ten times over: about 3 MB of real English.
text="$work/text.txt"
for _ in 1 2 3 4 5 6 7 8 9 10; do cat /usr/share/common-licenses/*; done > "$text"
echo "text: $(wc -c < "$text") bytes, $(wc -l < "$text") lines; $runs runs each"

# Runs one command under /usr/bin/time; appends "seconds kilobytes" to $1.
measure() {
  local out=$1; shift
  local status=0
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" > "$work/stdout" 2> "$work/stderr" || status=$?
  # xqzspell exits 1 when it found misspellings; anything else is a failure.
  if [ "$status" -gt 1 ]; then
    echo "failed ($status): $*" >&2; cat "$work/stderr" >&2; exit 2
  fi
  tail -n 1 "$work/time" >> "$out"
  cp "$work/stdout" "$out.lastoutput"
}

: > "$work/ours"; : > "$work/ref"
for _ in $(seq "$runs"); do
  measure "$work/ours" "$tool" --oxt "$oxt" check --no-suggest "$text"
  measure "$work/ref" hunspell -l -d en_US "$text"
done

# The libraries alone: the same program printing its help.
/usr/bin/time -f "%M" -o "$work/time" "$tool" --help > /dev/null
bare_m=$(tail -n 1 "$work/time")

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ours_t=$(cut -d' ' -f1 "$work/ours" | median)
ref_t=$(cut -d' ' -f1 "$work/ref" | median)
ours_m=$(cut -d' ' -f2 "$work/ours" | sort -n | tail -n 1)
ref_m=$(cut -d' ' -f2 "$work/ref" | sort -n | tail -n 1)

printf 'xqzspell check --no-suggest: median %.2f s, peak memory %d KB, %d misspellings reported\n' \
  "$ours_t" "$ours_m" "$(wc -l < "$work/ours.lastoutput")"
printf 'hunspell -l -d en_US:        median %.2f s, peak memory %d KB, %d misspellings reported\n' \
  "$ref_t" "$ref_m" "$(wc -l < "$work/ref.lastoutput")"
printf 'xqzspell --help (no dictionary):     peak memory %d KB\n' "$bare_m"
awk -v a="$ours_t" -v b="$ref_t" -v ma="$ours_m" -v mb="$ref_m" 'BEGIN {
  if (b > 0) printf "time ratio ours/hunspell: %.2f (goal: at most 1.00)\n", a / b;
  if (mb > 0) printf "peak memory ratio ours/hunspell: %.2f (goal: at most 1.50)\n", ma / mb }'
