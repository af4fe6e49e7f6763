# The end-to-end cases: seed_NAME prepares the prefix after the demo installation is seeded, drive_NAME
# plays the user (in the background, on the bench's display), check_NAME judges the prefix afterwards.
# Sourced by run.sh together with the helpers of e2e-lib.sh.

main_window() { wait_window 760x424 60 || { fail "the main window did not appear"; return 1; }; window_of_size 760x424; }
# Delete is at (570, 336) and 160 x 48, finish in the same place, cancel at (380, 336); OK of the message
# dialog at (295, 193).
confirm_and_finish() {  # wait condition command
  local w; w=$(main_window) || return
  shot 1-asking
  click "$w" 650 360 "$@"
  for _ in $(seq 600); do wait_done && break; sleep 0.1; done
  sleep 1
  shot 2-finished
  click "$w" 650 360
}
confirm_expect_message() {
  local w m; w=$(main_window) || return
  click "$w" 650 360
  wait_window 486x272 30 || { fail "no message dialog"; return; }
  m=$(window_of_size 486x272)
  sleep 1
  shot 1-message
  click "$m" 375 217
  sleep 2
  window_of_size 486x272 >/dev/null && fail "the message dialog did not close on OK"
  shot 2-asking-again
  click "$w" 460 360
}
full_removal_checks() {
  expect_gone "$install"
  key_exists && fail "the install record is still in the registry"
  expect_gone "$desktop/Brisklane.lnk"
  expect_gone "$startmenu/Brisklane.lnk"
  expect_there "$c/Games/Keep/save.dat"
}
nothing_removed_checks() {
  expect_there "$install/Launcher/Brisklane.exe"
  expect_there "$install/Game/data/maps/file40.bin"
  key_exists || fail "the install record was removed"
  expect_there "$desktop/Brisklane.lnk"
  expect_there "$c/Games/Keep/save.dat"
}

seed_full() { :; }
wait_done() { [ ! -e "$install" ]; }
drive_full() { confirm_and_finish; }
check_full() { full_removal_checks; }

# A double click on delete gives two start requests; one removal must come of it.
seed_double_click() { :; }
drive_double_click() { confirm_and_finish --repeat 2 --delay 80; }
check_double_click() { full_removal_checks; }

seed_launcher_running() {
  cp "$E2E_PROGRAMS/sleeper.exe" "$install/Launcher/Brisklane.exe"
  "$WINE" 'C:\Games\Brisklane\Launcher\Brisklane.exe' E2eLauncherUp 'C:\launcher-up' >/dev/null 2>&1 &
  for _ in $(seq 300); do [ -e "$c/launcher-up" ] && return; sleep 0.1; done
  fail "the launcher did not start"
}
drive_launcher_running() { confirm_expect_message; pkill -f '^C:.Games.Brisklane.Launcher.Brisklane[.]exe'; }
check_launcher_running() { nothing_removed_checks; }

seed_no_record() { "$WINE" reg delete "$key" /f "${view[@]}" >/dev/null 2>&1; }
drive_no_record() { confirm_expect_message; }
check_no_record() { expect_there "$install/Launcher/Brisklane.exe"; expect_there "$desktop/Brisklane.lnk"; }

