#!/usr/bin/env bash
# Every speaking path of the Windows program under wine, against stand-ins of our own registered in
# the private prefix (tests/wine/standins/): the SAPI voice (texts, flags, rates, the thread it is
# called on, its failures at start-up and mid-game, a slow and a stuck engine), JAWS's automation
# object, UI Automation notifications, a screen reader reported by the system, mode 3 refused without
# either, the chord of mode 2 sent once, the window closed while the voice is stuck, and a program
# folder that cannot be written.
# Usage: standins.sh BUILD_FOLDER WORK_FOLDER   (BUILD_FOLDER: build/windows, after scripts/windows.sh --tests)
# Needs DISPLAY (an X server) and WINEPREFIX (a booted prefix); tests/wine/run.sh provides both.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib/common.sh"

build=$(cd "$1" && pwd)
mkdir -p "$2"
e2e_work=$(cd "$2" && pwd)
standins="$build/standins"
for f in gm-sapi-standin.dll gm-jaws-standin.dll uiautomationcore.dll probe.exe; do
    [ -f "$standins/$f" ] || { echo "FAIL: no $standins/$f (build with GM_TESTS=ON)" >&2; exit 1; }
done

own_title="Tolvane's Grindlemoor (v0.8 beta)"
welcome="Welcome to Grindlemoor, version (0.8 beta), by Tolvane"
refused="Jaws does not seem to be responding, Sapi on."
spvoice='{96749377-3391-11D2-9EE3-00C04F797396}'
jaws_clsid='{6E1B2C7A-43D5-4F0B-9A1E-2C5D7B8E9F10}'
classes='HKLM\Software\Classes'
win() { winepath -w "$1" 2>/dev/null; }
reg() { wine reg "$@" >/dev/null 2>&1; }

# The voice's registration is wine's own before and after this script: the walk of the zip expects
# wine's voice, which cannot speak.
wine_voice=$(wine reg query "$classes\\CLSID\\$spvoice\\InprocServer32" /ve 2>/dev/null | tr -d '\r' |
    awk -F'REG_SZ' 'NF > 1 { sub(/^[ \t]+/, "", $2); print $2 }')
# The voice category likewise: wine's own, but for case 8.
category='{A910187F-0C7A-45AC-92CC-59EDAFB77B53}'  # CLSID_SpObjectTokenCategory
wine_category=$(wine reg query "$classes\\CLSID\\$category\\InprocServer32" /ve 2>/dev/null | tr -d '\r' |
    awk -F'REG_SZ' 'NF > 1 { sub(/^[ \t]+/, "", $2); print $2 }')
restore_category() {
    [ -n "$wine_category" ] || return 0
    reg add "$classes\\CLSID\\$category\\InprocServer32" /ve /d "$wine_category" /f
}
immutable=()
cleanup() {
    local d
    for d in "${immutable[@]}"; do chattr -i "$d" 2>/dev/null; chmod -R u+w "$d" 2>/dev/null; done
    register_voice "$wine_voice"
    restore_category
    reg delete "$classes\\FreedomSci.JawsApi" /f
    reg delete "$classes\\CLSID\\$jaws_clsid" /f
    wine "$standins/probe.exe" screenreader off >/dev/null 2>&1
    e2e_cleanup
}
trap cleanup EXIT
trap 'exit 1' INT TERM

register_voice() {
    [ -n "$1" ] || return 0
    reg add "$classes\\CLSID\\$spvoice\\InprocServer32" /ve /d "$1" /f
    reg add "$classes\\CLSID\\$spvoice\\InprocServer32" /v ThreadingModel /d Both /f
}
register_voice "$(win "$standins/gm-sapi-standin.dll")"
register_jaws() {
    reg add "$classes\\FreedomSci.JawsApi\\CLSID" /ve /d "$jaws_clsid" /f
    reg add "$classes\\CLSID\\$jaws_clsid\\InprocServer32" /ve /d "$(win "$standins/gm-jaws-standin.dll")" /f
    reg add "$classes\\CLSID\\$jaws_clsid\\InprocServer32" /v ThreadingModel /d Apartment /f
}
unregister_jaws() {
    reg delete "$classes\\FreedomSci.JawsApi" /f
    reg delete "$classes\\CLSID\\$jaws_clsid" /f
}
unregister_jaws

