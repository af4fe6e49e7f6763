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
  expect_there "$drive/Games/Keep/save.dat"
}
nothing_removed_checks() {
  expect_there "$install/Launcher/Brisklane.exe"
  expect_there "$install/Game/data/maps/file40.bin"
  key_exists || fail "the install record was removed"
  expect_there "$desktop/Brisklane.lnk"
  expect_there "$drive/Games/Keep/save.dat"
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
# The message that ends a removal which left something (the main window under it), its OK, the farewell and the
# window closed; the message's text is in the log's exit code and in the screenshot.
end_with_message() {  # screenshot name
  local w m; w=$(main_window) || return
  click "$w" 650 360
  wait_window 486x272 60 || { fail "no message before the farewell"; return 1; }
  m=$(window_of_size 486x272)
  sleep 1
  shot "1-$1"
  click "$m" 375 217
  for _ in $(seq 50); do window_of_size 486x272 >/dev/null || break; sleep 0.1; done
  window_of_size 486x272 >/dev/null && fail "the message did not close on OK"
  sleep 1
  shot 2-farewell
  click "$w" 650 360
  for _ in $(seq 100); do [ -n "$(windows)" ] || break; sleep 0.1; done
  [ -z "$(windows)" ] || fail "the window did not close at the farewell"
}
log_lines() { tr -d '\r' < "$c/$1"; }

# Held where a user could change its path, the file stays (nothing is left to the restart there); the window
# says so before the farewell, and the record stays with the uninstaller it names. Once the holder has gone,
# that uninstaller started the usual way finishes the job. The second run's event is read back from Wine's
# trace of the event log: Wine stores no events, its ReportEventW traces each one (channel eventlog, the call
# itself as a fixme of advapi).
seed_held_file_then_again() {
  seed_held_file
  "$WINE" 'C:\bench\sleeper.exe' E2eKeepUp >/dev/null 2>&1 &
}
caller_held_file_then_again() { caller_args 1 '/LOG=C:\uninstall.log'; }
drive_held_file_then_again() {
  end_with_message something-stayed || return
  # Through Wine, not pkill: under emulation the holder's process line is qemu's, which no pattern of its own
  # name matches, and the second run would find the file still held.
  "$WINE" taskkill /F /IM holder.exe >/dev/null 2>&1
  sleep 1
  key_exists && echo record > "$c/record-after-first"
  [ -e "$install/DeRovavuruv.exe" ] && echo there > "$c/uninstaller-after-first"
  (cd "$c" && WINEDEBUG=fixme+advapi,+eventlog "$WINE" 'C:\Games\Brisklane\DeRovavuruv.exe' '/LOG=C:\uninstall2.log' \
    2> "$c/events.txt" &)
  wait_done() { [ ! -e "$install" ]; }
  confirm_and_finish
  for _ in $(seq 100); do [ -n "$(windows)" ] || break; sleep 0.1; done
  "$WINE" taskkill /F /IM sleeper.exe
}
check_held_file_then_again() {
  expect_exit 0
  [ -e "$c/record-after-first" ] || fail "the install record was removed though a file stayed"
  [ -e "$c/uninstaller-after-first" ] || fail "the uninstaller the record names was removed though a file stayed"
  local log; log=$(log_lines uninstall.log)
  grep 'file1\.bin' <<< "$log" | grep 'in use outside a safe place' | grep -q 'error 32' \
    || fail "the log does not name the held file with its error"
  grep -q 'kept for a second run, as the install record names it: .*DeRovavuruv\.exe' <<< "$log" \
    || fail "the log does not say that the uninstaller was kept"
  grep -q 'exit code 1603$' <<< "$log" || fail "the first run did not end with 1603"
  grep -q 'exit code 0$' <<< "$(log_lines uninstall2.log)" || fail "the second run did not end with 0"
  full_removal_checks
  # One event of the second run: ID 2, information (type 4), the product, the version, the outcome, the code.
  local events; events=$(tr -d '\r' < "$c/events.txt")
  [ "$(grep -c 'ReportEventW (' <<< "$events")" = 1 ] || fail "not one event for the run: $(grep 'ReportEventW' <<< "$events")"
  grep 'ReportEventW (' <<< "$events" | grep -q ',0x0004,0x0000,0x00000002,' || fail "the event is not ID 2, information"
  local event; event=$(grep ':trace:eventlog:ReportEventW ' <<< "$events" | sed 's/.*L"\(.*\)"$/\1/' | tr '\n' '|')
  [[ $event =~ ^Brisklane\ Launcher\|[0-9]+\.[0-9]+\.[0-9]+\|removed\|0\|$ ]] || fail "the event's strings are [$event]: $(grep -i "eventlog\|ReportEvent" <<< "$events" | head -8)"
}

# Held with delete sharing, the file is deleted but keeps its name until its holder lets go, and its folder with
# it: the folder is in use as the file is. It would wait for the restart in a private folder in the safe place;
# Wine keeps no access lists, so there is none here and the folder stays: the window says that something stayed,
# the record stays with its uninstaller, and the log names the folder.
seed_held_file_shared() {
  "$WINE" 'C:\bench\holder.exe' 'C:\Games\Brisklane\Game\data\maps\file1.bin' E2eHolderUp 'C:\holder-up' delete >/dev/null 2>&1 &
  for _ in $(seq 300); do [ -e "$c/holder-up" ] && return; sleep 0.1; done
  fail "the holder did not take the file"
}
caller_held_file_shared() { caller_args 1 '/LOG=C:\uninstall.log'; }
drive_held_file_shared() { end_with_message shared-something-stayed; pkill -f '^C:.bench.holder[.]exe'; }
check_held_file_shared() {
  local log; log=$(log_lines uninstall.log)
  grep -q 'exit code 1603$' <<< "$log" || fail "the run did not end with 1603: $(tail -n 5 <<< "$log")"
  grep 'maps' <<< "$log" | grep -q 'in use outside a safe place' \
    || fail "the log does not name the folder of the held file as in use"
  key_exists || fail "the install record was removed though a folder stays"
  expect_there "$install/DeRovavuruv.exe"
  expect_gone "$install/Launcher"
}

# A held desktop shortcut stays: the record, and the uninstaller it names, stay with it, and the log says which
# shortcut and why.
seed_held_shortcut() {
  "$WINE" 'C:\bench\holder.exe' "C:\\users\\$user\\Desktop\\Brisklane.lnk" E2eHolderUp 'C:\holder-up' >/dev/null 2>&1 &
  for _ in $(seq 300); do [ -e "$c/holder-up" ] && return; sleep 0.1; done
  fail "the holder did not take the shortcut"
}
caller_held_shortcut() { caller_args 1 /S '/LOG=C:\uninstall.log'; }
drive_held_shortcut() { no_window_until_done; pkill -f '^C:.bench.holder[.]exe'; }
check_held_shortcut() {
  expect_exit 1603
  grep 'shortcut not removed: .*Desktop.Brisklane\.lnk' <<< "$(log_lines uninstall.log)" | grep -q 'error 32' \
    || fail "the log does not name the shortcut with its error"
  key_exists || fail "the install record was removed though a shortcut stays"
  expect_there "$install/DeRovavuruv.exe"
  expect_gone "$install/Launcher"
  expect_gone "$startmenu/Brisklane.lnk"
}

# A key of the record that refuses deletion keeps the whole record, and the uninstaller it names; the log says
# which key and why.
# Wine keeps a key's access list in memory only: a process that keeps the server up from before the list is
# set until the uninstaller is done keeps it, however slowly processes start (under emulation, slower than the
# server waits for a next one).
seed_guarded_key() {
  "$WINE" 'C:\bench\sleeper.exe' E2eKeepUp 'C:\keeper-up' >/dev/null 2>&1 &
  for _ in $(seq 300); do [ -e "$c/keeper-up" ] && break; sleep 0.1; done
  "$WINE64" reg add "$key\\Guarded" /v Note /d kept /f "${view[@]}" >/dev/null 2>&1
  "$WINE" 'C:\bench\key_access.exe' "${key#HKLM\\}\\Guarded" 'D:P(D;;KR;;;WD)(A;;KA;;;WD)' \
    || fail "the key's access list could not be set, or did not hold"
}
caller_guarded_key() { caller_args 1 /S '/LOG=C:\uninstall.log'; }
drive_guarded_key() { no_window_until_done; "$WINE" taskkill /F /IM sleeper.exe >/dev/null 2>&1; }
check_guarded_key() {
  expect_exit 1603
  grep 'registry key cannot be removed as a whole: .*Guarded' <<< "$(log_lines uninstall.log)" | grep -q 'error 5 ' \
    || fail "the log does not name the key with its error: $(log_lines uninstall.log | grep -i 'registry')"
  key_exists || fail "the install record was removed though a key of it stays"
  expect_there "$install/DeRovavuruv.exe"
  expect_gone "$install/Launcher"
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
caller_args() {
  local at="${DEMO_DRIVE:-C}:\Games\Brisklane"
  printf '%s\n' 'C:\caller.txt' "$1" "$at" "$at\DeRovavuruv.exe"; shift; printf '%s\n' "$@"
}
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
  grep -q 'the started uninstaller moved to' "$c/uninstall.log" || fail "the caller's executable was not moved out"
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

# A program that holds the install without being the launcher or the game: a helper running from a folder deep
# in it, or a program elsewhere that has loaded a DLL from it. The first 삭제 names it in the message and removes
# nothing; once it has ended, a second 삭제 removes everything. /WAIT: the waiting first process runs from the
# install too, and is this uninstall's own, never named.
start_and_wait() {  # marker, then the program and its arguments
  local marker=$1; shift
  "$WINE" "$@" >/dev/null 2>&1 &
  for _ in $(seq 300); do [ -e "$c/$marker" ] && return; sleep 0.1; done
  fail "$1 did not start"
}
seed_holding_helper() {
  mkdir -p "$install/Launcher/cache"
  cp "$E2E_PROGRAMS/sleeper.exe" "$install/Launcher/cache/helper.exe"
  start_and_wait helper-up 'C:\Games\Brisklane\Launcher\cache\helper.exe' E2eHelperUp 'C:\helper-up'
}
caller_holding_helper() { caller_args 1 /WAIT '/LOG=C:\uninstall.log'; }
# The message (the install still whole under it), its OK, the program ended, then 삭제 again to the farewell.
named_then_again() {  # the program's executable name
  local w m; w=$(main_window) || return
  click "$w" 650 360
  wait_window 486x272 60 || { fail "no message named the program"; return; }
  m=$(window_of_size 486x272)
  sleep 1
  shot 1-message
  [ -e "$install/Launcher/Brisklane.exe" ] && [ -e "$install/Game/data/maps/file40.bin" ] && key_exists \
    && [ -e "$desktop/Brisklane.lnk" ] && echo whole > "$c/whole-at-message"
  click "$m" 375 217
  for _ in $(seq 50); do window_of_size 486x272 >/dev/null || break; sleep 0.1; done
  "$WINE" taskkill /F /IM "$1" >/dev/null 2>&1
  sleep 1
  confirm_and_finish
  for _ in $(seq 100); do [ -n "$(windows)" ] || break; sleep 0.1; done
}
drive_holding_helper() { named_then_again helper.exe; }
named_checks() {  # a pattern of the log line that names the program
  [ -e "$c/whole-at-message" ] || fail "something was removed before the message that names the program"
  local log; log=$(log_lines uninstall.log)
  grep -Eq "check: program holding the install folder: $1" <<< "$log" || fail "the log does not name the program: $log"
  grep -q 'check: the programs are named to the user: nothing removed' <<< "$log" || fail "the first run did not stop"
  grep -q 'exit code 0$' <<< "$log" || fail "the second run did not end with 0"
  expect_exit 0
  full_removal_checks
}
check_holding_helper() { named_checks 'helper\.exe \(process [0-9]+\), by .*Launcher.cache.helper\.exe$'; }

# 삭제 pressed again while the helper still runs (a program the person cannot close must not block the removal
# for ever): the run goes on, and the helper's own file is handled as a file in use (under Wine, where nothing
# waits for a restart, it stays with the record: 1603, and the message says so before the farewell).
seed_holding_helper_still_running() { seed_holding_helper; }
caller_holding_helper_still_running() { caller_args 1 /WAIT '/LOG=C:\uninstall.log'; }
drive_holding_helper_still_running() {
  local w m; w=$(main_window) || return
  click "$w" 650 360
  wait_window 486x272 60 || { fail "no message named the helper"; return; }
  m=$(window_of_size 486x272)
  sleep 1
  click "$m" 375 217
  for _ in $(seq 50); do window_of_size 486x272 >/dev/null || break; sleep 0.1; done
  sleep 1
  end_with_message something-stayed
  "$WINE" taskkill /F /IM helper.exe >/dev/null 2>&1
}
check_holding_helper_still_running() {
  local log; log=$(log_lines uninstall.log)
  grep -q 'check: these programs were named already and still run: going on' <<< "$log" \
    || fail "the second 삭제 did not go on: $log"
  grep 'helper\.exe' <<< "$log" | grep -q 'not removed\|in use' || fail "the log does not say that the helper's file stayed"
  expect_exit 1603
  expect_there "$install/Launcher/cache/helper.exe"
  expect_gone "$install/Game/data/maps/file40.bin"
  key_exists || fail "the install record was removed though a file stayed"
}

seed_holding_dll() {
  mkdir -p "$install/Launcher/plugins" "$c/Tools"
  cp "$E2E_PROGRAMS/holdme.dll" "$install/Launcher/plugins/overlay.dll"
  cp "$E2E_PROGRAMS/loader.exe" "$c/Tools/overlayhost.exe"
  start_and_wait loader-up 'C:\Tools\overlayhost.exe' 'C:\Games\Brisklane\Launcher\plugins\overlay.dll' E2eLoaderUp \
    'C:\loader-up'
}
caller_holding_dll() { caller_args 1 /WAIT '/LOG=C:\uninstall.log'; }
drive_holding_dll() { named_then_again overlayhost.exe; }
check_holding_dll() {
  named_checks 'overlayhost\.exe \(process [0-9]+\), by .*Launcher.plugins.overlay\.dll$'
  expect_there "$c/Tools/overlayhost.exe"
}

# Silent under Wine, where nothing can wait for a restart in a safe place: nothing is removed, 1618, and the log
# names the program with its process ID and the file that ties it to the install.
seed_silent_holding_helper() { seed_holding_helper; }
caller_silent_holding_helper() { caller_args 1 /S '/LOG=C:\uninstall.log'; }
drive_silent_holding_helper() { no_window_until_done; "$WINE" taskkill /F /IM helper.exe >/dev/null 2>&1; }
check_silent_holding_helper() {
  expect_exit 1618
  nothing_removed_checks
  expect_there "$install/Launcher/cache/helper.exe"
  local log; log=$(log_lines uninstall.log)
  grep -Eq 'check: program holding the install folder: helper\.exe \(process [0-9]+\), by .*Launcher.cache.helper\.exe$' \
    <<< "$log" || fail "the log does not name the helper with its process ID and file: $log"
  grep -q 'could not wait for a restart in a safe place: nothing removed' <<< "$log" || fail "the log does not say why"
}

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

# The installed uninstaller started directly as the copy, as anyone may start it: no first process handed it
# the started uninstaller, so not even the folder it lies in may go.
seed_silent_runbin_direct() { :; }
caller_silent_runbin_direct() { caller_args 1 -runbin /S '/LOG=C:\uninstall.log'; }
drive_silent_runbin_direct() { no_window_until_done; }
check_silent_runbin_direct() {
  expect_exit 1605
  nothing_removed_checks
  grep -q 'started uninstaller: not known' "$c/uninstall.log" || fail "the log does not say why nothing was removed"
}

# A record that names the folder above the install, which holds other folders too: only the started
# uninstaller's own folder may go (or the one above the launcher's folder, were the uninstaller there).
seed_silent_record_parent() { "$WINE64" reg add "$key" /v InstallLocation /d 'C:\Games' /f "${view[@]}" >/dev/null 2>&1; }
caller_silent_record_parent() { caller_args 1 /S; }
drive_silent_record_parent() { no_window_until_done; }
check_silent_record_parent() { expect_exit 1605; nothing_removed_checks; }

# A user who may rename files in the install folder renames the started uninstaller as soon as the system has
# mapped it, before any of its code runs, and puts their own program at its name. That program is never copied
# or started (it would run with the uninstaller's rights), with /S or without switches: the run ends 1603 with
# nothing removed, and the log says why. The caller's first line shows that the swap was made first.
swapped_image_checks() {
  [ "$(caller_result | head -n1)" = swapped ] || fail "the swap was not made: $(caller_result | head -n1)"
  expect_there "$install/DeRovavuruv.exe.started"
  [ ! -e "$c/impostor-ran" ] || fail "the program put at the uninstaller's name ran: $(tr -d '\0' < "$c/impostor-ran")"
  expect_exit 1603
  nothing_removed_checks
  grep -q "the file at the uninstaller's own path is not the program that runs" <<< "$(log_lines uninstall.log)" \
    || fail "the log does not say why nothing was started: $(log_lines uninstall.log | tail -n 3)"
}
seed_swapped_image_silent() { :; }
caller_swapped_image_silent() { printf '%s\n' --swap-with 'C:\bench\impostor.exe'; caller_args 1 /S '/LOG=C:\uninstall.log'; }
drive_swapped_image_silent() { no_window_until_done; }
check_swapped_image_silent() { swapped_image_checks; }
seed_swapped_image_windowed() { :; }
caller_swapped_image_windowed() { printf '%s\n' --swap-with 'C:\bench\impostor.exe'; caller_args 1 '/LOG=C:\uninstall.log'; }
drive_swapped_image_windowed() { no_window_until_done; }
check_swapped_image_windowed() { swapped_image_checks; }

# A user's program that holds every name a waiting run's outcome could be told through, for every process ID the
# first process could get, changes nothing: the two processes talk through objects that have no name. The
# caller's line shows that the first process's ID was among those taken.
seed_silent_outcome_names_taken() {
  "$WINE" 'C:\bench\squatter.exe' "Local\\$product_key" 16384 'C:\squatter-up' >/dev/null 2>&1 &
  for _ in $(seq 1200); do [ -e "$c/squatter-up" ] && return; sleep 0.1; done
  fail "the squatter did not take the names"
}
caller_silent_outcome_names_taken() { caller_args 1 /S '/LOG=C:\uninstall.log'; }
drive_silent_outcome_names_taken() { no_window_until_done; "$WINE" taskkill /F /IM squatter.exe >/dev/null 2>&1; }
check_silent_outcome_names_taken() {
  [ "$(tr -d '\r' < "$c/squatter-up")" = 8192 ] || fail "the squatter took $(tr -d '\r' < "$c/squatter-up") names, not 8192"
  local pid; pid=$(caller_result | sed -n 's/^started //p')
  [ -n "$pid" ] && [ "$pid" -le 16384 ] && [ $((pid % 4)) = 0 ] || fail "the first process's ID $pid was not among those taken"
  expect_exit 0
  full_removal_checks
}

# The games library moved to another place behind a link, the uninstaller started through it: the folder the
# link leads to is the install, removed under the same rules, and then the link. Where the link cannot be
# removed as a link (Wine), the record and the uninstaller it names stay, with 1603; never 0 with the install
# left anywhere.
seed_silent_linked_install() {
  mkdir -p "$c/Library"
  mv "$install" "$c/Library/Brisklane"
  ln -s ../Library/Brisklane "$install"
}
caller_silent_linked_install() { caller_args 1 /S '/LOG=C:\uninstall.log'; }
drive_silent_linked_install() { no_window_until_done; }
check_silent_linked_install() {
  local target=$c/Library/Brisklane
  grep -q 'the link leads to the started uninstaller.s folder .*Library.Brisklane' <<< "$(log_lines uninstall.log)" \
    || fail "the run did not follow the link to the started uninstaller's folder: $(log_lines uninstall.log | grep check)"
  expect_gone "$target/Launcher"
  expect_gone "$target/Game"
  expect_gone "$desktop/Brisklane.lnk"
  expect_there "$c/Games/Keep/save.dat"
  if [ -L "$install" ]; then
    expect_exit 1603
    key_exists || fail "the install record was removed though the link stays"
    expect_there "$target/DeRovavuruv.exe"
    grep 'not removed' <<< "$(log_lines uninstall.log)" | grep -q 'Games.Brisklane' \
      || fail "the log does not name the link that stayed"
  else
    expect_exit 0
    expect_gone "$target"
    key_exists && fail "the install record is still in the registry"
  fi
}

# Under Wine there is no safe place, so every run's copy stays in the user's temporary folder. Three silent runs in
# a row leave one: each copy removes those that earlier runs left and that nothing runs from. Each run's log shows
# that it did hand over to a copy of its own.
# A process of the prefix keeps the bench waiting between the runs.
seed_silent_three_runs_one_copy() { "$WINE" 'C:\bench\sleeper.exe' E2eKeepUp >/dev/null 2>&1 & }
caller_silent_three_runs_one_copy() { caller_args 1 /S '/LOG=C:\uninstall.log'; }
drive_silent_three_runs_one_copy() {
  no_window_until_done
  for run in 2 3; do
    sleep 3
    "$WINE" 'C:\bench\caller.exe' "C:\\caller$run.txt" 1 'C:\Games\Brisklane' 'C:\bench\DeRovavuruv.exe' /S \
      "/LOG=C:\\uninstall$run.log" >/dev/null 2>&1
  done
  "$WINE" taskkill /F /IM sleeper.exe >/dev/null 2>&1
}
check_silent_three_runs_one_copy() {
  expect_exit 0
  full_removal_checks
  local run
  for run in "" 2 3; do
    grep -q 'handed over to the copy' <<< "$(log_lines "uninstall$run.log")" || fail "run ${run:-1} made no copy"
  done
  local temp copies
  temp=$(find "$c/users" -maxdepth 4 -type d -name Temp | head -n1)
  copies=$(find "$temp" -maxdepth 1 -type d -name "$product_key-*" | wc -l)
  [ "$copies" = 1 ] || fail "$copies copies stayed in $temp: $(ls "$temp")"
}

# A folder still holds entries once all it listed went: a link loop and a dangling link, which Wine does not even
# list. Nothing uses them, so the folder is not "in use": it stays, named as holding entries that were not listed,
# never parked, and the record stays with its uninstaller (1603).
seed_silent_unlisted_entries() {
  ln -s loop "$install/Game/data/maps/loop"
  ln -s not-there "$install/Game/data/maps/dangling"
}
caller_silent_unlisted_entries() { caller_args 1 /S '/LOG=C:\uninstall.log'; }
drive_silent_unlisted_entries() { no_window_until_done; }
check_silent_unlisted_entries() {
  [ -L "$install/Game/data/maps/loop" ] && [ -L "$install/Game/data/maps/dangling" ] \
    || fail "the links the case is about are not there"
  expect_exit 1603
  local log; log=$(log_lines uninstall.log)
  grep 'holds entries that were not listed' <<< "$log" | grep -q 'maps: error 145' \
    || fail "the log does not name the folder as holding entries that were not listed: $(grep -i 'maps' <<< "$log")"
  grep 'maps' <<< "$log" | grep -qi 'in use' && fail "the folder was called in use: $(grep 'maps' <<< "$log")"
  expect_gone "$install/Game/data/maps/file1.bin"
  key_exists || fail "the install record was removed though a folder stays"
  expect_there "$install/DeRovavuruv.exe"
}

# The game running, its folder recorded with a trailing backslash: the running file is found all the same.
seed_silent_game_running_trailing_backslash() {
  "$WINE64" reg add "$key" /v InstallLocation /d 'C:\Games\Brisklane\' /f "${view[@]}" >/dev/null 2>&1
  cp "$E2E_PROGRAMS/sleeper.exe" "$install/Game/Game.exe"
  "$WINE" 'C:\Games\Brisklane\Game\Game.exe' E2eGameUp 'C:\game-up' >/dev/null 2>&1 &
  for _ in $(seq 300); do [ -e "$c/game-up" ] && return; sleep 0.1; done
  fail "the game did not start"
}
caller_silent_game_running_trailing_backslash() { caller_args 1 /S; }
drive_silent_game_running_trailing_backslash() { no_window_until_done; pkill -f '^C:.Games.Brisklane.Game.Game[.]exe'; }
check_silent_game_running_trailing_backslash() {
  "$WINE64" reg query "$key" /v InstallLocation "${view[@]}" 2>/dev/null | tr -d '\r' | grep -q 'Brisklane\\$' \
    || fail "the record was not given its trailing backslash"
  expect_exit 1618
  nothing_removed_checks
  expect_there "$install/Game/Game.exe"
}

# The install folder recorded with a trailing space, the game running: the system drops the space from the
# folder's own name but keeps it in the middle of the game's path, so the game is looked for in the real folder.
seed_silent_game_running_trailing_space() {
  "$WINE64" reg add "$key" /v InstallLocation /d 'C:\Games\Brisklane ' /f "${view[@]}" >/dev/null 2>&1
  cp "$E2E_PROGRAMS/sleeper.exe" "$install/Game/Game.exe"
  "$WINE" 'C:\Games\Brisklane\Game\Game.exe' E2eGameUp 'C:\game-up' >/dev/null 2>&1 &
  for _ in $(seq 300); do [ -e "$c/game-up" ] && return; sleep 0.1; done
  fail "the game did not start"
}
caller_silent_game_running_trailing_space() { caller_args 1 /S '/LOG=C:\uninstall.log'; }
drive_silent_game_running_trailing_space() { no_window_until_done; pkill -f '^C:.Games.Brisklane.Game.Game[.]exe'; }
check_silent_game_running_trailing_space() {
  "$WINE64" reg query "$key" /v InstallLocation "${view[@]}" 2>/dev/null | tr -d '\r' | grep -q 'Brisklane $' \
    || fail "the record was not given its trailing space"
  expect_there "$c/game-up"
  expect_exit 1618
  nothing_removed_checks
  expect_there "$install/Game/Game.exe"
  grep -q 'Game.exe: yes' "$c/uninstall.log" || fail "the log does not name the game as running: $(grep 'check:' "$c/uninstall.log")"
}

# The same for the launcher's folder recorded with a trailing space, the launcher running.
seed_silent_launcher_running_trailing_space() {
  "$WINE64" reg add "$key" /v LauncherPath /d 'C:\Games\Brisklane\Launcher ' /f "${view[@]}" >/dev/null 2>&1
  seed_launcher_running
}
caller_silent_launcher_running_trailing_space() { caller_args 1 /S '/LOG=C:\uninstall.log'; }
drive_silent_launcher_running_trailing_space() { no_window_until_done; pkill -f '^C:.Games.Brisklane.Launcher.Brisklane[.]exe'; }
check_silent_launcher_running_trailing_space() {
  "$WINE64" reg query "$key" /v LauncherPath "${view[@]}" 2>/dev/null | tr -d '\r' | grep -q 'Launcher $' \
    || fail "the record was not given its trailing space"
  expect_there "$c/launcher-up"
  expect_exit 1618
  nothing_removed_checks
  grep -q 'Brisklane.exe: yes' "$c/uninstall.log" || fail "the log does not name the launcher as running: $(grep 'check:' "$c/uninstall.log")"
}

# A record that names the folder above the install as the install folder and the uninstaller's own folder as
# the launcher's: the tie to the started uninstaller holds, but the record does not agree with itself (no game
# folder beside the launcher's), so C:\Games, with another game's save in C:\Games\Keep, stays whole.
seed_silent_record_parent_of_launcher() {
  "$WINE64" reg add "$key" /v InstallLocation /d 'C:\Games' /f "${view[@]}" >/dev/null 2>&1
  "$WINE64" reg add "$key" /v LauncherPath /d 'C:\Games\Brisklane' /f "${view[@]}" >/dev/null 2>&1
}
caller_silent_record_parent_of_launcher() { caller_args 1 /S '/LOG=C:\uninstall.log'; }
drive_silent_record_parent_of_launcher() { no_window_until_done; }
check_silent_record_parent_of_launcher() {
  "$WINE64" reg query "$key" /v LauncherPath "${view[@]}" 2>/dev/null | tr -d '\r' | grep -q 'Games\\Brisklane$' \
    || fail "the record was not given the uninstaller's folder as the launcher's"
  expect_exit 1605
  nothing_removed_checks
  expect_there "$install/DeRovavuruv.exe"
  grep -q "holds the launcher's folder.*counts as no install record" "$c/uninstall.log" \
    || fail "the log does not say that the record disagrees with itself: $(grep 'check:' "$c/uninstall.log")"
}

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

# The installation on D:, a drive of its own file system, as games often lie on a second disk: the caller's
# executable cannot be moved across volumes into the private folder (and under Wine there is no safe place to
# leave it to), so it is held through the handle that deletes it, and goes with the install folder once the
# caller has ended. Each case shows first that D: really is another file system, then that the move was refused.
expect_other_file_system() {
  [ "$(readlink "$WINEPREFIX/dosdevices/d:")" = ../drive_d ] || fail "D: is not the prefix's own drive_d"
  [ "$(stat -c %d "$drive/")" != "$(stat -c %d "$c/")" ] \
    || fail "D: lies on the file system of C: ($(stat -f -c %T "$drive/")): the case proves nothing"
  [ -e "$c/d-seeded" ] || fail "the installation was not seeded onto D:"
}
expect_held_then_gone() {
  expect_other_file_system
  expect_exit 0
  expect_install_gone_within_two_seconds
  full_removal_checks
  grep -q 'cannot leave the install folder while its caller runs.*D:.Games.Brisklane.DeRovavuruv.exe' "$c/uninstall.log" \
    || fail "the log does not say that the caller's executable was held in place: $(grep -i 'started uninstaller' "$c/uninstall.log")"
  grep -q 'after the caller ended: the started uninstaller deleted: yes' "$c/uninstall.log" \
    || fail "the held executable was not deleted once the caller ended: $(grep -i 'after the caller' "$c/uninstall.log")"
  [ "$(tr -d '\r' < "$c/uninstall.log" | sed -n 's/.*exit code \([0-9]*\)$/\1/p' | sort -u)" = 0 ] \
    || fail "the copy and the caller ended with different codes: $(grep 'exit code' "$c/uninstall.log" | tr '\n' ' ')"
}
seed_on_second_drive() {
  [ -e "$drive/Games/Brisklane/DeRovavuruv.exe" ] && [ ! -e "$c/Games/Brisklane" ] && : > "$c/d-seeded"
}
second_drive_silent_other_drive() { :; }
seed_silent_other_drive() { seed_on_second_drive; }
caller_silent_other_drive() { caller_args 1 /S '/LOG=C:\uninstall.log'; }
drive_silent_other_drive() { no_window_until_done; }
check_silent_other_drive() { expect_held_then_gone; }

second_drive_wait_other_drive() { :; }
seed_wait_other_drive() { seed_on_second_drive; }
caller_wait_other_drive() { caller_args 1 /WAIT '/LOG=C:\uninstall.log'; }
drive_wait_other_drive() { confirm_and_finish; }
check_wait_other_drive() { expect_held_then_gone; }

# The install folder written as installers often write it, an expandable value with %SystemDrive%: expanded
# with the uninstaller's own environment before it is judged (the launcher's folder too).
seed_silent_expandable_location() {
  "$WINE64" reg add "$key" /v InstallLocation /t REG_EXPAND_SZ /d '%SystemDrive%\Games\Brisklane' /f "${view[@]}" >/dev/null 2>&1
  "$WINE64" reg add "$key" /v LauncherPath /t REG_EXPAND_SZ /d '%SystemDrive%\Games\Brisklane\Launcher' /f "${view[@]}" >/dev/null 2>&1
  "$WINE64" reg query "$key" /v InstallLocation "${view[@]}" 2>/dev/null | tr -d '\r' \
    | grep -q 'REG_EXPAND_SZ *%SystemDrive%\\Games\\Brisklane$' || fail "the record does not hold the expandable value"
}
caller_silent_expandable_location() { caller_args 1 /S '/LOG=C:\uninstall.log'; }
drive_silent_expandable_location() { no_window_until_done; }
check_silent_expandable_location() {
  expect_exit 0
  expect_install_gone_within_two_seconds
  full_removal_checks
  grep -q 'InstallLocation "C:\\Games\\Brisklane"' "$c/uninstall.log" \
    || fail "the log does not show the expanded folder: $(grep 'install record' "$c/uninstall.log")"
}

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

# After the run, a user puts links to a victim folder where an entry in use was (a held file) and in place of the
# copy's private folder (moved away first: the folder lies in their %TEMP%, Wine's C:\Windows\Temp being no safe
# place either, so nothing in it is left to the restart). At the prefix's next start (Wine carries out the restart
# deletions then) the victim stays whole. (A program running from the install would now stop a silent run before
# anything is removed, 1618: silent_holding_helper.)
seed_restart_swap() {
  mkdir -p "$install/Game/bin" "$c/victim"
  cp "$E2E_PROGRAMS/sleeper.exe" "$install/Game/bin/helper.exe"
  for name in helper.exe file1.bin target.dll '~un.bin'; do printf 'victim %s\n' "$name" > "$c/victim/$name"; done
  (cd "$c/victim" && md5sum * > "$c/victim.sums")
  seed_held_file
}
caller_restart_swap() { caller_args 1 /S '/LOG=C:\uninstall.log'; }
drive_restart_swap() {
  no_window_until_done
  "$WINE" taskkill /F /IM holder.exe >/dev/null 2>&1
}
check_restart_swap() {
  expect_exit 1603
  local log; log=$(tr -d '\r' < "$c/uninstall.log")
  grep 'file1\.bin' <<< "$log" | grep -q 'in use outside a safe place' || fail "the held file is not named as left"
  caller_result | grep -i '^pending ' && fail "something was left to the restart outside a safe place"
  local private=("$c/users/$user/Temp/$product_key"-*)
  [ ${#private[@]} = 1 ] && [ -e "${private[0]}/~un.bin" ] || fail "the copy's folder did not stay: ${private[*]}"
  rm -rf "$install/Game/bin" "$install/Game/data/maps"
  ln -s "$c/victim" "$install/Game/bin"
  ln -s "$c/victim" "$install/Game/data/maps"
  mv "${private[0]}" "${private[0]}.away"
  ln -s "$c/victim" "${private[0]}"
  "$WINE" wineboot -r >/dev/null 2>&1
  "$(dirname "$WINE")/wineserver" -w
  (cd "$c/victim" && md5sum -c --quiet "$c/victim.sums") || fail "the victim folder changed at the restart"
  [ "$(ls "$c/victim" | wc -l)" = 4 ] || fail "the victim folder's entries changed at the restart"
}

# Folders made beforehand by a user at the names a private folder once had, in their %TEMP% and in
# C:\Windows\Temp: neither is used, secured or emptied, and the uninstall goes on as ever.
seed_silent_private_folder_made_beforehand() {
  local folder
  for folder in "$c/users/$user/Temp/$product_key" "$c/windows/temp/$product_key"; do
    mkdir -p "$folder"
    printf 'planted\n' > "$folder/planted.txt"
    printf 'an old copy\n' > "$folder/~un.bin"
  done
  (cd "$c" && find "users/$user/Temp/$product_key" "windows/temp/$product_key" -exec stat -c '%n %s %a %Y' {} + \
     > "$c/made-beforehand.list")
}
caller_silent_private_folder_made_beforehand() { caller_args 1 /S '/LOG=C:\uninstall.log'; }
drive_silent_private_folder_made_beforehand() { no_window_until_done; }
check_silent_private_folder_made_beforehand() {
  expect_exit 0
  full_removal_checks
  (cd "$c" && find "users/$user/Temp/$product_key" "windows/temp/$product_key" -exec stat -c '%n %s %a %Y' {} + \
     | diff "$c/made-beforehand.list" -) || fail "a folder made beforehand was changed"
  tr -d '\r' < "$c/uninstall.log" | grep 'removal started' | grep -qi "$product_key-[0-9a-f]\{32\}.~un\.bin" \
    || fail "the copy did not run from a folder made for it: $(grep 'removal started' "$c/uninstall.log")"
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

# --- Depth, a log path the system would read otherwise, and a window that cannot be made ---------------------
# A chain of 200 folders one inside the other, made name by name, its path as long as Wine can still name its
# entries (a Linux path's length; deeper ones it cannot place, and they are left and reported). Removed, exit 0.
seed_deep_chain() {
  local name; name=$(printf 'd%.0s' $(seq $(( (3900 - ${#install}) / 200 - 1 ))))
  ( cd "$install" && for _ in $(seq 200); do mkdir "$name" && cd "$name" || exit 1; done && printf deep > leaf.dat ) \
    || fail "the chain could not be made"
}
caller_deep_chain() { caller_args 1 /S '/LOG=C:\uninstall.log'; }
drive_deep_chain() { no_window_until_done; }
check_deep_chain() { expect_exit 0; full_removal_checks; }

# /LOG with a trailing space: the system would drop it and append to the file without it, someone else's here.
# Refused (the event log has it), and the uninstall goes on as ever.
seed_silent_log_trailing_space() { printf 'not the log\r\n' > "$c/sp.log"; }
caller_silent_log_trailing_space() { caller_args 1 /S '/LOG=C:\sp.log '; }
drive_silent_log_trailing_space() { no_window_until_done; }
check_silent_log_trailing_space() {
  expect_exit 0
  full_removal_checks
  [ "$(cat "$c/sp.log")" = $'not the log\r' ] || fail "the file without the trailing space was written"
  [ "$(ls "$c" | grep -c '^sp\.log')" = 1 ] || fail "a file was made for the log: $(ls "$c" | grep '^sp\.log' | tr '\n' '|')"
}

# No window can be made in the prefix (its graphics driver is one that does not exist, as where no display is
# reached): nobody saw the question, so the run is a failure for the waiting caller too, not a cancel; nothing
# is removed, and the log says why. The bench's display itself stays as it is.
seed_wait_no_display() {
  "$WINE64" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d nodisplay /f >/dev/null 2>&1
  # A desktop takes its driver as it is made: the one made so far goes with this wineserver.
  "$(dirname "$WINE")/wineserver" -w
}
caller_wait_no_display() { caller_args 1 /WAIT '/LOG=C:\uninstall.log'; }
drive_wait_no_display() { for _ in $(seq 600); do [ -e "$c/caller.txt" ] && break; sleep 0.1; done; }
check_wait_no_display() {
  expect_exit 1603
  nothing_removed_checks
  local log; log=$(tr -d '\r' < "$c/uninstall.log")
  grep -q 'window: the main window could not be created' <<< "$log" || fail "the log does not say that the window failed: $log"
  grep -q 'no window can be shown on this desktop at all' <<< "$log" || fail "the log does not say that no window can be shown"
  [ "$(grep -c 'exit code 1603' <<< "$log")" = 2 ] || fail "the copy and the first process do not both log 1603"
  grep -q 'exit code 1602' <<< "$log" && fail "the run was logged as closed by the user"
}
