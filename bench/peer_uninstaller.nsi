; The benchmark's peer: an uninstaller made with NSIS that removes what ours removes (the product's key in
; the 32-bit registry view, the three shortcuts and the whole install folder), with NSIS's own confirmation
; and progress pages. Its installer does nothing but write Uninstall.exe into the install folder; the bench
; seeds the rest of each installation itself, the same for both uninstallers.
;
;   makensis -DTARGET=x86-unicode|amd64-unicode -DOUTFILE=peer_setup.exe -DPRODUCT_KEY=<key> peer_uninstaller.nsi
;
; The key and the link name are those of bench/bench_install.cpp.

!ifndef TARGET
  !define TARGET x86-unicode
!endif
!ifndef OUTFILE
  !define OUTFILE peer_setup.exe
!endif
; PRODUCT_KEY comes from bench/run (-DPRODUCT_KEY=...), which reads it where the program takes it from.
!ifndef PRODUCT_KEY
  !error "makensis -DPRODUCT_KEY=<the product's Uninstall key> is required"
!endif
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
