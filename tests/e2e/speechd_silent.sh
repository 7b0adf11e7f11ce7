#!/usr/bin/env bash
# Speech daemons that take the game's connection and never answer, answer everything but a text to
# speak, or stop answering after the welcome: start-up completes with the voice's failure shown and
# read from the title, keys keep working, and SIGTERM ends the game in a message box, in the file
# chooser and in a battle report.
# Usage: speechd_silent.sh PROGRAM_FOLDER BUILD_FOLDER
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/common.sh"

main_title="Tolvane's Grindlemoor (v0.8 beta)"
# The voice's bound set short for this test (the game's own is 3 seconds): what it checks is the same.
export GRINDLEMOOR_VOICE_BOUND_MS=1000
silent="The speech daemon (speech-dispatcher) did not answer within 1 second."
no_voice="The speech voice is not available."
welcome=$e2e_welcome

e2e_skip_unless Xvfb xdotool perl
e2e_begin "$1"
e2e_start_x

# Usage: fake_daemon silent|stuck|tired. A daemon on a private socket that logs every line it is sent
# as "connection: line" in $daemon_log: "silent" never answers; "stuck" answers every request until a
# text to speak, and from its SPEAK on hears nothing more on that connection, as a daemon does whose
# voice is stuck on a missing sound card; "tired" speaks the first text (the welcome) and then gets
# stuck so.
daemon_log="$e2e_work/daemon.log"
fake_daemon() {
    local sock="$e2e_work/daemon-$1.sock"
    : >"$daemon_log"
    e2e_start perl -MSocket -MIO::Socket::UNIX -MIO::Select -e '
        my ($path, $mode, $log) = @ARGV;
        my $l = IO::Socket::UNIX->new(Type => SOCK_STREAM, Local => $path, Listen => 16) or die "listen: $!";
        open(my $lf, ">>", $log) or die; $lf->autoflush(1);
        my $sel = IO::Select->new($l); my (%buf, %id, %data, %stuck); my ($n, $texts) = (0, 0);
        while (1) {
            for my $s ($sel->can_read) {
                if ($s == $l) { my $c = $l->accept; $sel->add($c); $id{$c} = $n++; next; }
                my $chunk;
                if (!sysread($s, $chunk, 4096)) { $sel->remove($s); close $s; next; }
                $buf{$s} .= $chunk;
                while ($buf{$s} =~ s/^(.*?)\r\n//) {
                    my $line = $1;
                    print $lf "$id{$s}: $line\n";
                    next if $mode eq "silent" || $stuck{$s};
                    if ($data{$s}) {
                        if ($line eq ".") { $data{$s} = 0; syswrite($s, "225-1\r\n225 OK MESSAGE QUEUED\r\n"); }
                        next;
                    }
                    if (lc($line) eq "speak") {
                        # Stuck on a text, the daemon reads nothing more from that connection.
                        if ($mode eq "stuck" || $texts++ > 0) { $stuck{$s} = 1; next; }
                        $data{$s} = 1;
                        syswrite($s, "230 OK RECEIVING DATA\r\n");
                        next;
                    }
                    syswrite($s, "208 OK\r\n");
                }
            }
        }' "$sock" "$1" "$daemon_log"
    disown "$started_pid"
    e2e_until 100 test -S "$sock" || e2e_fail "the fake daemon did not start"
    export SPEECHD_ADDRESS="unix_socket:$sock" SPEECHD_CMD=/bin/false
}

title() { xdotool getwindowname "$win" 2>/dev/null; }
step() {
    xdotool key "$1"
    e2e_until 50 e2e_title_is "$win" "$2" || e2e_fail "after $1 the title is \"$(title)\", not \"$2\""
}
log_has() { e2e_log_has "$1"; }
# A file the game was writing when it ended: every line it holds is whole.
whole() { [ ! -s "$1" ] || [ "$(tail -c 2 "$1" | od -An -tx1 | tr -d ' ')" = "0d0a" ] || e2e_fail "$1 ends in a broken line"; }
# SIGTERM in the state the test has reached ends the game (e2e_close_game checks its status).
fresh_game() {
    rm -f "$e2e_work/game/progress.ini" "$e2e_work/game/debuglog.txt" "$e2e_work/game/Battlereport.txt"
    e2e_start_game
    e2e_focus_game_window
}