# The program folder of the build, copied: each game gets it fresh, without files of an earlier run.
folder="$e2e_work/Grindlemoor"
fresh_folder() {
    rm -rf "$folder"
    cp -a "$build/game" "$folder"
    rm -rf "$folder/progress.ini" "$folder/volume.ini" "$folder/debuglog.txt" "$folder/Battlereport.txt" "$folder/saves"
    mkdir -p "$folder/saves"
    # The cases read the game's own texts and calls; the hints are tested on their own.
    printf 'hints=off\r\n' >"$folder/options.ini"
}
sapi_log="$e2e_work/sapi.log"
jaws_log="$e2e_work/jaws.log"
uia_log="$e2e_work/uia.log"
trace="$e2e_work/trace.txt"
export GM_SAPI_LOG GM_JAWS_LOG GM_UIA_LOG
GM_SAPI_LOG=$(win "$sapi_log")
GM_JAWS_LOG=$(win "$jaws_log")
GM_UIA_LOG=$(win "$uia_log")
export GRINDLEMOOR_TRACE
GRINDLEMOOR_TRACE=$(win "$trace")
log="$folder/debuglog.txt"

title() { xdotool getwindowname "$win" 2>/dev/null; }
title_is() { [ "$(title)" = "$1" ]; }
title_matches() { [[ "$(title)" =~ $1 ]]; }
log_has() { [ -f "$log" ] && tr -d '\r' <"$log" | grep -qxF "$1"; }
said() { grep -c -F "$1" "$2" 2>/dev/null || true; }
# A log's last line, read anew on every try of a wait (a <(tail) would be read by the first try only).
last_line_has() { tail -n 1 "$1" | grep -qF "$2"; }
press() { xdotool key --window "$win" "$@" 2>/dev/null; }  # (it warns of the bare X server's focus)
step() {
    press "$1"
    e2e_until 50 title_is "$2" || e2e_fail "after $1 the title is \"$(title)\", not \"$2\""
}
spoken() {  # waits for the stand-in voice to be given the text with the flags of every message
    e2e_until 50 grep -qF "Speak flags=0x13 text=$1" "$sapi_log" ||
        e2e_fail "the voice was not given \"$1\": $(tail -n 5 "$sapi_log")"
}
mode_is() { [ "$(head -n 1 "$progress" 2>/dev/null | tr -d '\r')" = " $1 " ]; }

# Starts the game in the program folder with the settings given (mode and rate in progress.ini, or
# none) and finds its window; the environment of the call goes to the game and its stand-ins.
start() {
    local settings=$1
    shift
    : >"$sapi_log"
    : >"$jaws_log"
    : >"$uia_log"
    : >"$trace"
    progress="$folder/progress.ini"
    [ -n "$settings" ] && printf "%s" "$settings" >"$progress"
    e2e_start env "$@" wine "$folder/grindlemoor.exe" >"$e2e_work/game.out" 2>&1
    game_pid=$started_pid
    win=""
    find_window() {
        local w n
        for w in $(xdotool search --class grindlemoor 2>/dev/null); do
            n=$(xdotool getwindowname "$w" 2>/dev/null)
            [ -n "$n" ] && [ "$n" != "Default IME" ] && { win=$w; return 0; }
        done
        return 1
    }
    e2e_until 300 find_window || e2e_fail "no window of the game"
}
started() { e2e_until 100 log_has "Start up finished." || e2e_fail "start-up did not finish"; }
# Answers the start-up boxes until the title is the given one.
answer_boxes_until() {
    local _
    for _ in 1 2 3 4 5; do
        title_is "$1" && return 0
        press Return
        e2e_until 30 title_is "$1" || true
    done
    title_is "$1" || e2e_fail "the title is \"$(title)\", not \"$1\", after the boxes were answered"
}
game_gone() { ! kill -0 "$game_pid" 2>/dev/null; }
# The window's close button, as Windows sends it: the game must be gone within the bound (tenths;
# wine itself takes 2 to 4 s to end any program with a window here).
close_window() {
    local before=$SECONDS
    wine "$standins/probe.exe" close >/dev/null 2>&1 || e2e_fail "the close request found no window"
    e2e_until "${1:-100}" game_gone || e2e_fail "the game still runs $((SECONDS - before)) s after its window was closed"
    wait "$game_pid" 2>/dev/null
}
# The session ending (logoff), as Windows tells the window: the game must be gone as after a close.
end_session() {
    wine "$standins/probe.exe" endsession >/dev/null 2>&1 || e2e_fail "the session's end found no window"
    e2e_until 100 game_gone || e2e_fail "the game still runs after the session ended"
    wait "$game_pid" 2>/dev/null
}
# The longest time a key took from its arrival to the picture's repaint, in milliseconds.
slowest_key() {
    tr -d '\r' <"$trace" | awk '{ d = ($12 - $6) / 1000; if (d > m) m = d } END { printf "%.1f", m + 0 }'
}
keys_traced() { tr -d '\r' <"$trace" | grep -c '^key ' || true; }
within() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }'; }

