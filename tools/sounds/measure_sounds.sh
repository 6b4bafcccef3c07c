#!/bin/sh
# Prints length, peak, RMS level and size of every sound file, to check the generated sounds without
# listening: peaks must stay below full scale and every effect should differ from the others.
# Usage: tools/sounds/measure_sounds.sh [SOUND_DIR]   (default: assets/Sound)
set -eu
dir=${1:-$(dirname "$0")/../../assets/Sound}
printf '%-30s %9s %10s %10s %8s\n' file seconds 'peak dBFS' 'RMS dBFS' bytes
for f in "$dir"/*.ogg; do
  sox "$f" -n stats 2>&1 | awk -v name="$(basename "$f")" -v secs="$(soxi -D "$f")" -v size="$(wc -c <"$f")" '
    /^Pk lev dB/  { pk = $4 }
    /^RMS lev dB/ { rms = $4 }
    END { printf "%-30s %9.3f %10.2f %10.2f %8d\n", name, secs, pk, rms, size }'
done
