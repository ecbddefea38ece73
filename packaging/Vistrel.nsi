; The installer: per user (no administrator rights), in the language of the user's Windows
; (Russian where its interface is Russian, English anywhere else), both programs inside; Windows on
; x64 gets the 64-bit one, any other the 32-bit one. scripts/package.sh compiles it with:
;   VERSION      the project's version ("1.2")
;   VERSION_QUAD the same as four numbers ("1.2.0.0")
;   PUBLISHER, PUBLISHER_URL  the maker and its page (packaging/release.conf)
;   EXE64, EXE32 the two built programs, EXE64_KB, EXE32_KB their sizes in KiB
;   ICON         the program's icon
;   OUTFILE      where the installer goes
;   TARGET       the installer's own machine code: x86-unicode (what we ship: it runs on 32-bit and
;                64-bit Windows) or amd64-unicode (what the tests run under a 64-bit-only Wine)
;   SIGN_COMMAND where signing is asked for: the command that signs the file named after it
;
; Command line (besides the usual /S for a silent run and /D=folder):
;   setup:        /DESKTOP         also make the desktop shortcut
;   uninstall.exe /REMOVESETTINGS  also delete the settings, as the box "удалить также настройки"

Unicode true
!ifndef TARGET
  !define TARGET x86-unicode
!endif
Target ${TARGET}

!define APP "Vistrel"
!define EXE "vistrel.exe"
!define UNINSTALLER "uninstall.exe"
!define UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
; The program's own settings (src/settings/SettingsStore.cpp).
!define SETTINGS_PARENT "Software\Lumovant"
!define SETTINGS_KEY "${SETTINGS_PARENT}\Vistrel"

Name "${APP}"
OutFile "${OUTFILE}"
; The uninstaller is signed as it is made, before it is packed into the installer (which then
; writes it out as signed); the installer once it is whole. A failed signing fails the build.
!ifdef SIGN_COMMAND
  !uninstfinalize '${SIGN_COMMAND} "%1"' = 0
  !finalize '${SIGN_COMMAND} "%1"' = 0
!endif
; The user's own programs folder: no elevation needed, and Windows knows it as the place for
; per-user programs. A reinstall goes where the last one went.
InstallDir "$LOCALAPPDATA\Programs\${APP}"
InstallDirRegKey HKCU "${UNINST_KEY}" "InstallLocation"
RequestExecutionLevel user
ManifestDPIAware true
ManifestSupportedOS all
SetCompressor /SOLID lzma
; No file times go into the installer: the same files give the same installer.
SetDateSave off
BrandingText "${APP} ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include x64.nsh
!include nsDialogs.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE}"
!define MUI_FINISHPAGE_RUN_TEXT "$(RunProgram)"
!insertmacro MUI_PAGE_FINISH

UninstPage custom un.OptionsPage un.OptionsPageLeave
!insertmacro MUI_UNPAGE_INSTFILES

; No language is asked: the installer and the uninstaller take the one of the user's interface,
; and the first one listed where Windows speaks neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Russian"

; Every text of our own, in both languages.
LangString RunProgram ${LANG_ENGLISH} "Run ${APP}"
LangString RunProgram ${LANG_RUSSIAN} "Запустить ${APP}"
LangString DesktopShortcut ${LANG_ENGLISH} "Desktop shortcut"
LangString DesktopShortcut ${LANG_RUSSIAN} "Ярлык на рабочем столе"
LangString CloseProgram ${LANG_ENGLISH} "${APP} is running. Close the program and click Retry."
LangString CloseProgram ${LANG_RUSSIAN} "${APP} сейчас работает. Закройте программу и нажмите «Повтор»."
LangString ProgramRunning ${LANG_ENGLISH} "${APP} is running."
LangString ProgramRunning ${LANG_RUSSIAN} "${APP} сейчас работает."
LangString un.RemoveTitle ${LANG_ENGLISH} "Uninstall ${APP}"
LangString un.RemoveTitle ${LANG_RUSSIAN} "Удаление ${APP}"
LangString un.RemoveSubtitle ${LANG_ENGLISH} "Remove ${APP} from this computer."
LangString un.RemoveSubtitle ${LANG_RUSSIAN} "Удаление ${APP} с этого компьютера."
LangString un.RemoveFrom ${LANG_ENGLISH} "${APP} will be removed from the folder"
LangString un.RemoveFrom ${LANG_RUSSIAN} "${APP} будет удалён из папки"
LangString un.SettingsStay ${LANG_ENGLISH} "The program's settings stay in the registry unless the box below is ticked."
LangString un.SettingsStay ${LANG_RUSSIAN} "Настройки программы останутся в реестре, если не отметить пункт ниже."
LangString un.RemoveSettings ${LANG_ENGLISH} "also remove the settings"
LangString un.RemoveSettings ${LANG_RUSSIAN} "удалить также настройки"