# 1. The voice speaks: the first, silent Speak, rate 7 and volume 100, the saved rate, the welcome,
# each text with the flags asynchronous, not XML, purging; every call on the voice's own thread in
# an apartment of its own, never the window's. The rate keys change the voice's rate first, then say
# so, and are kept in progress.ini; the close button ends the game.
case1() {
    fresh_folder
    start $' 0 \r\n 5 \r\n'
    started
    spoken "$welcome"
    calls=$(tr -d '\r' <"$sapi_log" | grep -v -e '^[0-9]* thread=[0-9]* window-thread=[a-z]* apartment=[a-z]* DllGetClassObject$' |
        sed -E 's/^[0-9]+ thread=[0-9]+ window-thread=no apartment=sta //')
    expected=$(printf '%s\n' "made" "Speak flags=0x13 text=" "SetRate 7" "SetVolume 100" "SetRate 5" \
        "Speak flags=0x13 text=$welcome")
    [ "$calls" = "$expected" ] || e2e_fail "the voice's calls at start-up were: $(cat "$sapi_log")"
    [ "$(awk '{ print $2 }' "$sapi_log" | sort -u | wc -l)" -eq 1 ] || e2e_fail "the voice was called from more than one thread"
    press Down
    spoken "Start a new game."
    press plus
    spoken "Sapi rate raised to 6."
    tr -d '\r' <"$sapi_log" | grep -E 'SetRate|Speak' | tail -n 2 | head -n 1 | grep -q 'SetRate 6$' ||
        e2e_fail "the rate did not reach the voice before its announcement: $(tail -n 3 "$sapi_log")"
    e2e_until 30 eval '[ "$(sed -n 2p "$progress" | tr -d "\r")" = " 6 " ]' || e2e_fail "the raised rate was not kept"
    press minus minus
    spoken "Sapi rate lowered to 4."
    e2e_until 30 eval '[ "$(sed -n 2p "$progress" | tr -d "\r")" = " 4 " ]' || e2e_fail "the lowered rate was not kept"
    close_window
    echo "the voice: start-up's calls in order on the voice's thread (apartment sta), texts with flags 0x13, rate keys kept"
}

# 2. A system without SAPI (the voice's class not registered), and a SAPI that refuses to speak: the
# voice step's box says why, read from the title (caption mode), and start-up finishes without a voice.
case2() {
    fresh_folder
    for case in missing refuses; do
        if [ "$case" = missing ]; then
            reg delete "$classes\\CLSID\\$spvoice\\InprocServer32" /f
            start $' 1 \r\n 7 \r\n'
            box='^The SAPI voice could not be made \(error 0x[0-9A-F]{8}\)\.$'
        else
            start $' 1 \r\n 7 \r\n' GM_SAPI_REFUSE=0x80004001
            box='^The SAPI voice cannot speak \(error 0x80004001\)\.$'
        fi
        e2e_until 100 title_matches "$box" || e2e_fail "SAPI $case: the title is \"$(title)\", not the voice's box"
        tr -d '\r' <"$log" | grep -qE "^ERROR: ${box#^}" || e2e_fail "SAPI $case: the log has no ERROR line for it"
        answer_boxes_until "$welcome"
        started
        close_window
        rm -f "$log"
        register_voice "$(win "$standins/gm-sapi-standin.dll")"
    done
    echo "SAPI missing and refusing: the box of each read from the title, start-up finished"
}

