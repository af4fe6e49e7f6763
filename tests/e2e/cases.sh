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

seed_no_record() { "$WINE64" reg delete "$key" /f "${view[@]}" >/dev/null 2>&1; }
drive_no_record() { confirm_expect_message; }
check_no_record() { expect_there "$install/Launcher/Brisklane.exe"; expect_there "$desktop/Brisklane.lnk"; }

# A record that names the drive root must cost the launcher its registration at most, never the drive.
seed_dangerous_location() { "$WINE64" reg add "$key" /v InstallLocation /d 'C:\' /f "${view[@]}" >/dev/null 2>&1; }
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
# Held where a user could change its path, the file stays (nothing is left to the restart there), and so does
# the record, for a second run to finish with.
check_held_file() {
  expect_there "$install/Game/data/maps/file1.bin"
  expect_gone "$install/Game/data/maps/file2.bin"
  expect_gone "$install/Launcher"
  expect_gone "$install/Game/movies"
  key_exists || fail "the install record was removed though a file stays"
  expect_gone "$desktop/Brisklane.lnk"
}

# A close while the removal runs is held: the removal finishes, then the program ends without the farewell.
# A larger install, so that the cross is clicked while files are still being deleted.
seed_close_during_removal() {
  for i in $(seq 1 250); do mkdir -p "$install/Extra/d$i"; for j in $(seq 1 60); do : > "$install/Extra/d$i/f$j"; done; done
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
  grep -q "first process's executable moved to" "$c/uninstall.log" || fail "the caller's executable was not moved out"
}

# Read-only, hidden and system files and folders, marked as Windows programs mark them and as the Unix side does
# (no write permission; a dot file is hidden): all go at once for the ordinary user the bench runs Wine as.
seed_silent_read_only() {
  local game=$install/Game
  mkdir -p "$game/locked/deeper"
  printf 'pak\n' > "$game/locked/game.pak"
  printf 'inner\n' > "$game/locked/deeper/inner.bin"
  printf 'settings\n' > "$game/.settings"
  printf 'marked\n' > "$game/marked.cfg"
  "$WINE64" attrib +r +h +s 'C:\Games\Brisklane\Game\marked.cfg' >/dev/null 2>&1
  "$WINE64" attrib +r +h +s 'C:\Games\Brisklane\Game\data' >/dev/null 2>&1
  chmod a-w "$game/locked/game.pak" "$game/locked/deeper/inner.bin" "$game/.settings" "$game/data/maps/"*.bin \
    "$game/locked/deeper" "$game/locked"
  [ ! -w "$game/locked/game.pak" ] || fail "the case runs with rights that write read-only files: Wine must run as an ordinary user"
}
caller_silent_read_only() { caller_args 1 /S '/LOG=C:\uninstall.log'; }
drive_silent_read_only() { no_window_until_done; }
check_silent_read_only() { expect_exit 0; full_removal_checks; }

seed_silent_file_in_use() { seed_held_file; }
caller_silent_file_in_use() { caller_args 1 /s '/LOG=C:\uninstall.log'; }
drive_silent_file_in_use() { no_window_until_done; pkill -f '^C:.bench.holder[.]exe'; }
check_silent_file_in_use() {
  expect_exit 1603
  caller_result | grep -qi 'pending .*Games.Brisklane' && fail "a path in the install folder is left to the restart"
  grep 'file1\.bin' "$c/uninstall.log" | grep 'in use outside a safe place' | grep -q 'error 32' \
    || fail "the log does not name the held file, why it stays and its error"
  grep -q 'exit code 1603' "$c/uninstall.log" || fail "the log does not end with 1603"
  expect_gone "$install/Launcher"
  key_exists || fail "the install record was removed though a file stays"
}

# The caller's own executable held by another program (sharing reading, not deletion): it can be neither
# deleted nor moved, so the caller is told only after the last step, and what it is told is the final code.
seed_silent_caller_held() {
  "$WINE" 'C:\bench\holder.exe' 'C:\Games\Brisklane\DeRovavuruv.exe' E2eHolderUp 'C:\holder-up' read >/dev/null 2>&1 &
  for _ in $(seq 300); do [ -e "$c/holder-up" ] && return; sleep 0.1; done
  fail "the holder did not take the file"
}
caller_silent_caller_held() { caller_args 1 /S '/LOG=C:\uninstall.log'; }
drive_silent_caller_held() { no_window_until_done; pkill -f '^C:.bench.holder[.]exe'; }
check_silent_caller_held() {
  expect_exit 1603
  [ "$(tr -d '\r' < "$c/uninstall.log" | sed -n 's/.*exit code \([0-9]*\)$/\1/p' | sort -u)" = 1603 ] \
    || fail "the copy and the caller ended with different codes: $(grep 'exit code' "$c/uninstall.log" | tr '\n' ' ')"
  expect_there "$install/DeRovavuruv.exe"
  expect_gone "$install/Launcher"
  key_exists || fail "the install record was removed though the uninstaller stays"
}

# The copy ended from outside in the middle of the removal (as a crash or a logoff would end it): its caller
# gets 1603, the record is still there, and a second run of the uninstaller finishes the job with 0.
# A sleeper keeps the prefix up between the two runs, so that the bench does not judge it after the first.
seed_silent_ended_then_again() {
  seed_close_during_removal
  "$WINE" 'C:\bench\sleeper.exe' E2eKeepUp >/dev/null 2>&1 &
}
caller_silent_ended_then_again() { caller_args 1 /S '/LOG=C:\uninstall.log'; }
drive_silent_ended_then_again() {
  local left
  for _ in $(seq 600); do
    left=$(find "$install/Extra" -type f 2>/dev/null | wc -l)
    [ "$left" -lt 5800 ] && break
    sleep 0.02
  done
  "$WINE" taskkill /F /IM '~un.bin' 2>&1
  left=$(find "$install/Extra" -type f 2>/dev/null | wc -l)
  [ "$left" -gt 0 ] || fail "the removal ended before the copy could be ended"
  echo "ended with $left files left"
  for _ in $(seq 300); do [ -e "$c/caller.txt" ] && break; sleep 0.1; done
  key_exists && echo record > "$c/record-after-end"
  expect_there "$install/DeRovavuruv.exe"
  "$WINE" 'C:\bench\caller.exe' 'C:\caller2.txt' 1 'C:\Games\Brisklane' 'C:\Games\Brisklane\DeRovavuruv.exe' /S \
    '/LOG=C:\uninstall2.log'
  "$WINE" taskkill /F /IM sleeper.exe
}
check_silent_ended_then_again() {
  expect_exit 1603
  [ -e "$c/record-after-end" ] || fail "the record was gone after the copy was ended midway"
  tr -d '\r' < "$c/caller2.txt" | grep -q '^exit 0 ' || fail "the second run did not end with 0: $(tr '\n' ' ' < "$c/caller2.txt")"
  full_removal_checks
  grep -n 'registry key' "$c/uninstall2.log" | grep -q 'removed: yes' || fail "the second run did not remove the record"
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

# The private folder's place in %TEMP% taken by a link elsewhere: the link and what it leads to stay as they
# are, and the copy runs from a fresh folder beside it.
seed_silent_private_folder_squatted() {
  local temp=$c/users/$user/Temp
  mkdir -p "$temp"
  ln -s "$c/Games/Keep" "$temp/$product_key"
}
caller_silent_private_folder_squatted() { caller_args 1 /S; }
drive_silent_private_folder_squatted() { no_window_until_done; }
check_silent_private_folder_squatted() {
  expect_exit 0
  full_removal_checks
  [ -L "$c/users/$user/Temp/$product_key" ] || fail "the link in the private folder's place is gone"
  [ "$(ls "$c/Games/Keep")" = save.dat ] || fail "something was put into or taken from the link's target"
}

# A record that names another folder than the one the uninstaller was started from counts as none.
# A record that names another folder than the one the uninstaller was started from, in a run with a window: the
# first process has ended long before the confirm click, and the copy still knows where it came from.
seed_record_elsewhere() { seed_silent_record_elsewhere; }
drive_record_elsewhere() { confirm_expect_message; }
check_record_elsewhere() { nothing_removed_checks; }

seed_silent_record_elsewhere() { "$WINE64" reg add "$key" /v InstallLocation /d 'C:\Games\Keep' /f "${view[@]}" >/dev/null 2>&1; }
caller_silent_record_elsewhere() { caller_args 1 /S; }
drive_silent_record_elsewhere() { no_window_until_done; }
check_silent_record_elsewhere() { expect_exit 1605; nothing_removed_checks; }

# The log asked through a link to a file of the system: refused, the file untouched, the uninstall as ever.
seed_silent_log_link() {
  cp -p "$c/windows/win.ini" "$c/win.ini.before"
  ln -s ../windows/win.ini "$c/ProgramData/uninstall.log"
}
caller_silent_log_link() { caller_args 1 /S '/LOG=C:\ProgramData\uninstall.log'; }
drive_silent_log_link() { no_window_until_done; }
check_silent_log_link() {
  expect_exit 0
  full_removal_checks
  cmp -s "$c/windows/win.ini" "$c/win.ini.before" || fail "win.ini was written through the link"
}

# A log asked inside the install folder is refused: held by the waiting first process, it would keep its own
# file from going (3010).
seed_silent_log_in_install() { :; }
caller_silent_log_in_install() { caller_args 1 /S '/LOG=C:\Games\Brisklane\uninstall.log'; }
drive_silent_log_in_install() { no_window_until_done; }
check_silent_log_in_install() { expect_exit 0; expect_install_gone_within_two_seconds; full_removal_checks; }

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

# After the run, a user puts links to a victim folder where entries in use were: a running helper (moved to the
# private folder and deleted from there at the restart) and a held file (left, nothing scheduled). At the
# prefix's next start (Wine carries out the restart deletions then) the victim stays whole.
seed_restart_swap() {
  mkdir -p "$install/Game/bin" "$c/victim"
  cp "$E2E_PROGRAMS/sleeper.exe" "$install/Game/bin/helper.exe"
  for name in helper.exe file1.bin target.dll; do printf 'victim %s\n' "$name" > "$c/victim/$name"; done
  (cd "$c/victim" && md5sum * > "$c/victim.sums")
  "$WINE" 'C:\Games\Brisklane\Game\bin\helper.exe' E2eHelperUp 'C:\helper-up' >/dev/null 2>&1 &
  for _ in $(seq 300); do [ -e "$c/helper-up" ] && break; sleep 0.1; done
  [ -e "$c/helper-up" ] || fail "the helper did not start"
  seed_held_file
}
caller_restart_swap() { caller_args 1 /S '/LOG=C:\uninstall.log'; }
drive_restart_swap() {
  no_window_until_done
  "$WINE" taskkill /F /IM helper.exe >/dev/null 2>&1
  "$WINE" taskkill /F /IM holder.exe >/dev/null 2>&1
}
check_restart_swap() {
  expect_exit 1603
  local log; log=$(tr -d '\r' < "$c/uninstall.log")
  grep 'helper\.exe' <<< "$log" | grep -q 'moved to .*deleted from there at the next restart' \
    || fail "the running helper was not moved to the private folder"
  grep 'file1\.bin' <<< "$log" | grep -q 'in use outside a safe place' || fail "the held file is not named as left"
  caller_result | grep -qi 'pending .*Games' && fail "a path below the install folder's parent is left to the restart"
  caller_result | grep -qi "pending .*Temp.$product_key.~in-use-" || fail "the moved helper is not deleted at the restart"
  rm -rf "$install/Game/bin" "$install/Game/data/maps"
  ln -s "$c/victim" "$install/Game/bin"
  ln -s "$c/victim" "$install/Game/data/maps"
  "$WINE" wineboot -r >/dev/null 2>&1
  "$(dirname "$WINE")/wineserver" -w
  (cd "$c/victim" && md5sum -c --quiet "$c/victim.sums") || fail "the victim folder changed at the restart"
  [ "$(ls "$c/victim" | wc -l)" = 3 ] || fail "the victim folder's entries changed at the restart"
  ls "$c/users/$user/Temp/$product_key"/~in-use-* >/dev/null 2>&1 && fail "the moved helper was not deleted at the restart"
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
