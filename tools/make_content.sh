#!/usr/bin/env bash
# Makes the content pack's sounds and pictures: synthesised with sox, voiced with espeak-ng, encoded with lame.
#
# For authors only: the game and its tests read the committed files and never need these tools.
# Usage: tools/make_content.sh [data folder]   (default: the data/ folder beside this script's folder)
# Every file is made afresh from the tables below; sox runs in its repeatable mode (-R), so the same
# tool versions give the same files.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
data=${1:-$here/../data}
data=$(cd "$data" && pwd)

missing=()
for tool in sox lame espeak-ng python3; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
if ((${#missing[@]})); then
    echo "make_content.sh needs: ${missing[*]}" >&2
    echo "On Debian or Ubuntu: sudo apt-get install sox lame espeak-ng python3" >&2
    exit 1
fi

rate=22050
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every sound is mono at 22050 Hz; MP3s at 32 kbit/s keep the pack small.
mp3() { lame --quiet -m m -b 32 --resample 22.05 "$1" "$2"; }
synth() { # synth OUT SECONDS ARGS... : a sox synth line, normalised gently
    local out=$1 len=$2
    shift 2
    sox -R -q -n -r $rate -c 1 -b 16 "$out" synth "$len" "$@"
}
voice() { # voice OUT VOICE PITCH SPEED TEXT
    espeak-ng -v "$2" -p "$3" -s "$4" -w "$work/raw.wav" "$5"
    sox -R -q "$work/raw.wav" -r $rate -c 1 -b 16 "$1"
}
finish() { # finish IN OUT: trim silence at the ends, soften the edges against clicks, level, and encode or copy
    sox -R -q "$1" "$work/fin.wav" silence 1 0.01 0.5% reverse silence 1 0.01 0.5% fade h 0.01 reverse fade h 0.005 norm -2
    case $2 in
    *.mp3) mp3 "$work/fin.wav" "$2" ;;
    *) sox -R -q "$work/fin.wav" -b 16 "$2" ;;
    esac
}
f() { python3 -c "print(round($1, 2))"; } # arithmetic on frequencies

# ---- unit sounds ---------------------------------------------------------------------------------------
# folder | base Hz | timbre | espeak voice | pitch | first cry | second cry
units_table() {
    cat <<'EOF'
PeatCutter|392|triangle|en-gb+f3|55|Turf for the fire!|I'll cut you a stack.
HeatherWitch|466|sine|en-gb+f4|80|Hee hee, a brew for you.|Mind my garden!
ShepherdsDog|587|square|en-gb+m3|70|Woof! Woof!|Rrruff!
MoorPikeman|220|sawtooth|en-gb-scotland|40|Pike ready!|None shall pass.
BogArcher|523|triangle|en-gb+f2|60|Bow strung.|Eyes on the fen.
CairnSlinger|175|square|en-gb-x-rp+m2|35|Stones, and more stones.|Heave ho!
DrystoneWarden|131|sawtooth|en-gb+m7|20|The wall holds.|Behind me!
MireGoblin|698|square|en-us+m4|95|Gnash gnash!|Hee hee hee!
FenWraith|247|sine|en-gb+whisper|30|Cold... so cold...|Join us...
BogTroll|82|sawtooth|en-gb+m1|5|Troll smash!|Hungry!
TitheCrow|784|square|en-gb+f5|99|Caw! Caw!|Mine, mine!
BarrowShieldback|110|sawtooth|en-gb+croak|15|Out of the barrow.|The dead march.
MarshLancer|330|triangle|en-gb-x-rp+m5|50|Lances down!|Ride!
CurlewRider|659|triangle|en-gb+m6|75|Cur-lee! Cur-lee!|Away we go!
TorGolem|65|square|en-gb+m2|0|Grind.|Stone wakes.
TinkerKnocker|880|square|en-gb+m4|90|Knock knock!|Shiny!
GorseHog|196|sawtooth|en-gb+m3|25|Snort!|Grunt grunt!
MarshWisp|1047|sine|en-gb+f1|99|Follow the light...|This way...
HeatherBallista|147|triangle|en-gb-x-rp|30|Bolt loaded.|Wind the winch!
EOF
}

unit_sounds() { # unit_sounds FOLDER BASE TIMBRE VOICE PITCH CRY1 CRY2
    local dir=$data/Units/$1 b=$2 w=$3 v=$4 p=$5 cry1=$6 cry2=$7
    local n
    # placed: a rising call, then the unit's own cry
    for n in 1 2; do
        local cry=$cry1
        ((n == 2)) && cry=$cry2
        synth "$work/a.wav" 0.18 "$w" "$b-$(f "$b*1.5")" fade 0 0.18 0.06 vol 0.4
        voice "$work/b.wav" "$v" "$p" $((150 + 20 * n)) "$cry"
        sox -R -q "$work/a.wav" "$work/b.wav" "$work/c.wav"
        finish "$work/c.wav" "$dir/placed$n.mp3"
    done
    # selected: two short notes, a fifth or an octave apart
    for n in 1 2; do
        local up
        up=$(f "$b*$([ $n = 1 ] && echo 1.5 || echo 2)")
        synth "$work/a.wav" 0.09 "$w" "$b" fade 0 0.09 0.03 vol 0.5
        synth "$work/b.wav" 0.12 "$w" "$up" fade 0 0.12 0.05 vol 0.5
        sox -R -q "$work/a.wav" "$work/b.wav" "$work/c.wav"
        finish "$work/c.wav" "$dir/selected$n.mp3"
    done
    # attack: a whoosh of noise tuned to the unit, and a struck note
    for n in 1 2 3; do
        local cut len
        cut=$(f "$b*(2+$n)")
        len=$(f "0.12+0.05*$n")
        synth "$work/a.wav" "$len" pinknoise fade 0.02 "$len" 0.08 sinc "$(f "$cut*0.5")-$cut" vol 0.8
        synth "$work/b.wav" 0.2 pluck "$(f "$b*(1+0.25*$n)")" fade 0 0.2 0.15 vol 0.7
        sox -R -q "$work/a.wav" "$work/b.wav" "$work/c.wav"
        finish "$work/c.wav" "$dir/attack$n.mp3"
    done
    # invade: a low horn that swells and bends upward
    for n in 1 2; do
        synth "$work/a.wav" 0.8 "$w" "$(f "$b/2")-$(f "$b/2*(1+0.2*$n)")" tremolo $((4 + 2 * n)) 40 fade 0.2 0.8 0.2 lowpass 2000
        finish "$work/a.wav" "$dir/invade$n.mp3"
    done
    # hurt: a short yelp that falls
    for n in 1 2; do
        synth "$work/a.wav" 0.35 "$w" "$(f "$b*(1.6+0.3*$n)")-$(f "$b*0.9")" tremolo 18 60 fade 0 0.35 0.1
        finish "$work/a.wav" "$dir/hurt$n.mp3"
    done
    # killed: a long fall with a dusty noise tail
    for n in 1 2; do
        synth "$work/a.wav" 1.0 "$w" "$b-$(f "$b/(2+$n)")" fade 0 1.0 0.6
        synth "$work/b.wav" 1.0 brownnoise fade 0.3 1.0 0.7 vol 0.3
        sox -R -q -m "$work/a.wav" "$work/b.wav" "$work/c.wav"
        finish "$work/c.wav" "$dir/killed$n.mp3"
    done
    # move: footfalls, muffled thumps at the unit's own pace
    for n in 1 2; do
        synth "$work/step.wav" 0.07 brownnoise lowpass "$(f "200+$b/2")" fade 0 0.07 0.05
        sox -R -q -n -r $rate -c 1 -b 16 "$work/gap.wav" trim 0 "$(f "0.1+0.06*$n")"
        sox -R -q "$work/step.wav" "$work/gap.wav" "$work/step.wav" "$work/gap.wav" "$work/step.wav" "$work/c.wav"
        finish "$work/c.wav" "$dir/move$n.mp3"
    done
}

units_table | while IFS='|' read -r folder base timbre v pitch cry1 cry2; do
    if [ ! -f "$data/Units/$folder/unit.txt" ]; then
        echo "no unit.txt in $data/Units/$folder" >&2
        exit 1
    fi
    rm -f "$data/Units/$folder/"*.mp3
    unit_sounds "$folder" "$base" "$timbre" "$v" "$pitch" "$cry1" "$cry2"
    echo "sounds: Units/$folder"
done

# ---- interface cues ------------------------------------------------------------------------------------
snd=$data/sounds
mkdir -p "$snd"
rm -f "$snd"/*.wav "$snd"/*.mp3

# The speech-mode sounds say their mode over a tone of their own, so each is known at once.
mode_cue() { # mode_cue FILE HZ TEXT
    synth "$work/a.wav" 0.9 sine "$2" fade 0.05 0.9 0.3 vol 0.25
    voice "$work/b.wav" en-gb 50 175 "$3"
    sox -R -q -m "$work/a.wav" "$work/b.wav" "$work/c.wav"
    finish "$work/c.wav" "$snd/$1"
}
mode_cue SAPI.wav 330 "Voice"
mode_cue NVDA.wav 440 "N V D A"
mode_cue WE.wav 550 "Window Eyes"
mode_cue JAWS.wav 660 "Jaws"

notes() { # notes OUT TIMBRE SECONDS HZ...: a run of plucked or toned notes
    local out=$1 timbre=$2 len=$3
    shift 3
    local parts=() i=0 hz
    for hz in "$@"; do
        synth "$work/n$i.wav" "$len" "$timbre" "$hz" fade 0 "$len" "$(f "$len*0.6")"
        parts+=("$work/n$i.wav")
        i=$((i + 1))
    done
    sox -R -q "${parts[@]}" "$out"
}
# The store opens with coins rising and closes with them falling; the report with a page turning.
notes "$work/a.wav" pluck 0.08 1319 1568 1976 2637
finish "$work/a.wav" "$snd/openstore.wav"
notes "$work/a.wav" pluck 0.08 2637 1976 1568 1319
finish "$work/a.wav" "$snd/closestore.wav"
synth "$work/a.wav" 0.25 pinknoise highpass 1500 fade 0.05 0.25 0.15 vol 0.5
notes "$work/b.wav" sine 0.1 523 784
sox -R -q "$work/a.wav" "$work/b.wav" "$work/c.wav"
finish "$work/c.wav" "$snd/openreport.wav"
notes "$work/a.wav" sine 0.1 784 523
synth "$work/b.wav" 0.25 pinknoise highpass 1500 fade 0.05 0.25 0.15 vol 0.5
sox -R -q "$work/a.wav" "$work/b.wav" "$work/c.wav"
finish "$work/c.wav" "$snd/closereport.wav"

# Report cues: a horn call opens a turn, a low gong closes it; each currency has a colour of its own.
synth "$work/a.wav" 0.7 sawtooth 220-330 tremolo 5 30 fade 0.05 0.7 0.2 lowpass 1800
finish "$work/a.wav" "$snd/beginturn.mp3"
synth "$work/a.wav" 1.2 sine 98 sine 147 fade 0 1.2 1.0 tremolo 3 20
finish "$work/a.wav" "$snd/endturn.mp3"
notes "$work/a.wav" sine 0.12 1760 2093 2637
finish "$work/a.wav" "$snd/fluffy.mp3"
synth "$work/a.wav" 0.6 sine 600-900 tremolo 11 80 fade 0 0.6 0.2
finish "$work/a.wav" "$snd/confusion.mp3"
synth "$work/a.wav" 0.6 sawtooth 70 tremolo 25 70 lowpass 800 fade 0 0.6 0.2
finish "$work/a.wav" "$snd/anger.mp3"
notes "$work/a.wav" square 0.16 523 659 784 1047
synth "$work/b.wav" 0.8 square 1047 sine 1319 fade 0 0.8 0.5 vol 0.7
sox -R -q "$work/a.wav" "$work/b.wav" "$work/c.wav"
finish "$work/c.wav" "$snd/victory.mp3"
echo "sounds: sounds"

# ---- mission music ---------------------------------------------------------------------------------------
# A tune of plucked notes over a soft drone, made to loop: no fade, and the bar count fills the loop.
music() { # music OUT SECONDS_PER_NOTE DRONE_HZ NOTE...
    local out=$1 len=$2 drone=$3
    shift 3
    notes "$work/tune.wav" pluck "$len" "$@"
    local total
    total=$(soxi -D "$work/tune.wav")
    synth "$work/drone.wav" "$total" sine "$drone" sine "$(f "$drone*1.5")" tremolo 0.25 30 vol 0.25
    sox -R -q -m -v 0.8 "$work/tune.wav" "$work/drone.wav" "$work/mix.wav" norm -3
    lame --quiet -m m -b 32 --resample 22.05 "$work/mix.wav" "$out"
}
# Two Becks: a slow walking air in a minor mode, sixteen bars, played twice (about 23 seconds).
becks=(220 262 294 330 294 262 247 220 196 220 262 294 262 247 220 220
    330 392 440 392 330 294 262 294 330 294 262 247 220 196 220 220)
seq=()
for _ in 1 2; do seq+=("${becks[@]}"); done
music "$data/Missions/TwoBecks/music.mp3" 0.36 110 "${seq[@]}"
# Market Cross: a brisker dance tune in a major mode, played three times (about 24 seconds).
cross=(392 494 587 494 392 440 494 440 392 330 294 330 392 392 294 294
    587 659 587 494 440 494 587 494 440 392 330 392 440 392 392 392)
seq=()
for _ in 1 2 3; do seq+=("${cross[@]}"); done
music "$data/Missions/MarketCross/music.mp3" 0.25 98 "${seq[@]}"
echo "music: Missions"

# ---- pictures --------------------------------------------------------------------------------------------
python3 "$here/make_pictures.py" "$data/Units"

du -sh "$data"
