#!/usr/bin/env bash
# Fails when the program imports a DLL that a clean Windows 10/11 does not have, or is not a
# 64-bit GUI program.
objdump="$1"; exe="$2"
headers="$("$objdump" -p "$exe")" || exit 1
grep -q 'Magic.*020b' <<<"$headers" || { echo "not a PE32+ (64-bit) program"; exit 1; }
grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || { echo "not a GUI subsystem program"; exit 1; }
allowed='^(kernel32|user32|gdi32|comctl32|comdlg32|shell32|shlwapi|ole32|oleaut32|advapi32|version|msvcrt|uxtheme|dwmapi|msimg32|winmm|ws2_32|crypt32|bcrypt|propsys|shcore|combase|runtimeobject|api-ms-win-[a-z0-9-]+)\.dll$'
status=0
while read -r dll; do
  lower="$(tr 'A-Z' 'a-z' <<<"$dll")"
  if ! grep -Eq "$allowed" <<<"$lower"; then echo "unexpected import: $dll"; status=1; fi
done < <(sed -n 's/^\s*DLL Name: //p' <<<"$headers")
[ $status = 0 ] && echo "imports: $(sed -n 's/^\s*DLL Name: //p' <<<"$headers" | tr '\n' ' ')"
exit $status
