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
