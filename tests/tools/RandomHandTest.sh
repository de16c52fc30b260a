#!/usr/bin/env bash
# tools/random-hand on stand-ins for the game, the display and the hand's input tool: the stand-in display keeps
# its picture in the file the hand reads (Xvfb's -fbdir), and the stand-in input tool draws on it while the
# game answers, as a game's window redraws what a click or a key changed. A game that runs and ends on the
# hand's quit signal passes; a game folder that is not there, a game that did not start, one that crashed
# without a sanitizer's line and one that stopped drawing and answering each fail the hand with why; bad
# options are refused with words and 2.
#   tests/tools/RandomHandTest.sh SOURCE_DIR
set -uo pipefail
source_dir=$(cd "${1:?the source folder}" && pwd)
tool=$source_dir/tools/random-hand
scratch=$(mktemp -d -t random-hand-test.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

mkdir -p "$scratch/bin" "$scratch/game"
export RANDOM_HAND_STATE=$scratch/state
# The display: its picture in DIR/Xvfb_screen0 with -fbdir DIR, the folder told to the other stand-ins.
cat > "$scratch/bin/Xvfb" << 'STAND_IN'
#!/usr/bin/env bash
fbdir=
while [ $# -gt 0 ]; do
  case $1 in -fbdir) fbdir=$2; shift 2 ;; *) shift ;; esac
done
if [ -n "$fbdir" ]; then
  echo "the root window" > "$fbdir/Xvfb_screen0"
  echo "$fbdir" > "$RANDOM_HAND_STATE/fbdir"
fi
exec sleep 600
STAND_IN
# The input tool: each input reaches the game, which draws it while it answers.
cat > "$scratch/bin/xdotool" << 'STAND_IN'
#!/usr/bin/env bash
echo "$*" >> "$RANDOM_HAND_STATE/inputs"
if [ -e "$RANDOM_HAND_STATE/answering" ] && [ -f "$RANDOM_HAND_STATE/fbdir" ]; then
  echo "drawn after: $*" >> "$(cat "$RANDOM_HAND_STATE/fbdir")/Xvfb_screen0"
fi
exit 0
STAND_IN
# The game, by its seed text: Well runs until the quit signal and ends with 0; Crash ends on a segmentation
# fault after its third input, with no sanitizer to say so; Hang draws its first picture and no more; Unstarted
# ends with 1 before it draws.
cat > "$scratch/bin/talvorensia" << 'STAND_IN'
#!/usr/bin/env bash
seed=
while [ $# -gt 0 ]; do
  case $1 in --battle|--sea-battle) seed=$2; shift 2 ;; *) shift ;; esac
done
case $seed in
  Unstarted*) echo "talvorensia: the game folder lacks its data set" >&2; exit 1 ;;
esac
trap 'exit 0' TERM
: > "$RANDOM_HAND_STATE/inputs"
touch "$RANDOM_HAND_STATE/answering"
if [ -f "$RANDOM_HAND_STATE/fbdir" ]; then echo "the battle of $seed" >> "$(cat "$RANDOM_HAND_STATE/fbdir")/Xvfb_screen0"; fi
case $seed in
  Hang*) rm -f "$RANDOM_HAND_STATE/answering" ;;
esac
while true; do
  if [[ $seed == Crash* ]] && [ "$(wc -l < "$RANDOM_HAND_STATE/inputs")" -ge 3 ]; then
    rm -f "$RANDOM_HAND_STATE/answering"
    kill -SEGV $$
  fi
  sleep 0.05
done
STAND_IN
chmod +x "$scratch/bin/"*
export PATH=$scratch/bin:$PATH

# One run of the hand: its output in OUT, its exit status in the variable code.
hand() {
  local out=$1
  shift
  rm -rf "$RANDOM_HAND_STATE"
  mkdir -p "$RANDOM_HAND_STATE"
  "$tool" --binary "$scratch/bin/talvorensia" "$@" > "$out" 2>&1
  code=$?
}
expect() {
  local what=$1 want=$2 text=$3 out=$4
  [ "$code" -eq "$want" ] || fail "$what ended with $code, not $want: $(cat "$out")"
  grep -qF -- "$text" "$out" || fail "$what: no \"$text\" in: $(cat "$out")"
}

hand "$scratch/well.txt" --game-dir "$scratch/game" --seconds 2 --seed Well
expect "a game that runs" 0 "random-hand: 1 games," "$scratch/well.txt"
grep -q "each ended well, no sanitizer report" "$scratch/well.txt" || fail "a game that runs: not said to end well"

hand "$scratch/no-folder.txt" --game-dir /no/such --seconds 12
expect "a game folder that is not there" 2 'random-hand: no game folder "/no/such"' "$scratch/no-folder.txt"

hand "$scratch/unstarted.txt" --game-dir "$scratch/game" --seconds 12 --seed Unstarted
expect "a game that did not start" 1 "random-hand: game 1 did not start: it ended with code 1 before it drew anything" \
  "$scratch/unstarted.txt"
expect "a game that did not start" 1 "the game folder lacks its data set" "$scratch/unstarted.txt"

hand "$scratch/crash.txt" --game-dir "$scratch/game" --seconds 60 --seed Crash
expect "a game that crashed" 1 "random-hand: game 1 ended by itself with code 139 (signal 11)" "$scratch/crash.txt"

hand "$scratch/hang.txt" --game-dir "$scratch/game" --seconds 60 --hang 2 --seed Hang
expect "a game that hung" 1 "random-hand: game 1 stopped drawing and answering: its picture did not change in" \
  "$scratch/hang.txt"

# Options read by the game's rule: each refused with its words and 2, before any game is started.
refused() {
  local text=$1
  shift
  hand "$scratch/refused.txt" "$@"
  expect "$*" 2 "random-hand: $text" "$scratch/refused.txt"
  [ -s "$RANDOM_HAND_STATE/inputs" ] && fail "$*: a game was played"
}
refused '--seconds needs a number of seconds from 1 to 86400, not "abc"' --game-dir "$scratch/game" --seconds abc
refused '--seconds needs a number of seconds from 1 to 86400, not "0"' --game-dir "$scratch/game" --seconds 0
refused '--seconds needs a number of seconds from 1 to 86400' --game-dir "$scratch/game" --seconds
refused '--slice needs a number of seconds from 1 to 3600, and the value given is empty' --game-dir "$scratch/game" --slice ""
refused '--hang needs a number of seconds from 1 to 3600, not "1x"' --game-dir "$scratch/game" --hang 1x
refused '--seed needs a seed text, and --sea after it is an option' --game-dir "$scratch/game" --seed --sea
refused '--display needs a display, :N, not "93"' --game-dir "$scratch/game" --display 93
refused '--sea and --both each choose the battles: give one of them' --game-dir "$scratch/game" --sea --both
refused 'unknown option "--second" (--help lists the options)' --game-dir "$scratch/game" --second 3
refused '--seconds is given twice: give it once' --game-dir "$scratch/game" --seconds 3 --seconds 4
refused '--game-dir DIR is needed' --seconds 3

if [ $failures -gt 0 ]; then
  exit 1
fi
echo "random-hand: passed"
