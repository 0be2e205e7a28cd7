#!/usr/bin/env bash
# Fails when a source file reaches past its layer: a portable library that includes a Windows
# header, or any file that includes a header of a layer above its own.
#
# Portable libraries, lowest first; each may include those before it:
#   common ini zip lang history mailclient registry backup catalogue restore schedule app
# Windows adapters: src/win (over common and ini), src/ui (over win and lang), and each
# library's own win/ folder, which may use its library, the libraries below, src/win, src/ui
# and the win/ folders of the libraries below.
set -u
src=${1:?usage: check_layers.sh <src folder>}
order=(common ini zip lang history mailclient registry backup catalogue restore schedule app)

declare -A rank_of
for i in "${!order[@]}"; do rank_of[${order[$i]}]=$i; done

windows_header='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(windows|windowsx|win[a-z0-9]*|commctrl|commdlg|shlobj|shlobj_core|shellapi|shobjidl|shlwapi|objbase|objidl|ole2|oleauto|unknwn|combaseapi|tlhelp32|psapi|wincrypt|versionhelpers|uxtheme|dwmapi|knownfolders|propkey|propvarutil|sddl|aclapi|userenv|lmcons|tchar|fileapi|handleapi|processthreadsapi|synchapi|sysinfoapi|libloaderapi)\.h>'

# May a file of layer ($1 = library, $2 = 1 for its win/ part) include header folder $3 (with $4 = 1 for a win/ header)?
allowed() {
  local lib=$1 libwin=$2 inc=$3 incwin=$4
  case $lib in
    win) [[ $inc == win || $inc == common || $inc == ini ]]; return ;;
    ui) [[ $inc == ui || $inc == win || $inc == lang || $inc == common || $inc == ini ]]; return ;;
  esac
  local mine=${rank_of[$lib]:--1} theirs=${rank_of[$inc]:--1}
  if [[ $inc == win || $inc == ui ]]; then
    [[ $libwin == 1 ]]; return
  fi
  (( theirs < 0 )) && return 1
  if [[ $incwin == 1 ]]; then
    [[ $libwin == 1 ]] && (( theirs <= mine )); return
  fi
  (( theirs <= mine ))
}

failures=0
while IFS= read -r file; do
  rel=${file#"$src"/}
  lib=${rel%%/*}
  [[ -z ${rank_of[$lib]:-} && $lib != win && $lib != ui ]] && { echo "$rel: folder '$lib' belongs to no layer"; failures=$((failures + 1)); continue; }
  libwin=0
  [[ $rel == */win/* || $lib == win || $lib == ui ]] && libwin=1
  if [[ $libwin == 0 ]] && grep -qiE "$windows_header" "$file"; then
    echo "$rel: a portable library includes a Windows header: $(grep -iE "$windows_header" "$file" | head -1)"
    failures=$((failures + 1))
  fi
  while IFS= read -r header; do
    inc=${header%%/*}
    incwin=0
    [[ $header == */win/* ]] && incwin=1
    if ! allowed "$lib" "$libwin" "$inc" "$incwin"; then
      echo "$rel: includes \"$header\" from a layer above its own"
      failures=$((failures + 1))
    fi
  done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/p' "$file" | grep '/')
done < <(find "$src" -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' \) | sort)

if (( failures > 0 )); then
  echo "$failures layering fault(s)"
  exit 1
fi
echo "layers respected"
