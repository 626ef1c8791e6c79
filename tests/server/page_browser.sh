#!/bin/bash
# The scores server's pages as a browser sees them: headless Chromium parses and draws them.
#
# Usage: page_browser.sh WRITER OUT_DIR
# WRITER is run as "WRITER OUT_DIR" and writes the pages there (tests/server/write_pages.cpp).
# Each page's DOM, as Chromium parsed it, must hold no <script> or <img> element, the policy's
# <meta>, and every hostile name as text; screenshots at a desktop's and a phone's size stay
# in OUT_DIR for a person to look at. Exits 77 (skipped) where Chromium is not installed.
set -u

writer=$1
out=$2
chromium=${CHROMIUM:-/usr/bin/chromium}
# A page Chromium has not finished in this long counts as hung.
browserTimeout=60

if [ ! -x "$chromium" ]; then
    echo "page_browser: $chromium not installed: skipped"
    exit 77
fi

failures=0
fail() {
    echo "page_browser: FAIL: $*"
    failures=$((failures + 1))
}

mkdir -p "$out" || exit 1
rm -f "$out"/*.html "$out"/*.dom "$out"/*.png "$out"/chromium.log
"$writer" "$out" || { echo "page_browser: $writer failed"; exit 1; }

# One run of Chromium in a profile of its own, thrown away after; its noise goes to a log.
browse() {
    local profile status
    profile=$(mktemp -d) || return 1
    timeout "$browserTimeout" "$chromium" --headless --no-sandbox --disable-gpu --disable-quic \
        --no-first-run --disable-background-networking --disable-component-update \
        --disable-sync --user-data-dir="$profile" "$@" 2>>"$out/chromium.log"
    status=$?
    rm -rf "$profile"
    return $status
}

# The names as text in Chromium's serialised DOM: & < > escaped, quotes as they are.
scriptText='<bdi>&lt;script&gt;alert(1)&lt;/script&gt;</bdi>'
imageText='<bdi>&lt;img src=x onerror=alert(1)&gt;</bdi>'
quotesText="<bdi>\"'&amp;</bdi>"
# As UTF-8 bytes, whatever the locale: U+202E, then nine U+1F47E and U+2B50.
rightToLeftText=$'<bdi>\xe2\x80\xaeevil 123</bdi>'
invader=$'\xf0\x9f\x91\xbe'
emojiText="<bdi>$invader$invader$invader$invader$invader$invader$invader$invader$invader"$'\xe2\xad\x90</bdi>'

# page file, then the texts its DOM must hold
check() {
    local page=$1 dom
    shift
    dom="$out/$page.dom"
    if ! browse --dump-dom "file://$out/$page" >"$dom" || ! grep -q '</html>' "$dom"; then
        fail "$page: Chromium gave no DOM (see $out/chromium.log)"
        return
    fi
    grep -qi '<script' "$dom" && fail "$page: a <script> element"
    grep -qi '<img' "$dom" && fail "$page: an <img> element"
    grep -q 'http-equiv="Content-Security-Policy"' "$dom" || fail "$page: no policy <meta>"
    local text
    for text in "$@"; do
        grep -qF -- "$text" "$dom" || fail "$page: no text $text"
    done
    local size
    for size in 1000,1200 390,844; do
        local png="$out/${page%.html}-${size/,/x}.png"
        browse --screenshot="$png" --window-size="$size" "file://$out/$page" \
            >/dev/null
        [ -s "$png" ] || fail "$page: no screenshot at $size"
    done
}

check tables.html "$scriptText" "$imageText" "$quotesText" "$rightToLeftText" "$emojiText" \
    'Swinging mode' 'Static mode' '57 entries in all'
check tables-empty.html 'No games were sent yet.'
check game.html "<h1>$scriptText</h1>" 'Download the replay' 'crvmain --replay FILE'
check game-hidden.html "<h1>$emojiText</h1>" '<dd>hidden</dd>'
check message.html 'No such game' '404 Not Found'

# The playfield: all 180 cells, whatever the playfield string held.
for page in game.html game-hidden.html; do
    cells=$(grep -o '<rect' "$out/$page.dom" | wc -l)
    [ "$cells" -eq 180 ] || fail "$page: $cells cells drawn, not 180"
done

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "page_browser: every page as expected; screenshots in $out"
