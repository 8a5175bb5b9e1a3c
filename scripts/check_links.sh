#!/bin/sh
# Checks that every relative link of the Markdown files given resolves:
# the file it names exists (relative to the linking file's folder), and a
# `#anchor` names a heading of that file, as the usual renderers make
# anchors of headings. Links out of the tree (http:, https:, mailto:) and
# text in fenced code blocks are left alone. Lines may end in CR LF (the
# Windows zip's texts). Prints each broken link; exits 1 when there is one.
#
#   check_links.sh FILE...
set -u
broken=0

# anchors FILE: the anchor of each heading of FILE, one a line.
anchors() {
  tr -d '\r' <"$1" | awk '
    /^```/ { fenced = !fenced; next }
    fenced || !/^#+ / { next }
    {
      text = $0
      sub(/^#+ +/, "", text)
      text = tolower(text)
      gsub(/[^a-z0-9 _\200-\377-]/, "", text)
      gsub(/ /, "-", text)
      print text
    }'
}

for file in "$@"; do
  [ -f "$file" ] || { echo "BROKEN: $file itself is missing"; broken=$((broken + 1)); continue; }
  folder=$(dirname "$file")
  links=$(tr -d '\r' <"$file" | awk '
    /^```/ { fenced = !fenced; next }
    fenced { next }
    {
      line = $0
      # Inline code holds no links.
      gsub(/`[^`]*`/, "", line)
      while (match(line, /\]\([^) ]+\)/)) {
        print substr(line, RSTART + 2, RLENGTH - 3)
        line = substr(line, RSTART + RLENGTH)
      }
    }')
  for link in $links; do
    case "$link" in
      http:* | https:* | mailto:*) continue ;;
    esac
    path=${link%%#*}
    anchor=""
    case "$link" in *"#"*) anchor=${link#*#} ;; esac
    target=$file
    if [ -n "$path" ]; then
      target=$folder/$path
      if [ ! -e "$target" ]; then
        echo "BROKEN: $file: $link (no $target)"
        broken=$((broken + 1))
        continue
      fi
    fi
    if [ -n "$anchor" ] && ! anchors "$target" | grep -qxF "$anchor"; then
      echo "BROKEN: $file: $link (no heading #$anchor in $target)"
      broken=$((broken + 1))
    fi
  done
done
[ "$broken" -eq 0 ]