# 1. A daemon that never answers: the voice step fails after its bound, and its box is read from the
# title (no progress.ini: the voice mode, where nothing else could speak it). SIGTERM in the box.
fake_daemon silent
fresh_game
e2e_until 100 e2e_title_is "$win" "$silent" || e2e_fail "the title is \"$(title)\", not the voice's failure"
log_has "Starting up Sapi support" && log_has "ERROR: $silent" || e2e_fail "the log does not record the voice's failure"
grep -qF ": SET SELF CLIENT_NAME" "$daemon_log" || e2e_fail "the game never reached the fake daemon"
e2e_close_game
whole "$e2e_work/game/debuglog.txt"

# 2. The same daemon: every box is answered by key, start-up finishes, the keys work, and SIGTERM in
# the file chooser ends the game.
fresh_game
e2e_until 100 e2e_title_is "$win" "$silent" || e2e_fail "the title is \"$(title)\", not the voice's failure"
# With no voice, what is said after the boxes is read from the title as well, the welcome first.
for _ in 1 2 3 4 5; do
    e2e_title_is "$win" "$welcome" && break
    xdotool key Return
    e2e_until 30 e2e_title_is "$win" "$welcome" || e2e_title_is "$win" "$no_voice" || true
done
e2e_title_is "$win" "$welcome" || e2e_fail "the title is \"$(title)\" after the boxes were answered"
e2e_until 50 log_has "Start up finished." || e2e_fail "start-up did not finish"
[ "$(grep -c "^ERROR: $no_voice" <(tr -d '\r' <"$e2e_work/game/debuglog.txt"))" -eq 2 ] ||
    e2e_fail "the later uses of the missing voice are not logged once each"
xdotool key Tab  # to the title mode, where the menus can be read
step Down "Start a new game."
step Down "Load a saved game."
xdotool key Return
e2e_until 50 eval '[[ "$(title)" == "Choose a file."* ]]' || e2e_fail "the file chooser did not open: \"$(title)\""
e2e_close_game
whole "$e2e_work/game/progress.ini"

# 3. A daemon that answers everything but a text: the welcome's step fails after the bound, with its
# box read from the title; answered, start-up finishes without a voice.
fake_daemon stuck
fresh_game
e2e_until 100 e2e_title_is "$win" "$silent" || e2e_fail "the title is \"$(title)\", not the voice's failure"
tr -d '\r' <"$e2e_work/game/debuglog.txt" | grep -qxF -A1 "First chat test" ||
    e2e_fail "the welcome's step was not logged"
[ "$(tr -d '\r' <"$e2e_work/game/debuglog.txt" | grep -xF -A1 "First chat test" | tail -n 1)" = "ERROR: $silent" ] ||
    e2e_fail "the welcome's step did not log the voice's failure"
xdotool key Return
e2e_until 50 log_has "Start up finished." || e2e_fail "start-up did not finish"
# The voice mode with no voice left: each key's text is read from the title.
step Down "Start a new game."
e2e_close_game

# 4. A daemon that speaks the welcome and then no more: start-up has nothing to complain of, keys work
# in the voice mode and after, the voice comes back on a new connection at its rate and volume, and
# SIGTERM in a battle report ends the game with the report file whole.
fake_daemon tired
fresh_game
e2e_until 100 log_has "Start up finished." || e2e_fail "start-up did not finish"
grep -q "^ERROR" <(tr -d '\r' <"$e2e_work/game/debuglog.txt") && e2e_fail "start-up logged an error with the welcome spoken"
xdotool key Down  # spoken into the stuck daemon, never waited for
xdotool key Tab
step Down "Load a saved game."
step Up "Start a new game."
reconnected() { grep -q "^1: SET SELF RATE 70$" "$daemon_log" && grep -q "^1: SET SELF VOLUME 100$" "$daemon_log"; }
e2e_until 100 reconnected || e2e_fail "the voice did not reconnect at rate 70 and volume 100: $(cat "$daemon_log")"
step Return "Choose your mission."
step Return "Choose difficulty"
step Return "The game has begun.  Place your troops."
step shift+Return "Battle report"
e2e_close_game
whole "$e2e_work/game/Battlereport.txt"
echo "PASS: with a silent or stuck daemon start-up completes, keys work and SIGTERM ends the game at once"
