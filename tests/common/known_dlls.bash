# Sourced by the checks of planted DLLs: the DLLs Windows takes from the system folder whatever
# lies beside a program. The known DLLs of Windows 10 and 11
# (HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\KnownDLLs), ntdll, and what the known
# DLLs themselves load, which Windows maps with them. Lower case, without ".dll".
KNOWN_DLLS=" advapi32 clbcatq combase comdlg32 coml2 difxapi gdi32 gdiplus imagehlp imm32 kernel32
    msctf msvcrt normaliz nsi ole32 oleaut32 psapi rpcrt4 sechost setupapi shcore shell32 shlwapi
    user32 wldap32 wow64 wow64cpu wow64win ws2_32
    ntdll kernelbase win32u gdi32full ucrtbase msvcp_win "
KNOWN_DLLS=" $(echo $KNOWN_DLLS) "
# Whether DLL $1 is a known one (or a name of the system's API sets, never a file).
known_dll() { [[ $KNOWN_DLLS == *" $1 "* || $1 == api-ms-* || $1 == ext-ms-* ]]; }

# The DLLs the import table of the program $1 names, lower case, without ".dll".
imported_dlls() {
    x86_64-w64-mingw32-objdump -p "$1" 2>/dev/null | sed -n 's/^\tDLL Name: //p' | tr 'A-Z' 'a-z' | sed 's/\.dll$//'
}

# Loaded by Wine's own DLLs by name through the search the process started with, whatever the
# program has set since: uxtheme by Wine's user32 as it starts, before the program's first
# instruction, and by Wine's comctl32 later. Windows does neither.
WINE_OWN_LOADS="uxtheme"
# Sets WITH_KNOWN to what the known DLLs import, as this Wine has them (in $WINEPREFIX), and what
# those import in turn, and WINE_OWN_LOADS: all loaded before the program's first instruction or
# outside its search, so no program can keep them from its own folder (Wine's user32 imports
# version and zlib1, which the user32 of Windows does not). The checks list these, not plant them.
with_known() {
    local queue=($KNOWN_DLLS) name dep
    WITH_KNOWN=" $WINE_OWN_LOADS "
    while ((${#queue[@]})); do
        name=${queue[0]}
        queue=("${queue[@]:1}")
        for dep in $(imported_dlls "$WINEPREFIX/drive_c/windows/system32/$name.dll"); do
            known_dll "$dep" || [[ $WITH_KNOWN == *" $dep "* ]] && continue
            WITH_KNOWN+="$dep "
            queue+=("$dep")
        done
    done
}
