#!/usr/bin/env bash
# The layer check must flag each kind of fault and pass a sound tree.
set -u
check=${1:?usage: check_layers_selftest.sh <check_layers.sh> <scratch folder>}
scratch=${2:?}
rm -rf "$scratch"
mkdir -p "$scratch"/src/{common,ini,lang,history,zip/win,backup/win,app/win,win,ui}
tree=$scratch/src
# A small link graph: lang and history both lie over ini, and neither links the other.
printf 'add_library(brv_common STATIC a.cpp)\n' > "$tree/common/CMakeLists.txt"
printf 'add_library(brv_ini STATIC a.cpp)\ntarget_link_libraries(brv_ini PUBLIC brv_common)\n' > "$tree/ini/CMakeLists.txt"
printf 'add_library(brv_lang STATIC a.cpp)\ntarget_link_libraries(brv_lang PUBLIC brv_ini)\n' > "$tree/lang/CMakeLists.txt"
printf 'add_library(brv_history STATIC a.cpp)\ntarget_link_libraries(brv_history PUBLIC brv_ini)\n' > "$tree/history/CMakeLists.txt"
printf 'add_library(brv_zip STATIC a.cpp)\ntarget_link_libraries(brv_zip PUBLIC brv_common)\n' > "$tree/zip/CMakeLists.txt"
printf '%s\n' 'add_library(brv_backup STATIC a.cpp)' 'target_link_libraries(brv_backup PUBLIC brv_history' '  brv_zip)  # over two lines' \
  'add_library(brv_backup_win STATIC win/a.cpp)' 'target_link_libraries(brv_backup_win PUBLIC brv_backup brv_ui user32)' \
  > "$tree/backup/CMakeLists.txt"
printf 'add_library(brv_app STATIC a.cpp)\ntarget_link_libraries(brv_app PUBLIC brv_backup)\n' > "$tree/app/CMakeLists.txt"
printf 'add_library(brv_app_windows STATIC a.cpp)\ntarget_link_libraries(brv_app_windows PUBLIC brv_app brv_backup_win)\n' \
  > "$tree/app/win/CMakeLists.txt"
printf 'add_library(brv_win STATIC a.cpp)\ntarget_link_libraries(brv_win PUBLIC brv_common brv_ini)\n' > "$tree/win/CMakeLists.txt"
printf 'add_library(brv_ui STATIC a.cpp)\ntarget_link_libraries(brv_ui PUBLIC brv_lang brv_win)\n' > "$tree/ui/CMakeLists.txt"

printf '#include "common/codepage.hpp"\n' > "$tree/ini/ini_text.cpp"
printf '#include <windows.h>\n#include "common/codepage.hpp"\n' > "$tree/zip/win/file_system_win32.cpp"
printf '#include <windows.h>\n#include "zip/zip_archiver.hpp"\n#include "ui/window.hpp"\n' > "$tree/backup/win/ok.cpp"
printf '#include "app/shared_state.hpp"\n#include "ui/window.hpp"\n#include "lang/lang_system.hpp"\n' > "$tree/app/win/ok.cpp"
printf '#include "ini/file_store.hpp"\n' > "$tree/win/ok.cpp"
if ! out=$(bash "$check" "$tree"); then
  echo "a sound tree was refused:"; echo "$out"; exit 1
fi

printf '#ifdef _WIN32\n#include <Windows.h>\n#endif\n' > "$tree/ini/settings_file.cpp"
printf '#include "app/shared_state.hpp"\n' > "$tree/backup/backup_run.hpp"
printf '#include "app/win/tb_form.hpp"\n' > "$tree/backup/win/controller.cpp"
printf '#include "ui/window.hpp"\n' > "$tree/common/text.cpp"
printf '#include "backup/set_layout.hpp"\n' > "$tree/win/file_io.cpp"
printf '#include "lang/lang_system.hpp"\n' > "$tree/history/run_history.cpp"
printf '#include "win/unique_handle.hpp"\n' > "$tree/zip/win/strong_hash_cng.cpp"
if out=$(bash "$check" "$tree"); then
  echo "faults were not found:"; echo "$out"; exit 1
fi
status=0
for expected in 'ini/settings_file.cpp: a portable library includes a Windows header' \
                'backup/backup_run.hpp: includes "app/shared_state.hpp"' \
                'backup/win/controller.cpp: includes "app/win/tb_form.hpp"' \
                'common/text.cpp: includes "ui/window.hpp"' \
                'win/file_io.cpp: includes "backup/set_layout.hpp"' \
                'history/run_history.cpp: includes "lang/lang_system.hpp"' \
                'zip/win/strong_hash_cng.cpp: includes "win/unique_handle.hpp"' \
                '7 layering fault(s)'; do
  if ! grep -qF "$expected" <<<"$out"; then
    echo "not reported: $expected"; status=1
  fi
done
[[ $status == 0 ]] || { echo "the check said:"; echo "$out"; }

# Two libraries that link each other.
cycle=$scratch/cycle
mkdir -p "$cycle"/{common,ini}
printf 'add_library(brv_common STATIC a.cpp)\ntarget_link_libraries(brv_common PUBLIC brv_ini)\n' > "$cycle/common/CMakeLists.txt"
printf 'add_library(brv_ini STATIC a.cpp)\ntarget_link_libraries(brv_ini PUBLIC brv_common)\n' > "$cycle/ini/CMakeLists.txt"
if out=$(bash "$check" "$cycle") || ! grep -qF 'link each other, over a cycle' <<<"$out"; then
  echo "a cycle was not found:"; echo "$out"; status=1
fi
rm -rf "$scratch"
exit $status