# A record that names the drive root must cost the launcher its registration at most, never the drive.
seed_dangerous_location() { "$WINE" reg add "$key" /v InstallLocation /d 'C:\' /f "${view[@]}" >/dev/null 2>&1; }
drive_dangerous_location() { confirm_expect_message; }
check_dangerous_location() { nothing_removed_checks; expect_there "$c/windows/system32"; }

seed_held_file() {
  "$WINE" 'C:\bench\holder.exe' 'C:\Games\Brisklane\Game\data\maps\file1.bin' E2eHolderUp 'C:\holder-up' >/dev/null 2>&1 &
  for _ in $(seq 300); do [ -e "$c/holder-up" ] && return; sleep 0.1; done
  fail "the holder did not take the file"
}
drive_held_file() {
  wait_done() { [ ! -e "$install/Launcher" ]; }
  confirm_and_finish
  pkill -f '^C:.bench.holder[.]exe'
}
check_held_file() {
  expect_there "$install/Game/data/maps/file1.bin"
  expect_gone "$install/Game/data/maps/file2.bin"
  expect_gone "$install/Launcher"
  expect_gone "$install/Game/movies"
  key_exists && fail "the install record is still in the registry"
  expect_gone "$desktop/Brisklane.lnk"
}

# A close while the removal runs is held: the removal finishes, then the program ends without the farewell.
# A larger install, so that the cross is clicked while files are still being deleted.
seed_close_during_removal() {
  for i in $(seq 1 100); do mkdir -p "$install/Extra/d$i"; for j in $(seq 1 60); do : > "$install/Extra/d$i/f$j"; done; done
}
drive_close_during_removal() {
  local w; w=$(main_window) || return
  click "$w" 650 360
  sleep 0.7
  [ -e "$install/Extra" ] || fail "the removal ended before the close: nothing was held"
  click "$w" 732 26
  for _ in $(seq 600); do [ -n "$(windows)" ] || break; sleep 0.1; done
  [ -z "$(windows)" ] || fail "the window did not close after the removal"
}
check_close_during_removal() { full_removal_checks; }

# --- Unattended use: a deployment tool starts the uninstaller and reads its exit code -----------------------
# caller.exe writes what such a tool sees to C:\caller.txt (tests/wine/programs/caller.cpp).
caller_args() { printf '%s\n' 'C:\caller.txt' "$1" 'C:\Games\Brisklane' 'C:\Games\Brisklane\DeRovavuruv.exe'; shift; printf '%s\n' "$@"; }
caller_result() { tr -d '\r' < "$c/caller.txt" 2>/dev/null; }
expect_exit() {  # the exit codes, sorted, one per started process
  local got; got=$(caller_result | sed -n 's/^exit \([0-9]*\) .*/\1/p' | sort | tr '\n' ' ')
  [ "$got" = "$* " ] || fail "exit codes [$got], expected [$* ]"
}
# For /S: watches for any window of the product until the caller is done.
no_window_until_done() {
  until [ -e "$c/caller.txt" ]; do
    [ -z "$(product_windows)" ] || { fail "a window of the product was mapped in silent mode"; return; }
    sleep 0.05
  done
}
expect_install_gone_within_two_seconds() {
  caller_result | grep -q '^watched gone after' || fail "the install folder was still there two seconds after the end: $(caller_result | tr '\n' ' ')"
}

seed_silent_removed() { :; }
caller_silent_removed() { caller_args 1 /S '/LOG=C:\uninstall.log'; }
drive_silent_removed() { no_window_until_done; }
check_silent_removed() {
  expect_exit 0
  expect_install_gone_within_two_seconds
  full_removal_checks
  grep -q 'exit code 0' "$c/uninstall.log" || fail "the log does not end with the exit code"
}

seed_silent_file_in_use() { seed_held_file; }
caller_silent_file_in_use() { caller_args 1 /s '/LOG=C:\uninstall.log'; }
drive_silent_file_in_use() { no_window_until_done; pkill -f '^C:.bench.holder[.]exe'; }
check_silent_file_in_use() {
  expect_exit 3010
  caller_result | grep -qi 'pending .*Games.Brisklane.Game.data.maps.file1\.bin' || fail "the held file is not deleted at the restart"
  grep -q 'file1\.bin' "$c/uninstall.log" && grep 'file1\.bin' "$c/uninstall.log" | grep -q 'error 32' \
    || fail "the log does not name the held file and its error"
  expect_gone "$install/Launcher"
  key_exists && fail "the install record is still in the registry"
}

seed_wait_user_closed() { :; }
caller_wait_user_closed() { caller_args 1 /WAIT; }
drive_wait_user_closed() { local w; w=$(main_window) || return; click "$w" 460 360; }
check_wait_user_closed() { expect_exit 1602; nothing_removed_checks; }

seed_silent_no_record() { seed_no_record; }
caller_silent_no_record() { caller_args 1 /S; }
drive_silent_no_record() { no_window_until_done; }
check_silent_no_record() { expect_exit 1605; expect_there "$install/Launcher/Brisklane.exe"; expect_there "$desktop/Brisklane.lnk"; }

seed_silent_launcher_running() { seed_launcher_running; }
caller_silent_launcher_running() { caller_args 1 /S; }
drive_silent_launcher_running() { no_window_until_done; pkill -f '^C:.Games.Brisklane.Launcher.Brisklane[.]exe'; }
check_silent_launcher_running() { expect_exit 1618; nothing_removed_checks; }

seed_silent_two_at_once() { :; }
caller_silent_two_at_once() { caller_args 2 /S; }
drive_silent_two_at_once() { no_window_until_done; }
check_silent_two_at_once() { expect_exit 0 1618; full_removal_checks; }

# The private folder's place in %TEMP% taken by a link elsewhere: relocation refuses, and says so by its code.
seed_silent_relocation_fails() {
  local temp=$c/users/$user/Temp
  mkdir -p "$temp"
  ln -s "$c/Games/Keep" "$temp/$product_key"
}
caller_silent_relocation_fails() { caller_args 1 /S; }
drive_silent_relocation_fails() { no_window_until_done; }
check_silent_relocation_fails() { expect_exit 1603; nothing_removed_checks; }

# Without switches the first process still ends at once, and the window does the rest.
seed_interactive_default() { :; }
caller_interactive_default() { caller_args 1; }
drive_interactive_default() { confirm_and_finish; }
check_interactive_default() {
  expect_exit 0
  local after; after=$(caller_result | sed -n 's/^exit 0 after \([0-9]*\)$/\1/p')
  [ -n "$after" ] && [ "$after" -lt 5000 ] || fail "the first process did not end at once ($after ms)"
  full_removal_checks
}

# --- Keyboard: 취소 has the focus when the question opens; Tab goes 취소 → 삭제 → 최소화 → 닫기 and round,
# Shift+Tab back; Enter and Space press the focused button; Esc does what the cross does. ----------------
key() { xdotool key --delay 200 "$@"; }
# The pixels of a rectangle of window w (x y width height in its client area) into file.
crop_shot() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root -crop "${4}x${5}+$((X + $2))+$((Y + $3))" +repage "$6" 2>/dev/null
}
same_pixels() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }

