#!/bin/sh
# Renders a manual page as UTF-8 text for Notepad: one line per paragraph (troff cannot break
# Chinese lines, and Notepad wraps them), no bold or underline by overstriking, the header and
# footer lines without the padding that spreads them over the page width, CR LF line ends and a
# byte-order mark, which older Notepads need to read UTF-8.
#   manual-page-text.sh <groff> <page.1> <page.txt>
set -eu
groff=$1 page=$2 text=$3
tmp=$text.tmp
"$groff" -k -Tutf8 -man -rLL=2000n -dAD=l -rHY=0 -P-cbou -Wbreak "$page" >"$tmp.body"
{
    printf '\357\273\277'
    sed -e '1s/   */   /g' -e '$s/   */   /g' -e 's/$/\r/' "$tmp.body"
} >"$tmp"
rm -f "$tmp.body"
mv "$tmp" "$text"
