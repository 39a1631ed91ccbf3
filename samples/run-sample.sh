#!/usr/bin/env bash
# Runs the built program once on the bundled sample selection, scripted, in a
# temporary folder of its own, and shows what it wrote there. The picture of
# the chain (SVG) is kept in the output folder.
# Usage: samples/run-sample.sh [path/to/kz47] [output folder]
#        (defaults: out/native/kz47, the program's folder)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
program="${1:-$here/../out/native/kz47}"
if [ ! -x "$program" ]; then
  echo "run-sample.sh: no program at $program (build the kz47 target first)" >&2
  exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The program finds JWC_TEMP.TXT and kz47.dat beside itself, not in the current folder.
cp "$program" "$work/kz47"
cp "$here/JWC_TEMP.TXT" "$work/JWC_TEMP.TXT"

show() {  # a written file without its byte-order mark and CRs
  sed -e '1s/^\xEF\xBB\xBF//' -e 's/\r$//' "$1"
}

output="${2:-$(dirname "$program")}"
mkdir -p "$output"
picture="$(cd "$output" && pwd)/kz47-sample.svg"

echo "== kz47 < samples/script.txt"
(cd "$work" && ./kz47 < "$here/script.txt")
echo
echo "== JWC_TEMP.TXT as written back for Jw_cad"
show "$work/JWC_TEMP.TXT"
echo
echo "== kz47.dat (the saved settings)"
show "$work/kz47.dat"
cp "$work/kz47-sample.svg" "$picture"
echo
echo "== the picture of the chain (open it in a browser): $picture"
