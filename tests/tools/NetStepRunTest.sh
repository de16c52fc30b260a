#!/usr/bin/env bash
# tools/net-step-run --restore on a stand-in for the game: three "machines" that print what the game's --host
# and --join print and save the start-state scripts the test gives them as their saved games (the stand-in's
# --write-start-script writes a save's bytes back as its script). Run from a working folder of its own with a
# relative --out, under a UTF-8 locale where there is one, with scripts that hold letters outside ASCII
# (one byte a letter, as the game writes them). Saved worlds alike, or alike but for a tile's first civilian,
# pass and say how many lines and sea zones each script held; a script not written, empty, cut short or
# without a sea zone, zones or lines that differ anywhere in the scripts, and a world restored otherwise on a
# joining machine fail the run, each named; so do a joining machine killed during the game, one that leaves out
# a turn's digest, a game whose joining machines' powers were all lost (no saved copy compared), a lone
# civilian on another tile in a copy, and a machine that played to the end and names no world. Bad options are
# refused with words and 2, before any game is played.
#   tests/tools/NetStepRunTest.sh SOURCE_DIR
set -uo pipefail
source_dir=$(cd "${1:?the source folder}" && pwd)
tool=$source_dir/tools/net-step-run
scratch=$(mktemp -d -t net-step-run-test.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
locale -a 2> /dev/null | grep -qix 'C.utf-\{0,1\}8' && export LC_ALL=C.UTF-8
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

mkdir -p "$scratch/bin" "$scratch/work"
# The stand-in. A world's name is its case; the host announces it as its address, so the joining machines
# know it too. The machine is its game folder's name (host, c1, c2); the slot the host saves in, or for a
# joining machine whether it holds a copy already (its second save is the restored game's).
cat > "$scratch/bin/talvorensia" << 'STAND_IN'
#!/usr/bin/env bash
set -u
# The script the machine of the case saves (a save's bytes are its script; "!refused" a save the game cannot
# open, "!silent" one whose script the game says it wrote and did not).
script_of() {
  local world=$1 machine=$2 slot=$3 civilians=("civi 3 1200" "civi 2 1201" "civi 4 1302" "civi 1 1303" "civi 3 1404")
  [ "$world/$machine/$slot" = "Script Refused/c2/1" ] && { echo '!refused'; return; }
  [ "$world/$machine/$slot" = "Script Silent/c1/0" ] && { echo '!silent'; return; }
  [ "$world/$machine/$slot" = "Script Empty/c1/1" ] && return
  if [ "$world" != "No Zones" ]; then
    printf 'zone 4 Port of Zo\xebl\n'
    printf 'zone 9 H\xe8rault Harbour\n'
    if [ "$world/$machine" = "Zones Apart/c2" ]; then echo "zone 2 Grey Sea"; else echo "zone 2 North Sea"; fi
  fi
  [ "$world/$machine/$slot" = "Script Cut/c1/0" ] && return
  if [ "$machine" != host ] && [[ $world == Civilians* ]]; then
    civilians=("civi 2 1200" "civi 3 1201" "civi 1 1302" "civi 4 1303" "civi 2 1404")
  fi
  # A lone civilian one tile on in a joining machine's copy.
  [ "$world/$machine/$slot" = "Lone Civilian Moved/c1/1" ] && civilians[4]="civi 3 1405"
  printf '%s\n' "${civilians[@]}"
  if [ "$world/$machine" = "Civilians Then An Army/c1" ]; then echo "army 17 2 3"; else echo "army 17 2 2"; fi
  echo "port 1500"
  echo "year $slot"
}
game= world= address= slot=-1 load=
while [ $# -gt 0 ]; do
  case $1 in
    --game-dir) game=$2; shift 2 ;;
    --host) world=$2; shift 2 ;;
    --join) address=$2; shift 2 ;;
    --save-slot) slot=$2; shift 2 ;;
    --load) load=$2; shift 2 ;;
    --compare-saves)
      shift
      first=$1
      shift
      for file in "$@"; do echo "$file: agrees with $first"; done
      exit 0 ;;
    --write-start-script)
      # Found as the game finds it: a relative name in the working folder (no game folder named).
      [ -f "$2" ] || { echo "talvorensia: there is no saved game \"$2\"" >&2; exit 1; }
      case $(head -n 1 "$2") in
        '!refused') echo "talvorensia: \"$2\" is damaged and cannot be read" >&2; exit 1 ;;
        '!silent') ;;
        *) cp "$2" script ;;
      esac
      echo 'start-state script written to "script"'
      exit 0 ;;
    *) shift ;;
  esac
done
machine=$(basename "$game")
made=w0
if [ -n "$world" ]; then
  if [ -n "$load" ] && [ ! -f "$game/$load" ]; then echo "talvorensia: there is no saved game \"$load\"" >&2; exit 1; fi
  echo "hosting at $world"
  [ "$slot" -ge 0 ] && script_of "$world" host "$slot" > "$game/Save/mult$slot.tlv"
  own=0
