#!/bin/bash
# Games sent to a real crvscores on loopback: a game played while not taking part makes no
# request and keeps nothing; the next, taking part, is sent once, listed with the score the
# game handed back, shown on the server's page in Chromium and in the "Online scores" dialog.
source "$(dirname "$0")/e2e_lib.sh"
start_session

PLAYER_NAME=Ottoline
PLAYER_KEY=0123456789abcdef0123456789abcdef
# The server verifies a replay by playing it through, which a sanitizer build makes slow.
SERVER_SECONDS=30
# A page Chromium has not finished in this long counts as hung.
BROWSER_SECONDS=60
# Screenshots kept for a person to look at, outside the working directory removed at the end.
PAGE_SHOT=/tmp/online_game_page.png
DIALOG_SHOT=/tmp/online_game_dialog.png
MENU_SHOT=/tmp/online_game_menu.png

step "crvscores starts on a port of its own"
mkdir -p "$WORK_DIR/server"
server_log=$WORK_DIR/server/crvscores.log
"$RUN_DIR/crvscores" --listen 127.0.0.1:0 --db "sqlite:$WORK_DIR/server/scores.sqlite" \
    >/dev/null 2>"$server_log" &
HELPER_PIDS+=("$!")
listening_port() {
    sed -n 's|^crvscores: listening on http://127\.0\.0\.1:\([0-9]*\)/$|\1|p' "$server_log" | grep .
}
port=$(wait_until "$SERVER_SECONDS" listening_port) ||
    { cat "$server_log" >&2; fail "crvscores is not listening after $SERVER_SECONDS s"; }
server=http://127.0.0.1:$port

