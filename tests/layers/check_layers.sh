#!/usr/bin/env bash
# Fails when a source file reaches past its layer: a portable library that includes a Windows
# header, or any file that includes a header of a library that its own does not link.
#
# The layers are the libraries that the CMakeLists.txt files under the source folder link with
# target_link_libraries: brv_<name> is src/<name> (brv_win and brv_ui are src/win and src/ui),
# brv_<name>_win and brv_<name>_windows its win/ folder; a win/ folder without a library of its
# own is part of its folder's library. A file may include the headers of its own layer and of
# every layer its library links, directly or through the libraries it links; the links form no
# cycle. Only src/win, src/ui and the win/ folders may include Windows headers.
set -u
src=${1:?usage: check_layers.sh <src folder>}

# The layer a library target stands for; nothing for targets that are no layer of ours.
layer_of_target() {
  local name=${1#brv_}
  [[ $1 == brv_* ]] || return 0
  case $name in
    win | ui) echo "$name" ;;
    *_windows) echo "${name%_windows}/win" ;;
    *_win) echo "${name%_win}/win" ;;
    *) echo "$name" ;;
  esac
}

# The layers, from every add_library(...), and their direct links, from every
# target_link_libraries(...) (which may span lines).
declare -A links=()
while IFS= read -r call; do
  read -ra words <<<"$call"
  from=$(layer_of_target "${words[0]}")
  [[ -n $from ]] || continue
  links[$from]+=""
  for word in "${words[@]:1}"; do
    to=$(layer_of_target "$word")
    [[ -n $to && $to != "$from" ]] && links[$from]+=" $to"
  done
done < <(find "$src" -name CMakeLists.txt -exec awk '
  match($0, /add_library[[:space:]]*\([[:space:]]*[A-Za-z0-9_]+/) { name = substr($0, RSTART, RLENGTH); sub(/.*\(/, "", name); print name }
  /target_link_libraries[[:space:]]*\(/ { open = 1; call = "" }
  open {
    line = $0; sub(/#.*/, "", line); call = call " " line
    if (line ~ /\)/) { open = 0; sub(/.*target_link_libraries[[:space:]]*\(/, "", call); sub(/\).*/, "", call); print call }
  }' {} +)

# Every layer a layer reaches through its links, itself included; a layer that reaches itself
# again through another one is a cycle.
declare -A reach=() visiting=()
failures=0
reach_of() {
  local layer=$1 next
  [[ -n ${reach[$layer]+set} ]] && return
  visiting[$layer]=1
  local reached=" $layer "
  for next in ${links[$layer]:-}; do
    if [[ -n ${visiting[$next]:-} ]]; then
      echo "the libraries of $layer and $next link each other, over a cycle"
      failures=$((failures + 1))
      continue
    fi
    reach_of "$next"
    reached+="${reach[$next]} "
  done
  unset "visiting[$layer]"
  reach[$layer]=$reached
}
for layer in "${!links[@]}"; do reach_of "$layer"; done

# The layer of a path below src ("backup/win/x.cpp", or an included "backup/win/x.hpp").
layer_of_path() {
  local path=$1 lib=${1%%/*} rest=${1#*/}
  if [[ $lib != win && $lib != ui && $rest == win/* && -n ${links[$lib/win]+set} ]]; then
    echo "$lib/win"
  else
    echo "$lib"
  fi
}

windows_header='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(windows|windowsx|win[a-z0-9]*|commctrl|commdlg|shlobj|shlobj_core|shellapi|shobjidl|shlwapi|objbase|objidl|ole2|oleauto|unknwn|combaseapi|tlhelp32|psapi|wincrypt|versionhelpers|uxtheme|dwmapi|knownfolders|propkey|propvarutil|sddl|aclapi|userenv|lmcons|tchar|fileapi|handleapi|processthreadsapi|synchapi|sysinfoapi|libloaderapi)\.h>'

while IFS= read -r file; do
  rel=${file#"$src"/}
  layer=$(layer_of_path "$rel")
  if [[ -z ${links[$layer]+set} ]]; then
    echo "$rel: folder '${rel%%/*}' belongs to no library"
    failures=$((failures + 1))
    continue
  fi
  windows_side=0
  [[ $rel == */win/* || $layer == win || $layer == ui ]] && windows_side=1
  if [[ $windows_side == 0 ]] && grep -qiE "$windows_header" "$file"; then
    echo "$rel: a portable library includes a Windows header: $(grep -iE "$windows_header" "$file" | head -1)"
    failures=$((failures + 1))
  fi
  while IFS= read -r header; do
    theirs=$(layer_of_path "$header")
    if [[ ${reach[$layer]} != *" $theirs "* ]]; then
      echo "$rel: includes \"$header\" from a library that $layer does not link"
      failures=$((failures + 1))
    fi
  done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/p' "$file" | grep '/')
done < <(find "$src" -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' \) | sort)

if ((failures > 0)); then
  echo "$failures layering fault(s)"
  exit 1
fi
echo "layers respected"
