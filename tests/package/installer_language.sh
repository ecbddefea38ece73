#!/usr/bin/env bash
# The installer and its uninstaller speak the language of the user's Windows, asking nothing:
# Russian where the interface is Russian, English anywhere else. Under Wine the interface's
# language follows the locale a program starts with, so one prefix of its own serves every case:
# for each, the installer's pages are read and photographed from the first to the last (it
# installs), then the uninstaller's own page and, the installed program running, its request to
# close it first, which is left unanswered. Needs DISPLAY.
#   installer_language.sh SETUP.EXE TEXTS.EXE [SCREENSHOT_DIR]
# SETUP.EXE must run under this Wine (scripts/package.sh --test-installer makes one); TEXTS.EXE
# prints a window's texts (tests/package/tools/window_texts.cpp). Prints PASS/FAIL lines.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
SETUP=$1
TEXTS=$2
SHOTS=${3:-$ROOT/build/screens}
mkdir -p "$SHOTS"
source "$ROOT/tests/e2e/common.bash"
source "$ROOT/tests/package/prefix.bash"
own_prefix language ""
WINE=/usr/lib/wine/wine64
# The tool gets a Cyrillic title on its command line.
TOOL="$WINE64 $TEXTS"

# The uninstaller to read is the one a silent install leaves.
$WINE64 "$SETUP" /S >/dev/null 2>&1
timeout 120 "$WINESERVER" -w
INSTDIR=$(unix_path "$(win_env LOCALAPPDATA)\\Programs\\Vistrel")
check "the silent install leaves the uninstaller" test -f "$INSTDIR/uninstall.exe"

# The texts window $1 shows, one a line.
texts_of() { $TOOL "$1" 2>/dev/null | tr -d '\r'; }
shows_line() { texts_of "$1" | grep -qxF -- "$2"; }
# Waits up to 20 s until window $1 shows line $2.
wait_line() { wait_until 20 shows_line "$1" "$2"; }
shows_other_than() { [[ $(texts_of "$1") != "$2" ]]; }
settled() { local texts; texts=$(texts_of "$1"); sleep 0.2; [[ $(texts_of "$1") == "$texts" ]]; }
# Clicks Next in wizard $1 and waits (up to 20 s each) for the next page to show and settle.
next_page() {
    local before
    before=$(texts_of "$1")
    $TOOL "$1" --click 1 >/dev/null 2>&1 &&
        wait_until 20 shows_other_than "$1" "$before" && wait_until 20 settled "$1"
}
# Ends every program of the prefix.
end_all() { "$WINESERVER" -k >/dev/null 2>&1; timeout 30 "$WINESERVER" -w; }

# locale|name|installer's title|a line of its first page|the optional component|a line of its
# last page|uninstaller's title|lines of the uninstaller's own page (;-separated)|its request to
# close the program
while IFS='|' read -r locale language setup_title welcome component finish uninst_title uninst_lines close; do
    echo "-- $locale: $language"
    env LC_ALL="$locale" "$WINE" "$SETUP" >/dev/null 2>&1 &
    if window=$(wait_window "$setup_title"); then
        pass "$locale: the installer's window is titled '$setup_title'"
        check "$locale: its first page says '$welcome'" wait_line "$setup_title" "$welcome"
        shoot "$window" "$SHOTS/installer-$language.png"
        next_page "$setup_title"
        check "$locale: its components page offers '$component'" wait_line "$setup_title" "$component"
        shoot "$window" "$SHOTS/installer-components-$language.png"
        # Through the folder to the installing and the last page.
        next_page "$setup_title" && next_page "$setup_title"
        check "$locale: its last page offers '$finish'" wait_line "$setup_title" "$finish"
        shoot "$window" "$SHOTS/installer-finish-$language.png"
    else
        fail "$locale: the installer's window is titled '$setup_title'"
    fi
    end_all
    # The installed program runs: the uninstaller asks first to close it. A first start in a new
    # prefix can be slow on a busy machine: up to 60 s.
    $WINE64 "$INSTDIR/vistrel.exe" >/dev/null 2>&1 &
    for _ in 1 2 3; do wait_window Vistrel >/dev/null && break; done
    env LC_ALL="$locale" "$WINE" "$INSTDIR/uninstall.exe" >/dev/null 2>&1 &
    if window=$(wait_window "$uninst_title"); then
        pass "$locale: the uninstaller's window is titled '$uninst_title'"
        IFS=';' read -r -a lines <<<"$uninst_lines"
        for line in "${lines[@]}"; do
            check "$locale: the uninstaller's page says '$line'" wait_line "$uninst_title" "$line"
        done
        shoot "$window" "$SHOTS/uninstaller-$language.png"
        $TOOL "$uninst_title" --click 1 >/dev/null 2>&1
        check "$locale: beside the running program it asks '$close'" wait_line "$uninst_title" "$close"
    else
        fail "$locale: the uninstaller's window is titled '$uninst_title'"
    fi
    end_all
done <<'EOF'
ru_RU.UTF-8|russian|Установка Vistrel|Вас приветствует мастер установки Vistrel|Ярлык на рабочем столе|Запустить Vistrel|Удаление Vistrel|Удаление Vistrel;Удаление Vistrel с этого компьютера.;Vistrel будет удалён из папки;Настройки программы останутся в реестре, если не отметить пункт ниже.;удалить также настройки|Vistrel сейчас работает. Закройте программу и нажмите «Повтор».
en_US.UTF-8|english|Vistrel Setup|Welcome to Vistrel Setup|Desktop shortcut|Run Vistrel|Vistrel Uninstall|Uninstall Vistrel;Remove Vistrel from this computer.;Vistrel will be removed from the folder;The program's settings stay in the registry unless the box below is ticked.;also remove the settings|Vistrel is running. Close the program and click Retry.
de_DE.UTF-8|german|Vistrel Setup|Welcome to Vistrel Setup|Desktop shortcut|Run Vistrel|Vistrel Uninstall|Uninstall Vistrel;Remove Vistrel from this computer.;Vistrel will be removed from the folder;The program's settings stay in the registry unless the box below is ticked.;also remove the settings|Vistrel is running. Close the program and click Retry.
EOF
