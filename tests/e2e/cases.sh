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
  "$WINE" 'C:\Games\Brisklane\Launcher\Brisklane.exe' >/dev/null 2>&1 &
  sleep 3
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
  "$WINE" 'C:\bench\holder.exe' 'C:\Games\Brisklane\Game\data\maps\file1.bin' E2eHolderUp >/dev/null 2>&1 &
  sleep 3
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
