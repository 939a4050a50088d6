; The per-user installer of tarnel for Windows: no administrator, the program under the user's own
; %LOCALAPPDATA%\Programs\tarnel, a Start-menu entry «tarnel», and an uninstaller that removes what
; was installed. /S installs (and uninstall.exe /S uninstalls) silently.
; makensis -DVERSION=… -DFOLDER=<the folder to install> -DOUTFILE=<setup.exe> tarnel.nsi
; The folder's files are listed in files.nsh and uninstall.nsh, which scripts/package-windows.sh writes.
; 64-bit, as the program is (and so that a Wine without its 32-bit half runs it).
Target amd64-unicode
!include "MUI2.nsh"

Name "tarnel ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\tarnel"
InstallDirRegKey HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall\tarnel" "InstallLocation"
SetCompressor /SOLID lzma
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=1049 "ProductName" "tarnel"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка tarnel"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "CompanyName" "tarnel"
VIAddVersionKey /LANG=1049 "LegalCopyright" "© 2026 the tarnel authors"

!define MUI_ICON "${FOLDER}\tarnel.ico"
!define MUI_UNICON "${FOLDER}\tarnel.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\tarnel.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\tarnel"

Section "tarnel"
  SetShellVarContext current
  !include "files.nsh"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\tarnel.lnk" "$INSTDIR\tarnel.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "tarnel"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "tarnel"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tarnel.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what was installed: the journal (in AppData) and the settings (under HKCU\Software\tarnel)
; stay, as the user's own.
Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\tarnel.lnk"
  !include "uninstall.nsh"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