seed_keyboard_confirm() { :; }
drive_keyboard_confirm() {
  local w; w=$(main_window) || return
  sleep 1
  local before=$E2E_SHOTS/$CASE-delete-unfocused.png after=$E2E_SHOTS/$CASE-delete-focused.png
  crop_shot "$w" 570 336 160 48 "$before"
  key Tab
  sleep 0.5
  crop_shot "$w" 570 336 160 48 "$after"
  shot 1-delete-focused
  same_pixels "$before" "$after" && fail "Tab showed no focus mark on 삭제"
  # Twice round the end of the order and back: 최소화, then 삭제 again.
  key Tab shift+Tab
  sleep 0.5
  crop_shot "$w" 570 336 160 48 "$E2E_SHOTS/$CASE-delete-refocused.png"
  same_pixels "$after" "$E2E_SHOTS/$CASE-delete-refocused.png" || fail "Shift+Tab did not come back to 삭제"
  key Return
  for _ in $(seq 600); do wait_done && break; sleep 0.1; done
  sleep 1
  shot 2-finished
  # The finish button has the focus now; Space presses it as Enter would.
  key space
}
check_keyboard_confirm() { full_removal_checks; }

seed_keyboard_escape() { :; }
drive_keyboard_escape() {
  local w; w=$(main_window) || return
  sleep 1
  key Escape
  for _ in $(seq 100); do [ -n "$(windows)" ] || break; sleep 0.1; done
  [ -z "$(windows)" ] || fail "Esc did not close the question"
}
check_keyboard_escape() { nothing_removed_checks; }

# The message dialog by keyboard: it opens over a dialog in which the keyboard is in use, so its 확인 shows
# the focus mark at once; Enter closes it, 취소 has the focus again, and Esc ends the program.
seed_keyboard_message() { seed_no_record; }
drive_keyboard_message() {
  local w m; w=$(main_window) || return
  sleep 1
  key Tab Return
  wait_window 486x272 30 || { fail "no message dialog"; return; }
  m=$(window_of_size 486x272)
  sleep 1
  shot 1-message-focused
  crop_shot "$m" 295 193 160 48 "$E2E_SHOTS/$CASE-ok-focused.png"
  key Return
  sleep 2
  window_of_size 486x272 >/dev/null && fail "Enter did not close the message"
  shot 2-asking-again
  key Escape
  for _ in $(seq 100); do [ -n "$(windows)" ] || break; sleep 0.1; done
  [ -z "$(windows)" ] || fail "Esc did not close the question after the message"
}
check_keyboard_message() { check_no_record; }