VIProductVersion "${VERSION_QUAD}"
VIFileVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductName" "${APP}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileVersion" "${VERSION_QUAD}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileDescription" "Установка ${APP} ${VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "LegalCopyright" "© ${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${APP}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION_QUAD}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${APP} ${VERSION} Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "© ${PUBLISHER}"

; A running program cannot be replaced or deleted (Windows keeps its file open for writing): ask
; the user to close it. A silent run gives up instead and leaves everything as it was.
!macro DefineProgramClosed un
  Function ${un}ProgramClosed
    ${DoWhile} ${FileExists} "$INSTDIR\${EXE}"
      ClearErrors
      FileOpen $0 "$INSTDIR\${EXE}" a
      ${IfNot} ${Errors}
        FileClose $0
        ${Break}
      ${EndIf}
      ${If} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(CloseProgram)" /SD IDCANCEL IDCANCEL`
        Abort "$(ProgramRunning)"
      ${EndIf}
    ${Loop}
  FunctionEnd
!macroend
!insertmacro DefineProgramClosed ""
!insertmacro DefineProgramClosed "un."

Section "${APP}" SecProgram
  SectionIn RO
  Call ProgramClosed
  SetOutPath "$INSTDIR"
  ; The native build where Windows is 64-bit on x64; the 32-bit build everywhere else.
  ${If} ${IsNativeAMD64}
    File "/oname=${EXE}" "${EXE64}"
  ${Else}
    File "/oname=${EXE}" "${EXE32}"
  ${EndIf}
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  CreateShortcut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\${EXE}"

  ; "Apps and features" for this user.
  WriteRegStr HKCU "${UNINST_KEY}" "DisplayName" "${APP}"
  WriteRegStr HKCU "${UNINST_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINST_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINST_KEY}" "DisplayIcon" "$INSTDIR\${EXE},0"
  WriteRegStr HKCU "${UNINST_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINST_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINST_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegStr HKCU "${UNINST_KEY}" "URLInfoAbout" "${PUBLISHER_URL}"
  WriteRegDWORD HKCU "${UNINST_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINST_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINST_KEY}" "EstimatedSize" $0
SectionEnd

Section /o "$(DesktopShortcut)" SecDesktop
  CreateShortcut "$DESKTOP\${APP}.lnk" "$INSTDIR\${EXE}"
SectionEnd

; The installer maker keeps its own folder out of the DLL search and loads from the system folder
; the DLLs the system loads by name for it; msimg32 it leaves out, which the theme code of some
; systems (Wine's) loads by name through the search the process started with, the installer's
; folder first. A copy already loaded is the one it gets: loaded here, by its full path.
!macro LoadMsimg32
  System::Call 'kernel32::LoadLibraryW(w "$SYSDIR\msimg32.dll") p'
!macroend

Function .onInit
  !insertmacro LoadMsimg32
  ; Only one of the two programs is installed: ask for the room that one needs.
  ${If} ${IsNativeAMD64}
    SectionSetSize ${SecProgram} ${EXE64_KB}
  ${Else}
    SectionSetSize ${SecProgram} ${EXE32_KB}
  ${EndIf}
  ${GetOptions} $CMDLINE "/DESKTOP" $0
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecDesktop}
  ${EndIf}
FunctionEnd

; The uninstaller: the files, the shortcuts, the "Apps and features" entry and the start with
; Windows go; the settings stay (a reinstall finds them) unless the user asks otherwise.

Var RemoveSettings
Var RemoveSettingsBox

Function un.onInit
  !insertmacro LoadMsimg32
  StrCpy $RemoveSettings ${BST_UNCHECKED}
  ${un.GetOptions} $CMDLINE "/REMOVESETTINGS" $0
  ${IfNot} ${Errors}
    StrCpy $RemoveSettings ${BST_CHECKED}
  ${EndIf}
FunctionEnd

Function un.OptionsPage
  !insertmacro MUI_HEADER_TEXT "$(un.RemoveTitle)" "$(un.RemoveSubtitle)"
  nsDialogs::Create 1018
  Pop $0
  ${If} $0 == error
    Abort
  ${EndIf}
  ${NSD_CreateLabel} 0 0 100% 36u "$(un.RemoveFrom)$\r$\n$INSTDIR$\r$\n$\r$\n$(un.SettingsStay)"
  Pop $0
  ${NSD_CreateCheckbox} 0 44u 100% 12u "$(un.RemoveSettings)"
  Pop $RemoveSettingsBox
  ${NSD_SetState} $RemoveSettingsBox $RemoveSettings
  nsDialogs::Show
FunctionEnd

Function un.OptionsPageLeave
  ${NSD_GetState} $RemoveSettingsBox $RemoveSettings
FunctionEnd

; The start-with-Windows entry goes only when it starts the program of this folder: one that
; starts a copy elsewhere (a portable one) is that copy's.
Function un.RemoveOwnRunEntry
  ClearErrors
  ReadRegStr $0 HKCU "${RUN_KEY}" "${APP}"
  ${If} ${Errors}
    Return
  ${EndIf}
  ; The entry is the program's path in quotes, then its switches; the quote may be missing.
  StrCpy $1 $0 1
  ${If} $1 == '"'
    StrCpy $0 $0 "" 1
  ${EndIf}
  StrCpy $1 "$INSTDIR\${EXE}"
  StrLen $2 $1
  StrCpy $3 $0 $2
  StrCpy $4 $0 1 $2
  ; The same path (letter case aside), ending there: with a quote, a space or nothing after it.
  ${If} $3 == $1
    ${If} $4 == '"'
    ${OrIf} $4 == ' '
    ${OrIf} $4 == ''
      DeleteRegValue HKCU "${RUN_KEY}" "${APP}"
    ${EndIf}
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Call un.ProgramClosed
  ; Only our own files: the folder itself goes only if nothing else is left in it.
  Delete "$INSTDIR\${EXE}"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${APP}.lnk"
  Delete "$DESKTOP\${APP}.lnk"
  DeleteRegKey HKCU "${UNINST_KEY}"
  Call un.RemoveOwnRunEntry
  ${If} $RemoveSettings == ${BST_CHECKED}
    DeleteRegKey HKCU "${SETTINGS_KEY}"
    DeleteRegKey /ifempty HKCU "${SETTINGS_PARENT}"
  ${EndIf}
SectionEnd