# 3. A voice that fails after two texts (the first, silent call counted): the third text is shown in
# the title, and so is the next; when the voice speaks again, the game's own title comes back.
case3() {
    fresh_folder
    failing="$e2e_work/voice-fails"
    : >"$failing"
    start $' 0 \r\n 7 \r\n' GM_SAPI_FAIL_AFTER=3 GM_SAPI_FAIL_WHILE="$(win "$failing")"
    started
    spoken "$welcome"
    press Down
    spoken "Start a new game."
    title_is "$own_title" || e2e_fail "with the voice speaking the title is \"$(title)\""
    press Down
    e2e_until 50 title_is "Load a saved game." || e2e_fail "the text the voice failed on is not in the title: \"$(title)\""
    step Up "Start a new game."
    rm -f "$failing"
    press Down
    spoken "Load a saved game."
    e2e_until 30 title_is "$own_title" || e2e_fail "the voice speaks again, yet the title is \"$(title)\""
    close_window
    echo "a voice failing after two texts: the third in the title, the title given back when it speaks again"
}

# 4. A voice whose Speak takes 200 ms: eleven keys in a row are each handled, and the window answers
# every message, within 100 ms; the last key's text is the one spoken last.
case4() {
    fresh_folder
    start $' 0 \r\n 7 \r\n' GM_SAPI_SLOW_MS=200 GM_SAPI_SLOW_AFTER=2
    started
    spoken "$welcome"
    : >"$trace"
    wine "$standins/probe.exe" answers 3 >"$e2e_work/answers.txt" 2>/dev/null &
    prober=$!
    sleep 0.5
    press Down  # "Start a new game.", then between it and "Load a saved game."
    for _ in $(seq 5); do sleep 0.05; press Down; sleep 0.05; press Up; done
    wait "$prober"
    e2e_until 30 eval '[ "$(keys_traced)" -ge 11 ]' || e2e_fail "only $(keys_traced) of 11 keys were handled"
    slow=$(slowest_key)
    answered=$(tr -d '\r' <"$e2e_work/answers.txt")
    echo "a 200 ms Speak: the slowest of $(keys_traced) keys took $slow ms; the window $answered"
    within "$slow" 100 || e2e_fail "a key took $slow ms with a 200 ms voice"
    [[ "$answered" =~ longest\ ([0-9.]+)\ ms ]] && within "${BASH_REMATCH[1]}" 100 ||
        e2e_fail "the window did not answer within 100 ms: $answered"
    last_spoken() { tr -d "\r" <"$sapi_log" | grep "Speak flags" | tail -n 1 | grep -q "text=Start a new game.$"; }
    e2e_until 30 last_spoken || e2e_fail "the last key's text was not the last one spoken: $(grep "Speak flags" "$sapi_log" | tail -n 3)"
    close_window
}