else
  world=$address
  slot=0
  [ -f "$game/Save/cli_7.tlv" ] && slot=1
  # (The joining machines of one world keep no copy of the host's saves.)
  [ "$world" = "No Copies Kept" ] || script_of "$world" "$machine" "$slot" > "$game/Save/cli_7.tlv"
  own=${machine#c}
  [ "$world/$machine/$slot" = "World Apart/c2/1" ] && made=w1
fi
# Three turns, each with its digest; then the last line, with the world as made or restored. A joining
# machine killed after its first turn, one that leaves out a turn, two whose powers are lost in the third turn
# and one that names no world, each in the restored game.
case "$world/$machine/$slot" in
  "Joiner Killed/c2/1") echo "turn 1 digest 0a1b2c31"; kill -9 $$ ;;
esac
played="1 2 3"
[ "$world/$machine/$slot" = "Turns Unreported/c1/1" ] && played="1 3"
for turn in $played; do
  # A joining machine apart from the host in the second turn before the save.
  if [ "$world/$machine/$slot/$turn" = "Apart Before The Save/c1/0/2" ]; then echo "turn 2 digest ffffffff"; continue; fi
  echo "turn $turn digest 0a1b2c3$turn"
done
if [ "$world/$slot" = "No Saves Compared/1" ] && [ "$machine" != host ]; then
  echo "turns 4 slot $own lost"
  exit 0
fi
named=" world $made"
[ "$world/$machine/$slot" = "No World/c2/1" ] && named=
echo "turns 3 slot $own digest 0a1b2c33$named refused 0"
STAND_IN
chmod +x "$scratch/bin/talvorensia"

# The report of one world: its lines from the world's to the next world's.
block_of() {
  awk -v world="$1" 'index($0, world ": host reported ") == 1 { on = 1; print; next } /^[^ ].*: host reported / { on = 0 } on' "$2"
}

# Two runs side by side: the worlds that pass (alike, and alike but for a tile's first civilian) and those
# that fail.
cd "$scratch/work"
"$tool" --binary "$scratch/bin/talvorensia" --restore 1 --turns 1 --out runs/passing \
  "Zoë Hèrault" "Civilians Only" > passing.txt 2>&1 &
passing=$!
"$tool" --binary "$scratch/bin/talvorensia" --restore 1 --turns 1 --out runs/failing \
  "Script Refused" "Script Silent" "Script Empty" "Script Cut" "No Zones" "Zones Apart" "Civilians Then An Army" \
  "World Apart" "Joiner Killed" "Turns Unreported" "No Saves Compared" "Lone Civilian Moved" "No World" \
  "Apart Before The Save" "No Copies Kept" > failing.txt 2>&1 &
failing=$!
wait $passing
code=$?
[ $code -eq 0 ] || fail "the worlds alike ended with $code"
block=$(block_of "Zoë Hèrault" passing.txt)
for when in "at the restore" "at the end"; do
  grep -qF "saved worlds $when: each joining machine's copy compared (2) agrees with the host's, start scripts alike" <<< "$block" ||
    fail "Zoë Hèrault, $when: not alike"
done
[ "$(grep -c "(lines/sea zones of each script, read whole: 11/3 11/3 11/3)" <<< "$block")" -eq 2 ] ||
  fail "Zoë Hèrault: every script's 11 lines and 3 sea zones not counted"
grep -qF "worlds as made alike" <<< "$block" || fail "Zoë Hèrault: the worlds as made not compared"
[ "$(block_of "Civilians Only" passing.txt | grep -c "start scripts alike but for the")" -eq 2 ] ||
  fail "Civilians Only: not alike but for the civilians"

