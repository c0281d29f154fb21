#!/usr/bin/env bash
# Takes every phone shape's screens and lays them out side by side in this folder:
#   docs/screenshots/phones/shoot.sh [BINARY] [WORK]
# BINARY defaults to the release build; WORK (default /tmp/phone-shots) keeps each shot at its
# full size. Headless runs give the start, the two-hour field, the gear board, the offline offer
# and the two boost prompts; a window run (under Xvfb) gives the level-up cards, which the bot
# photographs with --shots. Takes about five minutes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=${1:-$here/../../../build/release/app/zandor_idle}
work=${2:-/tmp/phone-shots}
# SIZES (a list in quotes) takes other shapes; the sheets are only laid out for all four.
sizes=(${SIZES:-540x960 440x953 1080x2400 768x1024})
mkdir -p "$work"
# Debian's Python, which has python3-pil (scripts/bootstrap).
py=/usr/bin/python3

# Every run's log goes to the size's runs.log (grep it for "no art for sprite").
headless() { "$bin" --headless "$@" >>"$log" 2>&1; }

# Whether the offer TITLE has been shown and declined within FRAMES frames of a new game.
declined_within() {
  rm -rf "$4"
  "$bin" --headless --autoplay noads --seed 1 --size "$1" --frames "$3" --data "$4" --verbose >"$4.log" 2>&1 || true
  awk -v t="$2 pop up" '$0 == t { up = 1 } up && /reward_popup_no_thanks/ { found = 1 } END { exit !found }' "$4.log"
}

# The first frame by which the offer TITLE has been declined (SIZE TITLE SCRATCH).
declined_at() {
  local lo=1 hi=40000 mid
  while ((hi - lo > 1)); do
    mid=$(((lo + hi) / 2))
    if declined_within "$1" "$2" "$mid" "$3"; then hi=$mid; else lo=$mid; fi
  done
  echo "$hi"
}

shoot_size() {
  local s=$1 d="$work/$1"
  rm -rf "$d" && mkdir -p "$d"
  log="$d/runs.log"
  headless --size "$s" --frames 150 --data "$d/fresh" --screenshot "$d/start.png"
  # The boost prompts (double income after about two minutes, double fire rate after four):
  # the frame at which a player who declines every offer turns each one down, found by halving,
  # and the picture two frames before it.
  for prompt in income:"DOUBLE INCOME" fire:"DOUBLE FIRE RATE"; do
    local at
    at=$(declined_at "$s" "${prompt#*:}" "$d/probe")
    headless --size "$s" --autoplay noads --seed 1 --frames $((at - 2)) --data "$d/${prompt%%:*}" \
      --screenshot "$d/${prompt%%:*}.png"
  done
  headless --size "$s" --autoplay --seconds 7200 --seed 1 --data "$d/late" --stats "$d/late.json" \
    --series "$d/late.csv" --screenshot "$d/late.png"
  cp -r "$d/late" "$d/away"
  headless --size "$s" --away 120 --frames 600 --data "$d/away" --screenshot "$d/offline.png"
  # The gear board: the same two hours, stopped during one of the bot's long visits to the
  # machine. The series (a row every ten seconds) names the candidates, rows with the most
  # seconds of gear mode on both sides; a candidate holds when the two seconds before it were all
  # in gear mode, so that the glide there is over.
  local at=0 t end
  for t in $("$py" -c 'import csv, sys
rows = list(csv.DictReader(open(sys.argv[1])))
gear = [float(b["secondsInGearMode"]) - float(a["secondsInGearMode"]) for a, b in zip(rows, rows[1:])]
both = sorted(((min(gear[i], gear[i + 1]), int(rows[i + 1]["t"])) for i in range(len(gear) - 1)), reverse=True)
print(" ".join(str(t) for score, t in both[:8] if score > 2))' "$d/late.csv"); do
    for end in $((t - 2)) "$t"; do
      headless --size "$s" --autoplay --seconds "$end" --seed 1 --data "$d/gears$end" --stats "$d/gears$end.json"
    done
    if "$py" -c 'import json, sys
a, b = (json.load(open(f))["secondsInGearMode"] for f in sys.argv[1:])
sys.exit(0 if b - a >= 1.95 else 1)' "$d/gears$((t - 2)).json" "$d/gears$t.json"; then
      at=$t
      break
    fi
  done
  if ((at > 0)); then
    headless --size "$s" --autoplay --seconds "$at" --seed 1 --data "$d/gears" --screenshot "$d/gears.png"
  fi
  # A window run: the first level-up cards and the first offer window of a new game, with the
  # banner advert in its strip.
  xvfb-run -a -s "-screen 0 1200x2500x24" "$bin" --size "$s" --autoplay --seconds 150 --data "$d/window" \
    --shots "$d/w" >>"$log" 2>&1 || true
  cp "$d/w/levelup.png" "$d/levelup.png" 2>/dev/null || true
  cp "$d/w/popup.png" "$d/popup.png" 2>/dev/null || true
}

for s in "${sizes[@]}"; do shoot_size "$s" & done
wait

# One sheet per screen: each shot scaled to 480 pixels high, 8 pixels apart.
for shot in start late levelup gears offline income fire popup; do
  "$py" - "$here/$shot.png" "${sizes[@]/#/$work/}" "$shot" <<'PY'
import os, sys
from PIL import Image
out, folders, shot = sys.argv[1], sys.argv[2:-1], sys.argv[-1]
shots = [Image.open(os.path.join(f, shot + ".png")).convert("RGB") for f in folders]
shots = [s.resize((round(s.width * 480 / s.height), 480), Image.LANCZOS) for s in shots]
sheet = Image.new("RGB", (sum(s.width for s in shots) + 8 * (len(shots) - 1), 480), (11, 14, 20))
x = 0
for s in shots:
    sheet.paste(s, (x, 0))
    x += s.width + 8
sheet.save(out, optimize=True)
PY
done

# The README's two-hour fields, 9:16 and 9:20.
cp "$work/540x960/late.png" "$here/../two-hours.png"
cp "$work/1080x2400/late.png" "$here/../two-hours-9x20.png"