# 5. A voice stuck in its first, silent Speak at start-up: the start-up step fails after 3 s, its box
# in the title, the window answering all along, and the close button ends the game while the voice's
# thread is still inside Speak. Then a Speak of 6 s mid-game: keys and messages are answered within
# 100 ms, the texts go to the title once the voice has been silent for 3 s, and logoff ends the game.
case5() {
    fresh_folder
    start $' 1 \r\n 7 \r\n' GM_SAPI_SLOW_MS=60000 GM_SAPI_SLOW_AFTER=0
    e2e_until 100 log_has "Starting up Sapi support" || e2e_fail "start-up did not reach the voice"
    begun=$SECONDS
    wine "$standins/probe.exe" answers 2.5 >"$e2e_work/answers.txt" 2>/dev/null &
    prober=$!
    e2e_until 100 title_is "The SAPI voice did not answer within 3 seconds." ||
        e2e_fail "a start-up Speak of 6 s: the title is \"$(title)\""
    took=$((SECONDS - begun))
    wait "$prober"
    answered=$(tr -d '\r' <"$e2e_work/answers.txt")
    echo "a stuck Speak at start-up: its box about ${took} s after the voice's step began; the window $answered"
    [[ "$answered" =~ longest\ ([0-9.]+)\ ms ]] && within "${BASH_REMATCH[1]}" 100 ||
        e2e_fail "the window did not answer within 100 ms while start-up waited: $answered"
    close_window
    grep -q "Speak returned" "$sapi_log" && e2e_fail "the game ended only after the voice's Speak returned"
    echo "a voice stuck at start-up: the close button ended the game with its Speak still running"
    rm -f "$log"

    start $' 0 \r\n 7 \r\n' GM_SAPI_SLOW_MS=6000 GM_SAPI_SLOW_AFTER=2
    started
    spoken "$welcome"
    : >"$trace"
    wine "$standins/probe.exe" answers 5.5 >"$e2e_work/answers.txt" 2>/dev/null &
    prober=$!
    sleep 0.3
    press Down
    spoken "Start a new game."
    for _ in $(seq 6); do sleep 0.4; press Down; sleep 0.4; press Up; done
    e2e_until 5 title_is "Start a new game." || e2e_fail "with the voice stuck for 5 s the title is \"$(title)\""
    wait "$prober"
    slow=$(slowest_key)
    answered=$(tr -d '\r' <"$e2e_work/answers.txt")
    echo "a 6 s Speak mid-game: the slowest of $(keys_traced) keys took $slow ms; the window $answered"
    within "$slow" 100 || e2e_fail "a key took $slow ms with a stuck voice"
    [[ "$answered" =~ longest\ ([0-9.]+)\ ms ]] && within "${BASH_REMATCH[1]}" 100 ||
        e2e_fail "the window did not answer within 100 ms with a stuck voice: $answered"
    end_session
    echo "a stuck voice: logoff ended the game"
}

# 6. Mode 3, and the chord of mode 2. With neither JAWS nor a screen reader, Tab refuses mode 3; JAWS
# registered while the game runs is found by the next Tab into mode 3 and takes the texts; a screen
# reader reported by the system, with UI Automation beside the game, gets them as notifications on
# the window; a refusing reader's texts go to the title until it speaks again. In mode 2 the chord
# goes out once per text and never comes back as the player's keys. (Wine keeps the system's
# screen-reader flag as each program first read it, so the screen reader gets a game of its own.)
case6() {
    fresh_folder
    cp "$standins/uiautomationcore.dll" "$folder/"
    reader_fails="$e2e_work/reader-fails"
    local overrides="$WINEDLLOVERRIDES;uiautomationcore=n"
    start $' 1 \r\n 7 \r\n' WINEDLLOVERRIDES="$overrides" \
        GM_JAWS_RESULT=false GM_JAWS_RESULT_WHILE="$(win "$reader_fails")"
    started
    e2e_until 50 title_is "$welcome" || e2e_fail "the title is \"$(title)\", not the welcome"
    hooked="$e2e_work/hook.txt"
    wine "$standins/probe.exe" hook 4 >"$hooked" 2>/dev/null &
    local hooker=$!
    e2e_until 50 grep -qs hooked "$hooked" || e2e_fail "no keyboard hook"
    press Tab
    e2e_until 30 mode_is 2 || e2e_fail "Tab did not reach mode 2"
    step Down "Start a new game."
    sleep 1.5
    step Down "Load a saved game."
    wait "$hooker"
    local chords
    chords=$(tr -d '\r' <"$hooked" | grep -c '^down 84 injected$' || true)
    echo "mode 2: $chords chords seen by the system's keyboard hook for 2 texts"
    [ "$chords" -le 2 ] || e2e_fail "the chord came back as keys and was sent again: $(tr -d '\r' <"$hooked" | head -n 30)"
    title_is "Load a saved game." || e2e_fail "after the chords the title is \"$(title)\""

    press Tab
    e2e_until 30 mode_is 0 || e2e_fail "Tab took mode 3 with no screen reader"
    spoken "$refused"
    echo "mode 3 refused with neither JAWS nor a screen reader: \"$refused\""

    register_jaws
    local m
    for m in 1 2; do press Tab; e2e_until 30 mode_is $m || e2e_fail "Tab did not reach mode $m"; done
    press Tab
    e2e_until 100 mode_is 3 || e2e_fail "Tab did not take mode 3 with JAWS registered"
    grep -q "GetIDsOfNames SayString" "$jaws_log" || e2e_fail "the JAWS registered after start-up was not looked up: $(cat "$jaws_log")"
    said_by_jaws() { e2e_until 30 last_line_has "$jaws_log" "SayString flush=0 text=$1"; }
    press Up
    said_by_jaws "Start a new game." || e2e_fail "JAWS was not given the text: $(cat "$jaws_log")"
    : >"$reader_fails"
    press Down
    e2e_until 30 title_is "Load a saved game." || e2e_fail "a refused SayString's text is not in the title: \"$(title)\""
    rm -f "$reader_fails"
    press Up
    said_by_jaws "Start a new game." || e2e_fail "JAWS lost the text: $(tail -n 3 "$jaws_log")"
    e2e_until 30 title_is "$own_title" || e2e_fail "JAWS speaks again, yet the title is \"$(title)\""
    close_window
    unregister_jaws
    echo "mode 3 through JAWS, found by Tab after start-up: SayString with flush 0, the title while it refuses"

    wine "$standins/probe.exe" screenreader on || e2e_fail "the system does not take a screen reader"
    start $' 2 \r\n 7 \r\n' WINEDLLOVERRIDES="$overrides" \
        GM_UIA_RESULT=0x80004005 GM_UIA_RESULT_WHILE="$(win "$reader_fails")"
    started
    # The welcome's chord comes back through the system's queue as the chords above do: the key after
    # it waits as the one after each chord above, so that the two are not taken for one.
    e2e_until 50 title_is "$welcome" || e2e_fail "the title is \"$(title)\", not the welcome"
    sleep 1.5
    press Tab
    # Tab into mode 3 looks for the reader again, which loads the UI Automation library under wine: a
    # few seconds on a busy machine.
    e2e_until 100 mode_is 3 ||
        e2e_fail "Tab did not take mode 3 with a screen reader and UI Automation: $(title); keys: $(tail -n 8 "$trace")"
    notified() { e2e_until 30 last_line_has "$uia_log" "Notification kind=4 processing=2 provider=yes id=Grindlemoor text=$1"; }
    press Down
    notified "Start a new game." || e2e_fail "no notification of the text: $(cat "$uia_log")"
    : >"$reader_fails"
    press Down
    e2e_until 30 title_is "Load a saved game." || e2e_fail "a failing notification's text is not in the title: \"$(title)\""
    rm -f "$reader_fails"
    press Up
    notified "Start a new game." || e2e_fail "no notification after the failure: $(tail -n 3 "$uia_log")"
    e2e_until 30 title_is "$own_title" || e2e_fail "notifications work again, yet the title is \"$(title)\""
    close_window
    wine "$standins/probe.exe" screenreader off
    echo "mode 3 through UI Automation: notifications with their texts, the title while they fail"
}

