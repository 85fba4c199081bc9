#!/usr/bin/env bash
# Line coverage of a fuzz target over a corpus, from a build with clang's source-based coverage
# (fuzz/README.md): runs every input of the corpus once, merges the profiles and prints the
# report for each folder given (default: Classes/client), with their total lines.
#   fuzz/coverage.sh BINARY CORPUS_DIR [FOLDER...]
set -euo pipefail
bin=$1
corpus=$2
shift 2
folders=("$@")
[ ${#folders[@]} -gt 0 ] || folders=(Classes/client)
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
LLVM_PROFILE_FILE="$work/%p.profraw" ASAN_OPTIONS=detect_leaks=0 \
  UBSAN_OPTIONS=halt_on_error=1:suppressions=$root/fuzz/ubsan.supp \
  "$bin" "$corpus" -runs=0 -close_fd_mask=3 >/dev/null 2>&1 || true
llvm-profdata merge -sparse "$work"/*.profraw -o "$work/all.profdata"
for folder in "${folders[@]}"; do
  echo "== $folder"
  report=$(llvm-cov report "$bin" -instr-profile="$work/all.profdata" "$root/$folder" | sed "s|$root/||")
  # With no file of the folder in the binary, llvm-cov reports every file instead.
  if grep -q "^${folder%/}/" <<<"$report"; then
    echo "$report"
  else
    echo "no file of $folder is linked into $bin"
  fi
done
