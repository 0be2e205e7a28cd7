#!/usr/bin/env bash
# GUI tests of the retention rule's settings: the settings window's link and its dialog, in
# German and English, through brimvault.exe under Wine operated by brvdriver.exe.
# Usage: keep_gui_tests.sh BRIMVAULT_EXE BRVDRIVER_EXE WORK_FOLDER
# Starts its own virtual display when DISPLAY is unset; leaves no process of its own behind.
# Screenshots of the panel and the dialog in both languages go to WORK_FOLDER/screenshots.
set -uo pipefail
exe="$1"; driver_exe="$2"; work="$3"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/gui_lib.sh"

rm -rf "$work"
mkdir -p "$work/screenshots"

open_panel() {
  click tb_form menu_img
  check_soon "panel open and docked" "$panel_docked" panel_place
}
key() { settings "$1" | grep "^$2=" ; }
keep_keys() { settings "$1" | grep '^Keep_' | tr '\n' ' ' | sed 's/ $//'; }
link() { drv text ext_form keep_label; }
open_dialog() {
  click ext_form keep_label
  drv wait keep_form 60000 || fail "the dialog opens"
}
# Closes the dialog with OK or Cancel and waits until the program is back in its main loop,
# so whatever the button wrote has been written.
answer() {
  click keep_form "$1"
  drv gone keep_form 60000 || fail "the dialog goes with $1"
  drv dialogs-after ext_form >/dev/null || fail "the program answers after $1"
}
choice() {  # which radio button is on: all, newest or thin
  local r
  for r in all newest thin; do [ "$(drv checked keep_form "keep_$r")" = 1 ] && echo "$r"; done | tr '\n' ' ' | sed 's/ $//'
}
fields() {  # the four numbers as shown, and whether each takes input
  local f out=""
  for f in last days weeks months; do out="$out$(drv text keep_form "keep_$f")/$(drv enabled keep_form "keep_$f") "; done
  echo "${out% }"
}

echo "# German: the link tells the rule, OK stores the choice"
write_settings de lang=0
start_program de
open_panel
check "link without a rule" "Aufbewahrung: alle Sets behalten" "$(link)"
shot panel_de tb_form ext_form
open_dialog
check "dialog preset to keep all" "all" "$(choice)"
check "numbers of the defaults, none taking input" "10/0 7/0 4/0 12/0" "$(fields)"
check "the dialog's texts in German" "Alle Sets behalten|Die neuesten N Sets behalten|Ausdünnen|Abbrechen" \
  "$(drv text keep_form keep_all)|$(drv text keep_form keep_newest)|$(drv text keep_form keep_thin)|$(drv text keep_form keep_cancel)"
shot dialog_de keep_form
click keep_form keep_newest
check_soon "newest chosen" "newest" choice
check_soon "only the count takes input" "10/1 7/0 4/0 12/0" fields
drv type keep_form keep_last 3 || fail "3 typed"
check_soon "count typed" "3" drv text keep_form keep_last
answer keep_ok
check "OK stores the mode and the count, nothing else" "Keep_Mode=1 Keep_Last=3" "$(keep_keys de)"
check "link follows" "Aufbewahrung: die neuesten 3 Sets" "$(link)"
check "the link's hint is its text" "Aufbewahrung: die neuesten 3 Sets" "$(drv tip ext_form keep_label)"

echo "# German: Cancel changes nothing"
before="$(settings de)"
open_dialog
check "dialog preset to the stored rule" "newest 3/1" "$(choice) $(fields | cut -d' ' -f1)"
click keep_form keep_thin
check_soon "thin out chosen" "thin" choice
check_soon "only the spans take input" "3/0 7/1 4/1 12/1" fields
drv type keep_form keep_days 14 || fail "14 typed"
answer keep_cancel
check "Cancel leaves the file as it was" "$before" "$(settings de)"
check "link unchanged after Cancel" "Aufbewahrung: die neuesten 3 Sets" "$(link)"
open_dialog
check "the cancelled choice is not kept" "newest 3/1 7/0" "$(choice) $(fields | cut -d' ' -f1-2)"
drv close keep_form
drv gone keep_form 60000 || fail "the window's close request cancels"
drv dialogs-after ext_form >/dev/null
check "closing the dialog leaves the file as it was" "$before" "$(settings de)"

echo "# German: numbers out of range are refused with a message, and the dialog stays"
open_dialog
for typed in 0 ""; do
  drv type keep_form keep_last "$typed" || fail "[$typed] typed"
  click keep_form keep_ok
  box_is "count [$typed] refused" 'Bitte bei "N" eine ganze Zahl von 1 bis 999 eingeben.'
  check "dialog stays after [$typed]" "1" "$(drv visible keep_form)"