# 7. A program folder that cannot be written: settings, the log, the report and saves go to
# %APPDATA%\Grindlemoor, made on the first write, and the log's second line says so.
case7() {
    fresh_folder
    appdata=$(winepath -u "$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')" 2>/dev/null)
    player="$appdata/Grindlemoor"
    rm -rf "$player"
    mkdir -p "$player"
    if [ "$(id -u)" -eq 0 ]; then
        chattr +i "$folder/saves" "$folder" 2>/dev/null || e2e_fail "the program folder cannot be made read-only (chattr)"
    else
        chmod a-w "$folder/saves" "$folder"
    fi
    immutable+=("$folder/saves" "$folder")
    log="$player/debuglog.txt"
    start ""
    e2e_until 100 log_has "Start up finished." || e2e_fail "start-up did not finish with its log in $player"
    line2=$(sed -n 2p "$log" | tr -d '\r')
    wfolder=$(win "$folder")
    wplayer=$(win "$player")
    [ "$line2" = "Files: content from $wfolder, then $wplayer; player files in $wplayer" ] ||
        e2e_fail "the log's second line is \"$line2\""
    press Tab
    progress="$player/progress.ini"
    e2e_until 30 mode_is 1 || e2e_fail "the speech mode was not kept in $player"
    # The options are the player's too: the hints, on in a new player's folder, are turned off here.
    press F12
    e2e_until 30 title_matches '^Options, .*  Hints: on\.$' || e2e_fail "no options: \"$(title)\""
    step Return "Hints: off."
    step Escape "Options closed."
    e2e_until 30 grep -q '^hints=off' "$player/options.ini" || e2e_fail "the options were not kept in $player"
    step Down "Start a new game."
    step Return "Choose your mission."
    step Return "Choose difficulty"
    step Return "The game has begun.  Place your troops."
    step shift+Return "Battle report"
    e2e_until 30 test -s "$player/Battlereport.txt" || e2e_fail "no report in $player"
    step End "Close battle report"
    press Return
    step Escape "Main menu"
    for _ in 1 2 3 4 5; do title_is "Save current game." && break; press Down; e2e_until 20 title_is "Save current game." && break; done
    press Return
    e2e_until 30 title_matches '^Choose a file\.' || e2e_fail "no file chooser: \"$(title)\""
    xdotool type --window "$win" --delay 80 zug 2>/dev/null
    step Return "Game saved."
    [ -s "$player/saves/zug" ] || e2e_fail "the save is not in $player/saves: $(ls -R "$player")"
    [ -z "$(ls -A "$folder/saves")" ] || e2e_fail "the read-only program folder got a save"
    for f in progress.ini options.ini.new debuglog.txt Battlereport.txt; do
        [ -e "$folder/$f" ] && e2e_fail "the read-only program folder got $f"
    done
    close_window
    # The cases after this one start from a program folder that can be written again.
    local d
    for d in "${immutable[@]}"; do chattr -i "$d" 2>/dev/null; chmod -R u+w "$d" 2>/dev/null; done
    immutable=()
    rm -rf "$player"
    log="$folder/debuglog.txt"
    echo "a read-only program folder: progress.ini, debuglog.txt, Battlereport.txt and saves\\zug in $wplayer"
}

