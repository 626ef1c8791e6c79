#!/bin/sh
# Checks one file of the desktop integration with the tool that reads its kind, and fails on
# any finding, also those a tool reports with exit status 0; a metainfo also on a summary too
# long. Status 77 (skipped) where the tool is not installed.
# usage: validate.sh entry|metainfo|manual FILE
kind=$1
file=$2
# Flathub cuts a longer summary; this check needs no tool, so it runs before the skip.
summary_limit=35
case $kind in
entry) tool=desktop-file-validate ;;
metainfo) tool=appstreamcli ;;
manual) tool=man ;;
*) echo "validate.sh: unknown kind '$kind'" >&2; exit 2 ;;
esac

if [ "$kind" = metainfo ]; then
    summaries=$(grep -o '<summary[^>]*>[^<]*</summary>' "$file") || {
        echo "$file has no summary"
        exit 1
    }
    # Characters as a software centre shows them: the XML's entities read, UTF-8 counted whole.
    texts=$(printf '%s\n' "$summaries" | sed -e 's/<[^>]*>//g' -e 's/&lt;/</g' -e 's/&gt;/>/g' \
        -e 's/&quot;/"/g' -e "s/&apos;/'/g" -e 's/&amp;/\&/g')
    long=0
    while IFS= read -r summary; do
        if [ "$(printf '%s' "$summary" | LC_ALL=C.UTF-8 wc -m)" -gt "$summary_limit" ]; then
            printf 'summary over %s characters: %s\n' "$summary_limit" "$summary"
            long=1
        fi
    done <<END
$texts
END
    [ "$long" = 0 ] || exit 1
fi

if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed: skipped"
    exit 77
fi

case $kind in
entry) out=$(desktop-file-validate "$file" 2>&1) ;;
metainfo) out=$(appstreamcli validate --no-net --pedantic "$file" 2>&1) ;;
# groff's warnings go to standard error; the page itself is not wanted.
manual) out=$(MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null) ;;
esac
status=$?
[ -z "$out" ] || printf '%s\n' "$out"
[ "$status" -eq 0 ] || exit 1

case $kind in
# appstreamcli always sums up; its findings are the lines tagged E:, W:, I: and P:. The one
# finding allowed is the capital letter of the id, which the desktop's app id keeps.
metainfo)
    ! printf '%s\n' "$out" | grep '^[EWIP]: ' |
        grep -qv '^P: [^ ]*: cid-contains-uppercase-letter '
    ;;
# Every line the other two print is a finding.
*) [ -z "$out" ] ;;
esac
