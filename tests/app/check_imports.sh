#!/usr/bin/env bash
# Fails when the program imports a DLL that the system might look for in the program's own
# folder, or is not a 64-bit GUI program. The program runs elevated: a DLL of an imported name
# placed beside it would run with administrator rights. Only DLLs on the system's known-DLL
# list are taken from the system folder whatever the search order; the common controls come
# from the side-by-side store because the program's manifest names them. Everything else is
# loaded at run time from the system folder, which the program sets as the only place to look
# before it loads anything.
objdump="$1"; exe="$2"
headers="$("$objdump" -p "$exe")" || exit 1
grep -q 'Magic.*020b' <<<"$headers" || { echo "not a PE32+ (64-bit) program"; exit 1; }
grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || { echo "not a GUI subsystem program"; exit 1; }
# HKLM\System\CurrentControlSet\Control\Session Manager\KnownDLLs of Windows 10 and 11, and the
# API sets, which the loader resolves itself.
known='^(advapi32|clbcatq|combase|comdlg32|coml2|difxapi|gdi32|gdiplus|imagehlp|imm32|kernel32|msctf|msvcrt|normaliz|nsi|ole32|oleaut32|psapi|rpcrt4|sechost|setupapi|shcore|shell32|shlwapi|user32|wldap32|ws2_32|(api|ext)-ms-win-[a-z0-9-]+)\.dll$'
status=0
imports="$(sed -n 's/^\s*DLL Name: //p' <<<"$headers")"
[ -n "$imports" ] || { echo "no import table read"; exit 1; }
while read -r dll; do
  lower="$(tr 'A-Z' 'a-z' <<<"$dll")"
  if [ "$lower" = comctl32.dll ]; then
    # Only the manifest's dependency on the common controls sends the loader to the store.
    if ! grep -aq 'Microsoft.Windows.Common-Controls' "$exe"; then
      echo "comctl32.dll imported without the manifest that binds the common controls"; status=1
    fi
  elif ! grep -Eq "$known" <<<"$lower"; then
    echo "import not on the known-DLL list: $dll"; status=1
  fi
done <<<"$imports"
# The restriction to the system folder must be set by the program itself.
if ! grep -q 'SetDefaultDllDirectories' <<<"$headers"; then echo "SetDefaultDllDirectories not imported"; status=1; fi
[ $status = 0 ] && echo "imports: $(tr '\n' ' ' <<<"$imports")"
exit $status
