# Shared helpers of the end-to-end scripts: a private X server, a private speech daemon, the program
# in a scratch copy of its folder, and the cleanup of everything they started.

e2e_work=""
# The first sentence of the welcome, which every start says first.
e2e_welcome="Welcome to Grindlemoor, version (0.8 beta), by Tolvane"
e2e_pids=()       # processes to end on exit, each the leader of its own process group
game_pid=""

e2e_skip_unless() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "skipped: $tool is not installed"
            exit 0
        fi
    done
}

e2e_fail() {
    echo "FAIL: $*" >&2
    if [ -n "$e2e_work" ]; then
        local f
        for f in "$e2e_work"/game.out "$e2e_work"/game/debuglog.txt; do
            [ -s "$f" ] && { echo "--- $(basename "$f")" >&2; tail -n 30 "$f" >&2; }
        done
    fi
    exit 1
}

e2e_cleanup() {
    [ -n "${E2E_KEEP:-}" ] && rm -rf /tmp/e2e-kept && cp -r "$e2e_work" /tmp/e2e-kept
    local pid
    for pid in "${e2e_pids[@]}"; do
        kill -TERM -- "-$pid" 2>/dev/null
    done
    for pid in "${e2e_pids[@]}"; do
        for _ in $(seq 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -KILL -- "-$pid" 2>/dev/null
    done
    [ -n "$e2e_work" ] && rm -rf "$e2e_work"
}

# Usage: e2e_begin PROGRAM_FOLDER. Copies the program folder into a scratch folder, so the build's
# own folder never sees the test's progress.ini or logs.
e2e_begin() {
    [ -x "$1/grindlemoor" ] || { echo "FAIL: no program at $1/grindlemoor" >&2; exit 1; }
    e2e_work=$(mktemp -d "${TMPDIR:-/tmp}/grindlemoor-e2e.XXXXXX")
    trap e2e_cleanup EXIT
    trap 'exit 1' INT TERM
    cp -a "$1" "$e2e_work/game"
    rm -f "$e2e_work/game/progress.ini" "$e2e_work/game/debuglog.txt"
    # The game's own texts, without the hints that follow them (a script may turn them on again).
    printf 'hints=off\r\n' >"$e2e_work/game/options.ini"
}

# Runs a command in its own process group and remembers it for the cleanup; sets started_pid.
e2e_start() {
    setsid "$@" &
    started_pid=$!
    e2e_pids+=("$started_pid")
}

# Waits up to $1 tenths of a second for the command after it to succeed.
e2e_until() {
    local tenths=$1
    shift
    local i
    for ((i = 0; i < tenths; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    "$@"
}

# A private X server on a free display; exports DISPLAY.
e2e_start_x() {
    local fifo="$e2e_work/displayfd"
    : >"$fifo"
    e2e_start Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" 2>"$e2e_work/xvfb.out"
    disown "$started_pid"  # how the helpers end at cleanup is not the test's news
    e2e_until 100 test -s "$fifo" || e2e_fail "Xvfb did not start"
    DISPLAY=":$(head -n 1 "$fifo")"
    export DISPLAY
}

# A private speech daemon that speaks into no sound card and logs every text it is given in
# $e2e_work/speechd/protocol.log; exports SPEECHD_ADDRESS. Nothing is ever autospawned.
e2e_start_speechd() {
    local d="$e2e_work/speechd"
    mkdir -p "$d/conf/modules" "$d/logs"
    [ -f /etc/speech-dispatcher/modules/espeak-ng.conf ] && cp /etc/speech-dispatcher/modules/espeak-ng.conf "$d/conf/modules/"
    cat >"$d/conf/speechd.conf" <<CONF
AudioOutputMethod "alsa"
AudioALSADevice "null"
CustomLogFile "protocol" "$d/protocol.log"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
CONF
    e2e_start speech-dispatcher -s -t 0 -C "$d/conf" -S "$d/sock" -c unix_socket -L "$d/logs" -P "$d/pid" \
        >"$d/daemon.out" 2>&1
    disown "$started_pid"
    e2e_until 100 test -S "$d/sock" || e2e_fail "the private speech-dispatcher did not start"
    export SPEECHD_ADDRESS="unix_socket:$d/sock"
    export SPEECHD_CMD=/bin/false
}

# Starts the program from its scratch folder with silent audio; sets game_pid.
e2e_start_game() {
    export SDL_AUDIODRIVER=dummy
    e2e_start "$e2e_work/game/grindlemoor" >"$e2e_work/game.out" 2>&1
    game_pid=$started_pid
}

# Closes the game's window the way a window manager's close button does, and checks that the game
# then ends by itself with status 0. A bare X server has no window manager to send the close
# request; SDL turns SIGTERM into the very quit event the close request becomes.
e2e_close_game() {
    kill -TERM "$game_pid" 2>/dev/null
    game_gone() { ! kill -0 "$game_pid" 2>/dev/null; }
    e2e_until 100 game_gone || e2e_fail "the game still runs after its window was closed"
    wait "$game_pid"
    local status=$?
    [ "$status" -eq 0 ] || e2e_fail "the game ended with status $status after its window was closed"
}

# The program's window id, once it is mapped. Each search is tried again rather than left to xdotool's
# own waiting: a search gives up at once when a window it looks at is destroyed meanwhile (another
# program's closing on the same display).
e2e_game_window() {
    local i w
    for ((i = 0; i < 200; i++)); do
        w=$(xdotool search --onlyvisible --pid "$game_pid" --name "." 2>/dev/null | head -n 1)
        [ -n "$w" ] && { echo "$w"; return 0; }
        sleep 0.1
    done
    return 1
}

# A private voice when speech-dispatcher is installed (start-up then raises no message box that would
# cover the welcome); otherwise the game is told of a daemon that cannot be reached or started.
e2e_start_voice_if_installed() {
    if command -v speech-dispatcher >/dev/null 2>&1; then
        e2e_start_speechd
    else
        export SPEECHD_CMD=/bin/false SPEECHD_ADDRESS="unix_socket:$e2e_work/no-daemon"
    fi
}

# Waits for the game's window and gives it the keyboard; sets win. A bare X server has no window
# manager to do the focusing.
e2e_focus_game_window() {
    win=$(e2e_game_window)
    [ -n "$win" ] || e2e_fail "the game's window did not appear"
    xdotool windowactivate --sync "$win" >/dev/null 2>&1 || xdotool windowfocus --sync "$win" >/dev/null 2>&1
}

e2e_title_is() {
    [ "$(xdotool getwindowname "$1" 2>/dev/null)" = "$2" ]
}

# The lines of the game's key trace ($trace, the file GRINDLEMOOR_TRACE names) so far.
e2e_trace_lines() { [ -f "$trace" ] && wc -l <"$trace" || echo 0; }

# Presses a key in $win and waits until the game has handled it: its trace line is written when the
# game next waits. A chord with Shift is two keys to the game, Shift's own and the other, so it makes
# two lines. Usage: e2e_press_traced KEY [LINES] [WHAT, for the failure]
e2e_press_traced() {
    local want=$(($(e2e_trace_lines) + ${2:-1}))
    xdotool key --window "$win" "$1"
    local i
    for ((i = 0; i < 1500; i++)); do
        [ "$(e2e_trace_lines)" -ge "$want" ] && return 0
        sleep 0.02
    done
    e2e_fail "${3:+$3: }no trace line for $1 (the game has $(e2e_trace_lines))"
}

# Whether the private speech daemon was given the text to say: its protocol log ($log) holds it.
e2e_daemon_said() { grep -qF "DATA:|$1" "$log" 2>/dev/null; }

# Whether the game's own log (debuglog.txt in its scratch folder) holds the line.
e2e_log_has() { [ -f "$e2e_work/game/debuglog.txt" ] && tr -d '\r' <"$e2e_work/game/debuglog.txt" | grep -qxF "$1"; }

# Waits for the game to finish its start-up (up to 30 s: the sanitizers' build on a busy machine).
# The daemon hears the welcome while start-up still waits for its replies: a daemon that goes away
# before they come is a voice that failed at start-up, which the game reports in a message box, not
# the daemon lost in the middle of a game.
e2e_until_started() { e2e_until 300 e2e_log_has "Start up finished." || e2e_fail "start-up did not finish"; }