done
drv set-text keep_form keep_last "1x" || fail "a pasted text"
click keep_form keep_ok
box_is "pasted letters refused" 'Bitte bei "N" eine ganze Zahl von 1 bis 999 eingeben.'
drv type keep_form keep_last "1x2" || fail "letters typed"
check_soon "typed letters do not go in" "12" drv text keep_form keep_last
drv type keep_form keep_last "1000" || fail "four digits typed"
check_soon "no more than three digits go in" "100" drv text keep_form keep_last
check "nothing stored while numbers are refused" "$before" "$(settings de)"
click keep_form keep_thin
check_soon "thin out chosen" "thin" choice
drv type keep_form keep_weeks "" || fail "weeks emptied"
click keep_form keep_ok
box_is "empty weeks refused, by their label" \
  'Bitte bei "Danach das neueste jeder Woche für W Wochen, W" eine ganze Zahl von 0 bis 999 eingeben.'
drv type keep_form keep_weeks 0 || fail "0 weeks typed"
answer keep_ok
check "thin out stored with its spans, the count kept" "Keep_Mode=2 Keep_Last=3 Keep_Days=7 Keep_Weeks=0 Keep_Months=12" \
  "$(keep_keys de)"
check "link tells the spans" "Aufbewahrung: ausdünnen (7 Tage, 0 Wochen, 12 Monate)" "$(link)"

echo "# English: the language switch translates the link and the dialog"
click tb_form en_lang
check_soon "link in English" "Keep: thin out (7 days, 0 weeks, 12 months)" link
open_dialog
check "the dialog's texts in English" "Keep all sets|Keep the newest N sets|Thin out|OK|Cancel" \
  "$(drv text keep_form keep_all)|$(drv text keep_form keep_newest)|$(drv text keep_form keep_thin)|$(drv text keep_form keep_ok)|$(drv text keep_form keep_cancel)"
check "preset in English too" "thin 7/1 0/1 12/1" "$(choice) $(fields | cut -d' ' -f2-)"
shot dialog_en keep_form
drv type keep_form keep_months 1000 || fail "months typed"
drv set-text keep_form keep_months "" || fail "months emptied"
click keep_form keep_ok
box_is "refused in English" 'Please enter a whole number from 0 to 999 for "Then the newest of each month for M months, M".'
click keep_form keep_newest
check_soon "newest chosen" "newest" choice
drv type keep_form keep_last 1 || fail "1 typed"
answer keep_ok
check "one set stored" "Keep_Mode=1 Keep_Last=1 Keep_Days=7 Keep_Weeks=0 Keep_Months=12" "$(keep_keys de)"
check "link for one set" "Keep: the newest set only" "$(link)"
shot panel_en tb_form ext_form
click tb_form de_lang
check_soon "link in German again" "Aufbewahrung: nur das neueste Set" link
open_dialog
check "the dialog in German again" "Alle Sets behalten" "$(drv text keep_form keep_all)"
answer keep_cancel
check "settings panel still docked" "$panel_docked" "$(panel_place)"
stop

echo "# hand-edited values read as the rule reads them: a value it refuses switches it off"
# name | keys | link | choice and numbers shown
while IFS='|' read -r name keys shown_link shown_fields; do
  # shellcheck disable=SC2086
  write_settings "$name" lang=1 $keys
  start_program "$name"
  open_panel
  check "$name: link" "$shown_link" "$(link)"
  [ "$name" = big ] && shot keep_link_refused_en tb_form ext_form
  open_dialog
  check "$name: dialog" "$shown_fields" "$(choice) $(fields)"
  answer keep_cancel
  stop
done <<'CASES'
big|Keep_Mode=1 Keep_Last=5000|Keep: off, Keep_Last=5000 is not valid|all 10/0 7/0 4/0 12/0
letters|Keep_Mode=1 Keep_Last=abc Keep_Weeks=-2|Keep: off, Keep_Last=abc is not valid|all 10/0 7/0 4/0 12/0
unknown|Keep_Mode=9 Keep_Last=4|Keep: off, Keep_Mode=9 is not valid|all 4/0 7/0 4/0 12/0
thin|keep_mode=2 KEEP_DAYS=0x10 Keep_Last=5000|Keep: thin out (16 days, 4 weeks, 12 months)|thin 10/0 16/1 4/1 12/1
empty|keep_mode=2 KEEP_DAYS=0x10 Keep_Months=|Keep: off, Keep_Months= is not valid|all 10/0 16/0 4/0 12/0
CASES

echo "# $failures failure(s)"
[ "$failures" -eq 0 ]
