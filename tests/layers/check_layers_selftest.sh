#!/usr/bin/env bash
# The layer check must flag each kind of fault and pass a sound tree.
set -u
check=${1:?usage: check_layers_selftest.sh <check_layers.sh> <scratch folder>}
scratch=${2:?}
rm -rf "$scratch"
mkdir -p "$scratch"/src/{common,ini,backup/win,app/win,win,ui}
tree=$scratch/src
printf '#include "common/codepage.hpp"\n' > "$tree/ini/ini_text.cpp"
printf '#include <windows.h>\n' > "$tree/backup/win/ok.cpp"
printf '#include "app/shared_state.hpp"\n#include "ui/window.hpp"\n' > "$tree/app/win/ok.cpp"
printf '#include "ini/file_store.hpp"\n' > "$tree/win/ok.cpp"
if ! out=$(bash "$check" "$tree"); then
  echo "a sound tree was refused:"; echo "$out"; exit 1
fi

printf '#ifdef _WIN32\n#include <Windows.h>\n#endif\n' > "$tree/ini/settings_file.cpp"
printf '#include "app/shared_state.hpp"\n' > "$tree/backup/backup_run.hpp"
printf '#include "app/win/tb_form.hpp"\n' > "$tree/backup/win/controller.cpp"
printf '#include "ui/window.hpp"\n' > "$tree/common/text.cpp"
printf '#include "backup/set_layout.hpp"\n' > "$tree/win/file_io.cpp"
if out=$(bash "$check" "$tree"); then
  echo "faults were not found:"; echo "$out"; exit 1
fi
status=0
for expected in 'ini/settings_file.cpp: a portable library includes a Windows header' \
                'backup/backup_run.hpp: includes "app/shared_state.hpp"' \
                'backup/win/controller.cpp: includes "app/win/tb_form.hpp"' \
                'common/text.cpp: includes "ui/window.hpp"' \
                'win/file_io.cpp: includes "backup/set_layout.hpp"' \
                '5 layering fault(s)'; do
  if ! grep -qF "$expected" <<<"$out"; then
    echo "not reported: $expected"; status=1
  fi
done
[[ $status == 0 ]] || { echo "the check said:"; echo "$out"; }
rm -rf "$scratch"
exit $status