# 8. The player's own voice: the stand-in's voice category of two voice tokens, registered for this
# case only. In the options the voice row walks them; choosing the second hands its token to
# SetVoice, options.ini keeps its name, and the next start hands it over again before the welcome.
case8() {
    reg add "$classes\\CLSID\\$category\\InprocServer32" /ve /d "$(win "$standins/gm-sapi-standin.dll")" /f
    reg add "$classes\\CLSID\\$category\\InprocServer32" /v ThreadingModel /d Both /f
    fresh_folder
    start $' 0 \r\n 5 \r\n'
    started
    spoken "$welcome"
    press F12
    spoken "Options, 6 rows."
    press Down Down Down Down
    spoken "Voice: the system's default."
    local _
    for _ in 1 2 3 4; do
        press Right
        e2e_until 20 grep -qF "text=Voice: Gm Voice Beta, de-DE." "$sapi_log" && break
    done
    spoken "Voice: Gm Voice Beta, de-DE."
    e2e_until 30 grep -qF "SetVoice Gm Voice Beta" "$sapi_log" || e2e_fail "SetVoice was not given the second voice: $(tail -n 5 "$sapi_log")"
    tr -d '\r' <"$sapi_log" | grep -E 'SetVoice|Speak' | grep -B1 -F "text=Voice: Gm Voice Beta" | head -n 1 | grep -q 'SetVoice Gm Voice Beta$' ||
        e2e_fail "the second voice was not chosen before its sample: $(tail -n 5 "$sapi_log")"
    e2e_until 30 grep -qaF "voicename=Gm Voice Beta" "$folder/options.ini" || e2e_fail "options.ini keeps no voicename=: $(cat "$folder/options.ini")"
    press Escape
    close_window
    start $' 0 \r\n 5 \r\n'
    started
    spoken "$welcome"
    at_voice=$(tr -d '\r' <"$sapi_log" | grep -n 'SetVoice Gm Voice Beta$' | head -n 1 | cut -d: -f1)
    at_welcome=$(tr -d '\r' <"$sapi_log" | grep -nF "text=$welcome" | head -n 1 | cut -d: -f1)
    [ -n "$at_voice" ] && [ "$at_voice" -lt "$at_welcome" ] || e2e_fail "the kept voice was not handed over before the welcome: $(cat "$sapi_log")"
    close_window
    restore_category
    echo "the player's voice: the second of two tokens chosen in the options reached SetVoice, was kept and handed over before the next welcome"
}

# STANDINS_CASES="3 5" runs only those (while working on one).
for n in ${STANDINS_CASES:-1 2 3 4 5 6 7 8}; do "case$n"; done
echo "PASS: every speaking path against the stand-ins under wine, and the player's folder"
