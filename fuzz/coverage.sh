#!/usr/bin/env bash
# Line coverage of a fuzz target over a corpus, from a build with clang's source-based coverage
# (fuzz/README.md): runs every input of the corpus once, merges the profiles and prints the
# report for each folder given (default: Classes/client), with their total lines.
#   [JOBS=n] fuzz/coverage.sh BINARY CORPUS_DIR [FOLDER...]
# JOBS (default 1) runs the corpus in that many processes at once.
set -euo pipefail
bin=$1
corpus=$2
shift 2
folders=("$@")
[ ${#folders[@]} -gt 0 ] || folders=(Classes/client)
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
jobs=${JOBS:-1}
find "$corpus" -type f | sort >"$work/all.list"
split -n "r/$jobs" "$work/all.list" "$work/part."
for part in "$work"/part.*; do
  [ -s "$part" ] || continue
  # One process per part; a crashing input ends only its own part.
  LLVM_PROFILE_FILE="$work/%p.profraw" ASAN_OPTIONS=detect_leaks=0 \
    UBSAN_OPTIONS=halt_on_error=1:suppressions=$root/fuzz/ubsan.supp \
    xargs -a "$part" "$bin" -runs=0 -close_fd_mask=3 >/dev/null 2>&1 &
done
wait
llvm-profdata merge -sparse "$work"/*.profraw -o "$work/all.profdata"
for folder in "${folders[@]}"; do
  echo "== $folder"
  report=$(llvm-cov report "$bin" -instr-profile="$work/all.profdata" "$root/$folder" | sed "s|$root/||")
  # llvm-cov names the files below the folder; with no file of it in the binary it reports every
  # file instead, named from the top of the tree.
  if grep -qE "^(Classes|engine|platform|sim|fuzz|tests|build)/" <<<"$report"; then
    echo "no file of $folder is linked into $bin"
  else
    echo "$report"
  fi
done
