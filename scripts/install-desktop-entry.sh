#!/usr/bin/env bash
# Installs the desktop entry of the built game for the current user, so that
# lettermaze:// links (from a browser, another program or a shown
# notification) open the game: app/lettermaze.desktop goes to
# $XDG_DATA_HOME/applications (default ~/.local/share/applications) with Exec
# naming the program, and xdg-mime makes it the handler of
# x-scheme-handler/lettermaze.
#
#   scripts/install-desktop-entry.sh [PROGRAM]    # default: build/release/lettermaze
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
program="${1:-$root/build/release/lettermaze}"
if [ ! -f "$program" ] || [ ! -x "$program" ]; then
  echo "install-desktop-entry: '$program' is not a built program (./run.sh builds build/release/lettermaze)" >&2
  exit 1
fi
program="$(realpath "$program")"
case "$program" in
  *$'\n'* | *$'\r'*) echo "install-desktop-entry: the program's path holds a line break" >&2; exit 1 ;;
esac
for tool in xdg-mime desktop-file-validate; do
  if ! command -v "$tool" >/dev/null; then
    echo "install-desktop-entry: '$tool' is missing (scripts/setup.sh installs it)" >&2
    exit 1
  fi
done

# Exec names the program bare when it can; a path with a space or another
# reserved character goes in double quotes, inside which \ " ` $ take a
# backslash, which the desktop file's own escaping doubles. % is %%.
exec_path="${program//%/%%}"
if [[ "$program" =~ [[:space:]\"\'\\\>\<~\|\&\;\$\*\?\#\(\)\`] ]]; then
  exec_path="${exec_path//\\/\\\\\\\\}"
  exec_path="${exec_path//\"/\\\\\"}"
  exec_path="${exec_path//\`/\\\\\`}"
  exec_path="${exec_path//\$/\\\\\$}"
  exec_path="\"$exec_path\""
fi

apps="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
mkdir -p "$apps"
entry="$apps/lettermaze.desktop"
work="$(mktemp -d "${TMPDIR:-/tmp}/lettermaze-entry.XXXXXX")"
trap 'rm -rf "$work"' EXIT
while IFS= read -r line; do
  case "$line" in
    Exec=*) printf 'Exec=%s %%u\n' "$exec_path" ;;
    *) printf '%s\n' "$line" ;;
  esac
done <"$root/app/lettermaze.desktop" >"$work/lettermaze.desktop"
desktop-file-validate "$work/lettermaze.desktop"
install -m 644 "$work/lettermaze.desktop" "$entry.new"
mv -f "$entry.new" "$entry"
if command -v update-desktop-database >/dev/null; then
  update-desktop-database "$apps" 2>/dev/null || true
fi
xdg-mime default lettermaze.desktop x-scheme-handler/lettermaze
echo "Installed $entry for $program; lettermaze:// links now open the game."