# The body of GET PATH, by curl or else through bash's /dev/tcp; fails unless the status is 200.
http_get() {
    if command -v curl >/dev/null; then
        curl --silent --fail --max-time 5 "$server$1"
    else
        local response
        response=$(timeout 5 bash -c 'exec 3<>"/dev/tcp/127.0.0.1/$1" &&
            printf "GET %s HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n" "$2" >&3 &&
            cat <&3' _ "$port" "$1" | tr -d '\r') || return 1
        [[ $(head -n 1 <<<"$response") == "HTTP/1."?" 200 "* ]] || return 1
        sed '1,/^$/d' <<<"$response"
    fi
}

# The server's request log has one line a request: "DATE ADDRESS METHOD PATH STATUS BYTES";
# this counts those of the method to the path, with a query or without.
requests() {
    local method=$1 path=$2
    awk -v m="$method" -v p="$path" '$3 == m && ($4 == p || index($4, p "?") == 1)' "$server_log" |
        wc -l
}

online_settings_text() {
    printf 'take_part=%s\nserver=%s\nname=%s\nplayer_key=%s\n' "$1" "$server" "$PLAYER_NAME" \
        "$PLAYER_KEY"
}

outbox_empty() {
    [ -z "$(ls -A outbox 2>/dev/null)" ]
}

# The white question in the middle, in two pictures in a row: one alone may be a removal's flash.
question_shown() {
    (( $(message_pixels "$1") > 150 )) && (( $(message_pixels "$1") > 150 ))
}

# Steers and drops a few pieces in the game window, then Escape and Y end the game; the front
# end comes back with the result and, the score too low for the fresh local table, goes
# straight to the main menu. Prints the menu's window id.
play_and_quit() {
    local game=$1 keys
    focus_window "$game"
    for keys in "Left Left" "Right Right Up"; do
        xdotool key --delay 150 $keys
        xdotool keydown Down
        sleep 1.5
        xdotool keyup Down
        sleep 0.3
    done
    keys_to "$game" Escape
    wait_until 10 question_shown "$game" || fail "Escape put no question on the screen"
    keys_to "$game" y
    wait_process_gone crvmain
    wait_program_window corvanth "$WINDOW_TITLE"
}

step "a game played while not taking part makes no request and keeps nothing"
default_settings_text 1 >corvanth.cfg
online_settings_text 0 >online.cfg
"$RUN_DIR/crvmain" >>"$WORK_DIR/programs.log" 2>&1 &
menu=$(play_and_quit "$(wait_program_window crvmain "$WINDOW_TITLE")")
[ ! -e outbox ] || fail "not taking part, the front end made \"outbox\": $(ls -A outbox)"
(( $(requests POST /api/v1/games) == 0 )) ||
    fail "not taking part, a game was sent: $(cat "$server_log")"

step "taking part, the next game played from the menu is sent"
online_settings_text 1 >online.cfg
keys_to "$menu" Return
menu=$(play_and_quit "$(wait_program_window crvmain "$WINDOW_TITLE")")
score=$(handed_back_score)
echo "final score $score"
(( score > 0 )) || fail "final score $score after dropping pieces"

# Prints the score of the player's entry in the swinging table, once it is listed.
listed_score() {
    http_get /api/v1/tables/swinging | python3 -c '
import json, sys
table = json.load(sys.stdin)
scores = [e["score"] for e in table["entries"] if e["name"] == sys.argv[1]]
if not scores:
    sys.exit(1)
print(scores[0])' "$PLAYER_NAME"
}
listed=$(wait_until "$SERVER_SECONDS" listed_score) || {
    tail -n 20 "$server_log" >&2
    fail "$PLAYER_NAME is not in the server's swinging table after $SERVER_SECONDS s"
}
[ "$listed" = "$score" ] ||
    fail "the server lists $PLAYER_NAME with $listed, the game handed back $score"
wait_until "$SERVER_SECONDS" outbox_empty ||
    fail "the sent game is still in the outbox: $(ls -A outbox)"
# Exactly one: the game played while not taking part was neither sent then nor kept for later.
(( $(requests POST /api/v1/games) == 1 )) ||
    fail "expected one game sent, the server's log: $(cat "$server_log")"
timeout 15 import -window "$menu" "$MENU_SHOT" 2>/dev/null || fail "no screenshot of the menu"

step "the server's page shows the game in Chromium"
chromium=${CHROMIUM:-/usr/bin/chromium}
# One run of Chromium in a profile of its own, thrown away after; its noise goes to a log.
browse() {
    local profile status=0
    profile=$(mktemp -d)
    REMOVE_AT_EXIT+=("$profile")
    timeout "$BROWSER_SECONDS" "$chromium" --headless --no-sandbox --disable-gpu --disable-quic \
        --no-first-run --disable-background-networking --disable-component-update \
        --disable-sync --user-data-dir="$profile" "$@" 2>>"$WORK_DIR/chromium.log" || status=$?
    rm -rf "$profile"
    return $status
}
if [ -x "$chromium" ]; then
    dom=$WORK_DIR/page.dom
    if ! browse --dump-dom "$server/" >"$dom" || ! grep -q '</html>' "$dom"; then
        fail "Chromium gave no DOM of $server/ (see $WORK_DIR/chromium.log)"
    fi
    row=$(grep -F "<bdi>$PLAYER_NAME</bdi>" "$dom") ||
        fail "the page does not show $PLAYER_NAME"
    [[ $row == *">$score</td>"* ]] ||
        fail "the page's row of $PLAYER_NAME does not show $score: $row"
    browse --screenshot="$WORK_DIR/page.png" --window-size=1000,1200 "$server/" >/dev/null
    [ -s "$WORK_DIR/page.png" ] || fail "Chromium took no screenshot of $server/"
    cp "$WORK_DIR/page.png" "$PAGE_SHOT"
else
    echo "$chromium is not installed: the page is not looked at"
fi

step "Highscores, then Online scores..., from the menu: the dialog reads both world tables"
# From Play!, one Shift+Tab is "View highscores"; in "Highscores", from OK, "Online scores...".
keys_to "$menu" shift+Tab space
tables=$(wait_window "Highscores")
swinging_reads=$(requests GET /api/v1/tables/swinging)
static_reads=$(requests GET /api/v1/tables/static)
keys_to "$tables" shift+Tab space
online=$(wait_window "Online scores")
tables_read() {
    (( $(requests GET /api/v1/tables/swinging) > swinging_reads )) &&
        (( $(requests GET /api/v1/tables/static) > static_reads ))
}
wait_until "$SERVER_SECONDS" tables_read ||
    fail "the dialog did not read both tables within $SERVER_SECONDS s: $(tail -n 5 "$server_log")"
# The answers are drawn once they came: two pictures alike in a row.
dialog_settled() {
    local shot=$WORK_DIR/dialog.png previous=$WORK_DIR/dialog-previous.png
    [ -f "$shot" ] && mv "$shot" "$previous"
    timeout 15 import -window "$online" "$shot" 2>/dev/null || return 1
    [ -f "$previous" ] && [ "$(compare -metric AE "$previous" "$shot" null: 2>&1 || true)" = 0 ]
}
wait_until "$SERVER_SECONDS" dialog_settled || fail "the \"Online scores\" dialog never settled"
cp "$WORK_DIR/dialog.png" "$DIALOG_SHOT"

step "Escape closes both dialogs and keeps online.cfg, Escape on the menu ends the front end"
keys_to "$online" Escape
wait_window_gone "Online scores"
keys_to "$tables" Escape
wait_window_gone "Highscores"
expect_file online.cfg online_settings_text 1
keys_to "$(wait_program_window corvanth "$WINDOW_TITLE")" Escape
wait_process_gone corvanth
echo "screenshots: $PAGE_SHOT $DIALOG_SHOT $MENU_SHOT"
echo "PASS"
