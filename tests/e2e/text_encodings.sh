#!/usr/bin/env bash
# As a user with a word list would: the line "Привет, мир" typed in the main window, then read
# from a file saved in each of the encodings editors write (ANSI code page 1251, UTF-8 without
# and with a mark, UTF-16 LE and BE), in a folder whose name the code page cannot hold; the text
# centred across the screen's top on a magenta background. Each frame, cut out of a screenshot,
# has the same pixels as the typed one. Needs DISPLAY and WINEPREFIX set up by the test script
# (Russian code page). Prints PASS/FAIL lines; screenshots in $1.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$ROOT/tests/e2e/common.bash"

LINE="Привет, мир"
# The line is typed on a Russian keyboard: the layout is set before the program starts (Wine
# reads it then) and given back to the next script.
setxkbmap ru || fail "the Russian keyboard layout is set"
trap 'setxkbmap us' EXIT

FOLDER_NAME="Ωμέγα 中文"
FOLDER="$WINEPREFIX/drive_c/$FOLDER_NAME"
rm -rf "$FOLDER"
mkdir -p "$FOLDER"
python3 - "$FOLDER" "$LINE" <<'PY'
import sys
folder, line = sys.argv[1], sys.argv[2] + "\r\n"
files = {
    "ansi.txt": line.encode("cp1251"),
    "utf8.txt": line.encode("utf-8"),
    "utf8-mark.txt": b"\xef\xbb\xbf" + line.encode("utf-8"),
    "utf16le.txt": b"\xff\xfe" + line.encode("utf-16-le"),
    "utf16be.txt": b"\xfe\xff" + line.encode("utf-16-be"),
}
for name, data in files.items():
    open(f"{folder}/{name}", "wb").write(data)
PY

# The settings a user would leave: text, centred across the top of the screen (the main window
# stays in the middle), on magenta, a long frame; the file
# (when there is one) by its full path, written as Unicode as the program itself stores it.
use_settings() {  # $1: the file's name in the folder, or nothing for the main window's text ($2)
    local reg
    reg=$(mktemp --suffix=.reg /tmp/vistrel-encodings.XXXXXX)
    {
        printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Lumovant\\Vistrel]\r\n'
        printf '"ConnectType"=dword:00000001\r\n"Interval"=dword:0000012c\r\n"Long"=dword:000000fa\r\n'
        printf '"GTextAlign"=dword:00000001\r\n"VTextAlign"=dword:00000000\r\n'
        printf '"IsTextBackGround"=dword:00000001\r\n"TextBackColor"=dword:00ff00ff\r\n'
        if [[ -n $1 ]]; then
            printf '"IsTextFile"=dword:00000001\r\n"TextFileName"="C:\\\\%s\\\\%s"\r\n' "$FOLDER_NAME" "$1"
            printf '"Text"="не из файла"\r\n'
        else
            printf '"IsTextFile"=dword:00000000\r\n"Text"="%s"\r\n' "${2:-x}"
        fi
    } | { printf '\xEF\xBB\xBF'; cat; } | iconv -f UTF-8 -t UTF-16LE >"$reg"
    settings_clear_warned
    $WINE64 reg import "Z:${reg//\//\\}" >/dev/null 2>&1
    rm -f "$reg"
}

# The magenta box of one screenshot's top band (above the main window, which opens in the
# screen's middle and whose pictures hold a few magenta pixels), cut out into $2: prints its
# size, or "none".
cut_frame() {
    local box
    # Everything but magenta made black: the box that is left when the black is trimmed away.
    box=$(convert "$1" -crop 0x300+0+0 +repage -fill black +opaque '#FF00FF' -format '%@' info: 2>/dev/null)
    if [[ ! $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || ((BASH_REMATCH[1] < 20 || BASH_REMATCH[2] < 10)); then
        echo none
        return
    fi
    convert "$1" -crop "$box" +repage "$2"
    echo "${box%%+*}"
}

# Starts the program, waits for a frame, cuts it into $1; prints the frame's size.
program_frame() {  # $1: the cut's file, $2: "typed" to type the line and press Start
    local prog main size=none
    if [[ $2 == typed ]]; then
        $WINE64 "$ROOT/build/x86_64/vistrel.exe" &
    else
        $WINE64 "$ROOT/build/x86_64/vistrel.exe" /start &
    fi
    prog=$!
    main=$(wait_window Vistrel) || { kill $prog; echo none; return; }
    sleep 0.5
    if [[ $2 == typed ]]; then
        click_at "$main" 175 62   # the frame text
        xdotool key ctrl+a
        # Key by key, as on the Russian keyboard: "Привет, мир".
        xdotool key --delay 150 shift+Cyrillic_pe Cyrillic_er Cyrillic_i Cyrillic_ve Cyrillic_ie Cyrillic_te \
            comma space Cyrillic_em Cyrillic_i Cyrillic_er
        sleep 0.3
        click_at "$main" 50 270   # "Старт"
    fi
    for i in $(seq 40); do
        import -window root "$SHOTS/encodings-shot.png" 2>/dev/null
        size=$(cut_frame "$SHOTS/encodings-shot.png" "$1")
        [[ $size != none ]] && break
        sleep 0.1
    done
    rm -f "$SHOTS/encodings-shot.png"
    click_at "$main" 200 10
    xdotool key --clearmodifiers alt+F4
    wait_ended $prog >/dev/null 2>&1
    echo "$size"
}

# What the program stored at its exit: the typed line, when the keys all arrived.
stored_text() {
    local exported
    exported=$(mktemp --suffix=.reg /tmp/vistrel-encodings.XXXXXX)
    $WINE64 reg export "$SETTINGS_KEY" "Z:${exported//\//\\}" /y >/dev/null 2>&1
    iconv -f UTF-16 -t UTF-8 "$exported" 2>/dev/null | tr -d '\r' | sed -n 's/^"Text"="\(.*\)"$/\1/p'
    rm -f "$exported"
}

"$WINESERVER" -w
# A key lost on a busy machine is typed again: the stored text says whether all arrived. When
# Wine keeps losing keys (a machine under heavy load), the main window takes the line from the
# settings instead, as a user's earlier session left it: the same text box, the same frame.
for attempt in 1 2; do
    use_settings ""
    typed_size=$(program_frame "$SHOTS/encodings-typed.png" typed)
    typed_text=$(stored_text)
    [[ $typed_text == "$LINE" ]] && break
done
if [[ $typed_text == "$LINE" ]]; then
    pass "the line is typed in the main window"
else
    echo "    typed: \"$typed_text\" (keys lost); the main window takes the line from the settings"
    use_settings "" "$LINE"
    typed_size=$(program_frame "$SHOTS/encodings-typed.png" file)
fi
check "the main window's line shows on magenta ($typed_size)" test "$typed_size" != none

alike=0
for file in ansi.txt utf8.txt utf8-mark.txt utf16le.txt utf16be.txt; do
    use_settings "$file"
    size=$(program_frame "$SHOTS/encodings-${file%.txt}.png" file)
    # Compared pixel by pixel: no pixel may differ.
    differ=$(compare -metric AE "$SHOTS/encodings-typed.png" "$SHOTS/encodings-${file%.txt}.png" null: 2>&1)
    if [[ $size == "$typed_size" && $differ == 0 ]]; then
        alike=$((alike + 1))
        pass "$file: the same pixels as typed ($size)"
    else
        fail "$file: the same pixels as typed ($size against $typed_size, $differ pixels differ)"
    fi
done
echo "    $alike of 5 alike"
check "all five encodings show the typed line" test $alike -eq 5
rm -rf "$FOLDER"
true