# The worlds that fail, each with its reason.
wait $failing
code=$?
[ $code -eq 1 ] || fail "the worlds that differ ended with $code"
expect() {
  local world=$1 text=$2
  block_of "$world" failing.txt | grep -qF -- "$text" || fail "$world: no \"$text\""
}
expect "Script Refused" "saved worlds at the end: DIFFER"
expect "Script Refused" "not written, exit 1: talvorensia: \""
expect "Script Refused" "\" is damaged and cannot be read"
expect "Script Silent" "saved worlds at the restore: DIFFER"
expect "Script Silent" "not written, though the game said it was"
expect "Script Empty" "saved worlds at the end: DIFFER"
expect "Script Empty" ": empty"
expect "Script Cut" "saved worlds at the restore: DIFFER"
expect "Script Cut" "cut short: its last line is not the year's"
expect "No Zones" "saved worlds at the restore: DIFFER"
expect "No Zones" "without a sea zone"
expect "Zones Apart" "saved worlds at the restore: DIFFER"
expect "Zones Apart" "1 differ in their zones"
expect "Zones Apart" "script 3: > zone 2 Grey Sea"
expect "Civilians Then An Army" "saved worlds at the end: DIFFER"
expect "Civilians Then An Army" "2 lines other than a tile's first civilian"
expect "World Apart" "world as made DIFFERS on c2"
# What failed and passed before: a joining machine killed, turns a joining machine played and did not report,
# saved worlds of which none was compared, a lone civilian on another tile and a machine that names no world.
expect "Joiner Killed" "the c2 ended with 137 (killed by signal 9)"
expect "Joiner Killed" "c2 reported no digest for turns 2-3 of the game, which it was to report"
expect "Joiner Killed" "NO WORLD as made reported by c2"
expect "Turns Unreported" "c1 reported no digest for turn 2 of the game, which it was to report"
expect "Turns Unreported" ", 2 in step,"
expect "No Saves Compared" "c1 3 turns (its power lost, turn 3)"
expect "No Saves Compared" "saved worlds at the end: NONE COMPARED"
expect "No Saves Compared" "worlds as made: NONE COMPARED"
# Joining machines that played to the end and kept no copy: nothing compared, said so, not a difference.
expect "No Copies Kept" "saved worlds at the restore: NONE COMPARED: no joining machine left a saved copy (c1 and c2 saved none)"
expect "No Copies Kept" "saved worlds at the end: NONE COMPARED: no joining machine left a saved copy (c1 and c2 saved none)"
block_of "No Copies Kept" failing.txt | grep -q "DIFFER" && fail "No Copies Kept: told as a difference"
expect "Lone Civilian Moved" "saved worlds at the end: DIFFER"
expect "Lone Civilian Moved" "2 lines other than a tile's first civilian"
expect "No World" "NO WORLD as made reported by c2"
# The turns before the save are compared too, as a game of their own.
expect "Apart Before The Save" "before the save: host reported 3 turns, 2 in step, parted at turn 2 (c1)"
# Each fault alone fails its world: the worlds' other checks pass.
for world in "Turns Unreported" "Lone Civilian Moved" "No World"; do
  block_of "$world" failing.txt | grep -q "saved worlds at the restore: each joining machine's copy compared (2) agrees" ||
    fail "$world: the restore's saves, alike, not passed"
done
for world in "Script Refused" "Script Empty" "World Apart"; do
  block_of "$world" failing.txt | grep -q "saved worlds at the restore: each joining machine's copy compared (2) agrees" ||
    fail "$world: the restore's saves, alike, not passed"
done

# Options read by the game's rule: each refused with its words and 2, before any game is played.
refused() {
  local text=$1 out code
  shift
  out=$("$tool" --binary "$scratch/bin/talvorensia" --out runs/refused "$@" 2>&1)
  code=$?
  [ $code -eq 2 ] || fail "$* ended with $code, not 2"
  grep -qF -- "net-step-run: $text" <<< "$out" || fail "$*: no \"$text\" in: $out"
}
refused 'unknown option "--turn" (--help lists the options)' --turn 2
refused '--turns needs a number of turns from 1 to 32767' --turns
refused '--turns needs a number of turns from 1 to 32767, and the value given is empty' --turns ""
refused '--turns needs a number of turns from 1 to 32767, and --restore after it is an option' --turns --restore 1
refused '--turns needs a number of turns from 1 to 32767, not "abc"' --turns abc
refused '--turns needs a number of turns from 1 to 32767, not "0"' --turns=0
refused '--turns needs a number of turns from 1 to 32767, not "99999999999"' --turns 99999999999
refused '--turns needs a number of turns from 1 to 32767, not "0x10"' --turns 0x10
refused '--timeout needs a number of seconds from 1 to 86400, not "abc"' --timeout abc
refused '--restore needs a number of turns from 1 to 32767, not "-1"' --restore -1
refused '--slow-link needs a number of milliseconds from 1 to 60000, not "1x"' --slow-link 1x
refused '--fall needs a great power and a game turn, POWER@TURN (0-6, 0-30000), not "7@1"' --fall 7@1
refused '--game-dir needs a game folder, and --turns after it is an option' --game-dir --turns 2
refused '--turns is given twice: give it once' --turns 1 --turns 2
refused 'no game folder "/no/such/folder"' --game-dir /no/such/folder
out=$("$tool" --binary "$scratch/bin/talvorensia" --out runs/refused --game-dir /no/such/folder 2>&1)
[ "$(wc -l <<< "$out")" -eq 1 ] || fail "a game folder that is not there: more than the tool's refusal: $out"
refused '--help takes no value' --help=yes
[ -e runs/refused ] && fail "a refused run made its output folder"

if [ $failures -gt 0 ]; then
  echo "--- the passing run"
  cat passing.txt
  echo "--- the failing run"
  cat failing.txt
  exit 1
fi
echo "net-step-run: passed"
