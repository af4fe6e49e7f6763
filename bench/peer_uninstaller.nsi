; The benchmark's peer: an uninstaller made with NSIS that removes what ours removes (the product's key in
; the 32-bit registry view, the three shortcuts and the whole install folder), with NSIS's own confirmation
; and progress pages. Its installer does nothing but write Uninstall.exe into the install folder; the bench
; seeds the rest of each installation itself, the same for both uninstallers.
;
;   makensis -DTARGET=x86-unicode|amd64-unicode -DOUTFILE=peer_setup.exe peer_uninstaller.nsi
;
; The key and the link name are those of bench/bench_install.cpp.

!ifndef TARGET
  !define TARGET x86-unicode
!endif
!ifndef OUTFILE
  !define OUTFILE peer_setup.exe
!endif
!define PRODUCT_KEY "SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\{7D3B9A41-52E6-4C8F-A1D0-3E6F82B5C947}"
!define LINK_NAME "BenchLink"

Unicode true
Target ${TARGET}
Name "Bench Peer"
OutFile "${OUTFILE}"
RequestExecutionLevel admin
InstallDir "C:\BenchPeerSetup"

Section
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
SectionEnd

UninstPage uninstConfirm
UninstPage instfiles

Section "Uninstall"
  SetRegView 32
  DeleteRegKey HKLM "${PRODUCT_KEY}"
  Delete "$DESKTOP\${LINK_NAME}.lnk"
  Delete "$STARTMENU\${LINK_NAME}.lnk"
  Delete "$INSTDIR\${LINK_NAME}.lnk"
  RMDir /r "$INSTDIR"
SectionEnd
