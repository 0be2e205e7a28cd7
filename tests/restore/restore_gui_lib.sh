# Helpers of the GUI suites that back up and restore through the list panel, sourced after
# tests/gui/gui_lib.sh. They use the suite's $root and $root_win (its folder in the prefix, as
# Linux and as Windows path), $work, and, where they say so, $mail_dir and $prog_dir.

configure() {  # configure NAME LANG: a program folder whose backups go to the standard folder
  mkdir -p "$root/$1"
  write_settings "$1" lang="$2" "Auto_dir=$root_win\\$1" STD_DIR_Checked=1 WorkingDirectory_Check=1 ProgramDir_check=1 \
    variable_check=1 "Variable_dir=$root_win\\var\\"
}
catalogue() { settings "$1" | sed -n '/^\[BCK\]/,/^\[/p' | grep '='; }  # catalogue NAME: the entries of [BCK]
panel_open() { [ "$(drv visible tb_form)" = 1 ] && drv rect tb_form | awk '{print ($4 > 300) ? 1 : 0}'; }
registry_value() { wine reg query 'HKCU\Software\RIT' /v BrvRestoreTest 2>/dev/null | tr -d '\r' | awk '/BrvRestoreTest/ {print $NF}'; }
same_tree() {  # same_tree NAME ARCHIVE FOLDER: the folder holds exactly what the archive holds
  local out="$work/extract-$RANDOM"
  mkdir -p "$out" && unzip -q "$2" -d "$out" >/dev/null 2>&1
  diff -r "$out" "$3" >/dev/null 2>&1 && pass "$1" || fail "$1: $(diff -rq "$out" "$3" 2>&1 | head -3 | tr '\n' ' ')"
  rm -rf "$out"
}
installation() {  # every file of The Bat!'s folders ($mail_dir, $prog_dir) with its checksum
  (cd "$WINEPREFIX/drive_c" && find "$mail_dir" "$prog_dir" -type f -print0 | sort -z | xargs -0 md5sum)
}
