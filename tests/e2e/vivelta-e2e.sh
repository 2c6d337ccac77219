#!/bin/bash
# Drives the real program on a private virtual X screen with real input events, as a user would.
#   vivelta-e2e.sh EXECUTABLE SCENARIO
# Scenarios: first-run, second-run, week, page-keys, item-list-tab, editor-shift-y,
# calculate-by-keys, sigterm, signal-full-disk, sigpipe, display-lost, damaged-sheet, damaged-archive,
# week-window, reminders-dialog, second-instance, signal-in-box,
# signal-in-shutdown-box, display-lost-in-box, fifo-item-list, small-screen, outside-change,
# two-names, read-only-file, full-disk, foreign-lock, archive-unusable, launcher LAUNCHER, launcher-race LAUNCHER,
# launcher-kill LAUNCHER, launcher-half LAUNCHER, launcher-no-home LAUNCHER, command-line LAUNCHER VERSION,
# history LAUNCHER, export LAUNCHER, remind LAUNCHER STANDIN, week-module CMAKE BUILD_DIR. LAUNCHER
# is the build tree's bin/vivelta, STANDIN the tests' notification server.
# Exits 77 (skipped) when Xvfb is missing; every other missing tool is a failure.
set -u

exe=$(readlink -f "$1")
scenario=$2
launcher=${3:-}
version=${4:-}

# Bounds for every wait: generous, since CI machines may be slow and busy.
WINDOW_TIMEOUT=${E2E_WINDOW_TIMEOUT:-30}
EXIT_TIMEOUT=${E2E_EXIT_TIMEOUT:-30}

command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
for tool in openbox xdotool xwininfo xprop; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/install-deps.sh)"; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/vivelta-e2e.XXXXXX")
data="$work/data"
mkdir -p "$data" "$work/home" "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
xvfb_pid="" wm_pid="" app_pid="" other_pids="" mounted=""

cleanup() {
  for pid in "$app_pid" "$wm_pid" "$xvfb_pid" $other_pids; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
  done
  wait 2>/dev/null
  [ -n "$mounted" ] && umount -l "$mounted"
  if [ -n "${E2E_KEEP:-}" ]; then echo "kept: $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

# Prints to stderr, since it may run inside a command substitution, whose caller then exits too.
fail() {
  exec >&2
  echo "FAIL ($scenario): $*"
  if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then
    echo "visible windows of the program:"
    for w in $(visible_windows "$app_pid"); do echo "  $w \"$(xdotool getwindowname "$w")\""; done
  fi
  echo "files in the data folder:"; ls -la "$data"
  echo "program's stderr:"; cat "$work/stderr" 2>/dev/null
  exit 1
}

# wait_until SECONDS DESCRIPTION COMMAND...: polls COMMAND every 0.1 s until it succeeds.
wait_until() {
  local seconds=$1 what=$2; shift 2
  local tries=$((seconds * 10))
  while [ "$tries" -gt 0 ]; do
    "$@" && return 0
    sleep 0.1
    tries=$((tries - 1))
  done
  fail "timed out after ${seconds}s waiting for $what"
}

# start_display [SIZE PANEL [DPI]]: a screen of SIZE (1600x1000), a panel of PANEL pixels along its
# bottom edge (none) and the desktop's scale given as Xft.dpi (none set: 100 %).
start_display() {
  local size=${1:-1600x1000} panel=${2:-0} dpi=${3:-}
  # -displayfd lets the server pick a free display number, so parallel tests never collide.
  # -noreset: by default the server resets when its last client leaves, and while it does it
  # refuses the next one; here the first clients come and go before the window manager stays.
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$work/displayfd" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  wait_until 20 "Xvfb to start" test -s "$work/displayfd"
  DISPLAY=":$(head -n1 "$work/displayfd")"
  export DISPLAY
  unset WAYLAND_DISPLAY SESSION_MANAGER
  export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
         XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/home/.local/share"
  # Xvfb may name its display a moment before it takes connections.
  wait_until 20 "Xvfb to take connections" sh -c 'xprop -root >/dev/null 2>&1'
  # A window manager, so that Alt+F4 closes a window the way a user closes it.
  # The window manager keeps the panel's strip out of the available area, as a desktop panel does.
  # Super+F12 marks the screen, to show that the window manager acts on its keys.
  sed -e "s|<bottom>0</bottom>|<bottom>$panel</bottom>|" \
      -e 's|</keyboard>|<keybind key="W-F12"><action name="Execute"><command>xprop -root -format E2E_TOOK_KEY 8s -set E2E_TOOK_KEY yes</command></action></keybind></keyboard>|' \
      /etc/xdg/openbox/rc.xml >"$work/openbox-rc.xml"
  grep -q "<bottom>$panel</bottom>" "$work/openbox-rc.xml" || fail "no margins in /etc/xdg/openbox/rc.xml"
  grep -q 'E2E_TOOK_KEY' "$work/openbox-rc.xml" || fail "no keyboard section in /etc/xdg/openbox/rc.xml"
  start_window_manager
  wait_until 20 "the window manager" window_manager_running
  local width=${size%x*} height=${size#*x}
  wait_until 20 "the available area" sh -c \
    "xprop -root _NET_WORKAREA | grep -q '= 0, 0, $width, $((height - panel))'"
  # The server's first faked key makes the window manager reload the keyboard map, and while it
  # does, its key bindings are gone: a test's first Alt+F4 would reach the window instead. Its own
  # key, taken, shows they are back.
  wait_until 20 "the window manager to take its keys" window_manager_took_key
  # The desktop's scale, set as desktops set it once the session runs.
  if [ -n "$dpi" ]; then
    xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$dpi" ||
      fail "could not set the desktop's scale"
  fi
}

start_window_manager() {
  openbox --sm-disable --config-file "$work/openbox-rc.xml" >>"$work/openbox.log" 2>&1 &
  wm_pid=$!
}

window_manager_took_key() {
  xprop -root E2E_TOOK_KEY 2>/dev/null | grep -q '"yes"' && return 0
  xdotool key super+F12
  return 1
}

window_manager_running() {
  kill -0 "$wm_pid" 2>/dev/null || fail "the window manager ended: $(cat "$work/openbox.log")"
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}

visible_windows() { xdotool search --all --onlyvisible --pid "$1" 2>/dev/null; }
window_name() { xdotool getwindowname "$1" 2>/dev/null; }

start_app() { # start_app PROGRAM [FOLDER]: runs it in the folder, by default the data folder
  (cd "${2:-$data}" && exec "$1") >"$work/stdout" 2>"$work/stderr" &
  app_pid=$!
}

# A program that ended fails the wait at once instead of at its timeout.
still_running() { kill -0 "$app_pid" 2>/dev/null || fail "the program ended; stdout: $(cat "$work/stdout")"; }

has_any_window() { still_running; xdotool search --all --onlyvisible --pid "$app_pid" >/dev/null 2>&1; }

# The program's first visible window, printed as its id.
first_window() {
  local w
  wait_until "$WINDOW_TIMEOUT" "a window of the program" has_any_window
  for w in $(visible_windows "$app_pid"); do echo "$w"; return; done
}

has_window_named() { # has_window_named TITLE: a visible window of the program with exactly this title
  local w
  still_running
  for w in $(visible_windows "$app_pid"); do
    [ "$(window_name "$w")" = "$1" ] && return 0
  done
  return 1
}

window_named() {
  local w
  wait_until "$WINDOW_TIMEOUT" "a window titled \"$1\"" has_window_named "$1"
  for w in $(visible_windows "$app_pid"); do
    [ "$(window_name "$w")" = "$1" ] && { echo "$w"; return; }
  done
}

window_count() { visible_windows "$app_pid" | wc -l; }

title_is() { [ "$(window_name "$1")" = "$2" ]; }

activate() {
  local tries=20
  until xdotool windowactivate --sync "$1" >/dev/null 2>&1; do
    tries=$((tries - 1)); [ "$tries" -gt 0 ] || fail "could not activate window $1"
    sleep 0.1
  done
}

# Real key presses (XTEST) to the window, which must have the focus; the window manager sees
# them too, as it must for Alt+F4.
keys_to() { local w=$1; shift; activate "$w"; xdotool key --clearmodifiers "$@"; }

# click_at WINDOW X Y [COUNT]: clicks at a point of the window's client area.
click_at() {
  local w=$1 x=$2 y=$3 count=${4:-1} ox oy
  activate "$w"
  ox=$(xwininfo -id "$w" | awk '/Absolute upper-left X/ {print $NF}')
  oy=$(xwininfo -id "$w" | awk '/Absolute upper-left Y/ {print $NF}')
  xdotool mousemove --sync $((ox + x)) $((oy + y))
  xdotool click --repeat "$count" --delay 120 1
}

# click_scaled WINDOW SCALE X Y: clicks at a point given in the layout's pixels (96 dpi) of a
# window whose content is drawn SCALE times as large.
click_scaled() {
  click_at "$1" "$(awk -v v="$3" -v s="$2" 'BEGIN {printf "%d", v * s + 0.5}')" \
                "$(awk -v v="$4" -v s="$2" 'BEGIN {printf "%d", v * s + 0.5}')"
}

client_size() { xwininfo -id "$1" | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w "x" h}'; }

app_running() { kill -0 "$app_pid" 2>/dev/null; }
app_gone() { ! app_running; }

# Waits for the program to end and checks its exit code, 0 unless another is given.
expect_clean_exit() {
  local expected=${1:-0} seconds=${2:-$EXIT_TIMEOUT}
  wait_until "$seconds" "the program to end" app_gone
  wait "$app_pid"; local rc=$?
  app_pid=""
  [ "$rc" -eq "$expected" ] || fail "exit code $rc, expected $expected"
}

close_with_alt_f4() { keys_to "$1" alt+F4; expect_clean_exit; }

# The box's text cannot be read from outside on X11 without accessibility; its title, its kind
# and the files written afterwards show which step failed.
expect_error_box() { # expect_error_box WINDOW
  title_is "$1" "vivelta" || fail "first window is \"$(window_name "$1")\", expected the box titled \"vivelta\""
  [ "$(window_count)" -eq 1 ] || fail "the main window is visible while the box is open"
  xprop -id "$1" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG || fail "the box is not a dialog"
}

# The start-up box is shown before the main window: OK opens the window on its initial caption,
# with the Week window beside it when it was open at the last close (given "week"), and Alt+F4
# closes it.
box_then_close() { # box_then_close BOX [week]
  local main
  expect_error_box "$1"
  keys_to "$1" Return
  main=$(window_named "Vivelta") || exit 1
  # The Week window shows after the main window: an Alt+F4 sent before would close it instead.
  if [ "${2:-}" = week ]; then window_named "Vivelta: Week" >/dev/null || exit 1; fi
  close_with_alt_f4 "$main"
}

same_bytes() { cmp -s "$1" "$2" || fail "$(basename "$2") changed: $(od -c "$2" | head -5)"; }
expect_content() { # expect_content FILE PRINTF-FORMAT
  printf "$2" >"$work/expected"
  cmp -s "$work/expected" "$data/$1" || fail "$1 holds $(od -c "$data/$1" | head -5), expected $(od -c "$work/expected" | head -5)"
}
line_of() { sed -n "$2p" "$data/$1" | tr -d '\r'; }

# A sheet file as written: counts, the title row and 101 row lines, CR LF after each. The corner
# field is the first item of the sorted list, or as read when the titles were not reached.
expect_sheet_file() { # expect_sheet_file NAME [TITLE-ROW]
  local f="$data/$1" titles=${2:-,MON,TUE,WED,THU,FRI,SAT,SUN}
  [ -f "$f" ] || fail "$1 was not written"
  [ "$(wc -l <"$f")" -eq 103 ] || fail "$1 has $(wc -l <"$f") lines, expected 103"
  [ "$(grep -c $'\r$' "$f")" -eq 103 ] || fail "$1 has lines without CR LF"
  [ "$(line_of "$1" 1)" = "101" ] || fail "$1 line 1 is \"$(line_of "$1" 1)\""
  [ "$(line_of "$1" 2)" = "8" ] || fail "$1 line 2 is \"$(line_of "$1" 2)\""
  [ "$(line_of "$1" 3)" = "$titles" ] || fail "$1 line 3 is \"$(line_of "$1" 3)\""
}

expect_folder_holds() { # the folder holds exactly these names, beside the history of versions
  local expected actual
  expected=$(printf '%s\n' "$@" | LC_ALL=C sort)
  actual=$(ls -A "$data" | grep -vx history | LC_ALL=C sort)
  [ "$expected" = "$actual" ] || fail "folder holds: $(echo $actual); expected: $(echo $expected)"
}

EIGHT_FILES="indsave.txt Hfood.txt EXEsave.txt mem1.txt mem2.txt mem3.txt cfig.vtz tot.cfg"

# A sheet file with nothing marked: every cell of the marking area empty.
write_sheet() { # write_sheet NAME [ROW1-LINE]
  {
    printf '101\r\n8\r\n,MON,TUE,WED,THU,FRI,SAT,SUN\r\n'
    printf '%s\r\n' "${2:-,,,,,,,}"
    for _ in $(seq 99); do printf ',,,,,,,\r\n'; done
  } >"$data/$1"
}

# The eight files of a folder that a finished run left behind.
write_full_folder() {
  write_sheet indsave.txt
  write_sheet Hfood.txt
  write_sheet EXEsave.txt
  : >"$data/mem1.txt"; : >"$data/mem2.txt"; : >"$data/mem3.txt"; : >"$data/cfig.vtz"
  printf 0 >"$data/tot.cfg"
}

# An empty folder: the box reports the first file before the main window shows; OK opens the
# window on its initial caption; closing it creates all eight files.
first_run() {
  start_app "$1"
  local box main
  box=$(first_window) || exit 1
  expect_error_box "$box"
  keys_to "$box" Return
  main=$(window_named "Vivelta") || exit 1
  wait_until "$WINDOW_TIMEOUT" "the box to close" sh -c "[ \$(xdotool search --all --onlyvisible --pid $app_pid | wc -l) -eq 1 ]"
  close_with_alt_f4 "$main"
}

check_first_run_files() {
  expect_folder_holds $EIGHT_FILES
  # Nothing was replaced, so there is no version to keep.
  [ ! -e "$data/history" ] || fail "the first run made a history"
  expect_content tot.cfg '0'
  for f in mem1.txt mem2.txt mem3.txt cfig.vtz; do expect_content "$f" ''; done
  for f in indsave.txt Hfood.txt EXEsave.txt; do
    expect_sheet_file "$f"
    [ "$(sed -n '7,103p' "$data/$f" | grep -cx $',,,,,,,\r')" -eq 97 ] || fail "$f: rows 4 to 100 are not seven commas"
  done
}

scenario_first_run() {
  start_display
  first_run "$exe"
  check_first_run_files
}

scenario_second_run() {
  start_display
  first_run "$exe"
  cp -p "$data"/* "$work/" 2>/dev/null
  start_app "$exe"
  local main
  main=$(first_window) || exit 1
  title_is "$main" "Vivelta <Main Screen>" || fail "first window is \"$(window_name "$main")\", expected \"Vivelta <Main Screen>\""
  [ "$(window_count)" -eq 1 ] || fail "more than the main window is visible"
  [ "$(client_size "$main")" = "1169x650" ] || fail "client area is $(client_size "$main"), expected 1169x650"
  close_with_alt_f4 "$main"
  expect_folder_holds $EIGHT_FILES
  for f in mem1.txt mem2.txt mem3.txt cfig.vtz tot.cfg; do same_bytes "$work/$f" "$data/$f"; done
  for f in indsave.txt Hfood.txt EXEsave.txt; do expect_sheet_file "$f"; done
}

caption_differs() { [ "$(window_name "$1")" != "$2" ]; }

# go_to_page WINDOW CAPTION: clicks along the tab row, left to right, until the caption shows
# the page; the tabs' widths depend on the fonts, their order and row do not.
go_to_page() {
  local w=$1 caption=$2 x old
  for x in $(seq 12 24 720); do
    title_is "$w" "$caption" && return 0
    old=$(window_name "$w")
    click_at "$w" "$x" 14
    # A click on another tab changes the caption; one beside the tabs changes nothing.
    for _ in $(seq 20); do caption_differs "$w" "$old" && break; sleep 0.05; done
  done
  title_is "$w" "$caption" || fail "page with caption \"$caption\" not reached; caption is \"$(window_name "$w")\""
}

# The keyboard alone moves between the pages: Ctrl+Tab forwards, Ctrl+Shift+Tab back.
scenario_page_keys() {
  start_display
  write_full_folder
  start_app "$exe"
  local main page
  main=$(window_named "Vivelta <Main Screen>") || exit 1
  for page in "Healthy Food" "Indulgences" "Exercises" "Configure" "Help"; do
    keys_to "$main" ctrl+Tab
    wait_until "$WINDOW_TIMEOUT" "Ctrl+Tab to bring \"$page\" to the front" title_is "$main" "Vivelta <$page>"
  done
  for page in "Configure" "Exercises"; do
    keys_to "$main" ctrl+shift+Tab
    wait_until "$WINDOW_TIMEOUT" "Ctrl+Shift+Tab to bring \"$page\" to the front" title_is "$main" "Vivelta <$page>"
  done
  close_with_alt_f4 "$main"
}

# Tab in an item list moves on to the next list instead of typing a tab into the first one's file.
scenario_item_list_tab() {
  start_display
  write_full_folder
  start_app "$exe"
  local main
  main=$(window_named "Vivelta <Main Screen>") || exit 1
  # Configure lies two pages back from Main, past Help.
  keys_to "$main" ctrl+shift+Tab ctrl+shift+Tab
  wait_until "$WINDOW_TIMEOUT" "the Configure page" title_is "$main" "Vivelta <Configure>"
  # The page area starts at (4, 34) of the client; the Healthy Food list at (8, 8) of the page.
  click_at "$main" $((4 + 8 + 60)) $((34 + 8 + 40))
  keys_to "$main" f i g s Tab k a l e
  close_with_alt_f4 "$main"
  expect_content mem1.txt 'figs'
  expect_content mem2.txt 'kale'
  expect_content mem3.txt ''
}

# A week: mark one Healthy Food cell, enable Calculate by the day label, calculate, close.
scenario_week() {
  start_display
  write_full_folder
  start_app "$exe"
  local main
  main=$(window_named "Vivelta <Main Screen>") || exit 1
  [ "$(client_size "$main")" = "1169x650" ] || fail "client area is $(client_size "$main"), expected 1169x650"
  go_to_page "$main" "Vivelta <Healthy Food>"
  # The page area starts at (4, 34) of the client; the sheet at (2, 0) of the page, the arming
  # button at (6, 480), 839 x 33; column 0 is 300 wide, the others 70, rows 24, lines 2.
  click_at "$main" $((4 + 6 + 419)) $((34 + 480 + 16))
  click_at "$main" $((4 + 2 + 300 + 2 + 35)) $((34 + 24 + 2 + 12))
  # The day label at the left of the status bar enables Calculate on a double-click.
  click_at "$main" $((4 + 40)) $((602 + 4 + 18)) 2
  go_to_page "$main" "Vivelta <Main Screen>"
  keys_to "$main" alt+c
  close_with_alt_f4 "$main"
  # The eight files and the archive's folder, which keeps the week calculated.
  expect_folder_holds $EIGHT_FILES weeks
  expect_sheet_file Hfood.txt
  local row1
  row1=$(line_of Hfood.txt 4)
  [ "$(echo "$row1" | cut -d, -f2)" = "Y" ] || fail "Hfood.txt row 1 is \"$row1\", expected Y in the MON field"
  [ "$(grep -c Y "$data/Hfood.txt")" -eq 1 ] || fail "Hfood.txt holds more than one mark"
  expect_content cfig.vtz '000030\r\n'
  expect_content tot.cfg '30'
}

# The usual way to type the mark, Shift+Y, into an open cell editor: the Shift key alone must stay
# with the editor instead of moving it to the last cell of the sheet, so the mark lands in the cell
# being edited and nowhere else.
scenario_editor_shift_y() {
  start_display
  write_full_folder
  start_app "$exe"
  local main row1
  main=$(window_named "Vivelta <Main Screen>") || exit 1
  go_to_page "$main" "Vivelta <Healthy Food>"
  # A click on a cell of the unarmed sheet gives it the focus and parks it; Tab on a parked sheet
  # then opens the editor on the Monday cell of the first row.
  click_at "$main" $((4 + 2 + 300 + 2 + 70 + 2 + 35)) $((34 + 2 * 26 + 12))
  keys_to "$main" Tab
  keys_to "$main" shift+y
  close_with_alt_f4 "$main"
  expect_sheet_file Hfood.txt
  row1=$(line_of Hfood.txt 4)
  [ "$(echo "$row1" | cut -d, -f2)" = "Y" ] || fail "Hfood.txt row 1 is \"$row1\", expected Y in the MON field"
  [ "$(grep -c Y "$data/Hfood.txt")" -eq 1 ] || fail "Hfood.txt holds a Y elsewhere: $(grep -n Y "$data/Hfood.txt" | tr -d '\r')"
  for f in indsave.txt EXEsave.txt; do
    [ "$(grep -c Y "$data/$f")" -eq 0 ] || fail "$f holds a Y"
  done
}

# A week ended from the keyboard alone: Shift+Tab from the tabs reaches the day name, Return on it
# enables Calculate, Alt+C calculates.
scenario_calculate_by_keys() {
  start_display
  write_full_folder
  write_sheet Hfood.txt ',Y,,,,,,'
  printf '\r\nSalmon\r\n' >"$data/mem1.txt"
  start_app "$exe"
  local main
  main=$(window_named "Vivelta <Main Screen>") || exit 1
  keys_to "$main" shift+Tab Return alt+c
  close_with_alt_f4 "$main"
  expect_content cfig.vtz '000030\r\n'
  expect_content tot.cfg '30'
  # The week is kept in its year's file, its item with the day it was marked in the week's own, and
  # the export prints it.
  local year
  year=$(date +%Y)
  tr -d '\r' <"$data/weeks/$year.csv" | tail -n +2 |
    grep -qxE '1,[0-9]{4}-[0-9]{2}-[0-9]{2},[0-9]{2}:[0-9]{2}:[0-9]{2},30,kept,30,1,0,0,0,0' ||
    fail "weeks/$year.csv holds: $(cat -A "$data/weeks/$year.csv")"
  tr -d '\r' <"$data/weeks/$year/1.csv" | tail -n +2 | grep -qx 'Healthy Food,Salmon,Y,,,,,,' ||
    fail "weeks/$year/1.csv holds: $(cat -A "$data/weeks/$year/1.csv")"
  local week='^1,[0-9]{4}-[0-9]{2}-[0-9]{2},[0-9]{2}:[0-9]{2}:[0-9]{2},30,kept,Healthy Food,Salmon,Y,,,,,,$'
  run_in "$data" "$exe" --export -
  [ "$rc" -eq 0 ] && tr -d '\r' <"$work/stdout" | grep -qE "$week" ||
    fail "--export - ended with $rc and printed: $(cat "$work/stdout")"
}

# The Week window opened by "vivelta --week" beside the running program, in that program: the
# command ends at once, with success. A week is marked there from the keyboard alone, undone and
# made again, and reaches its file at the close.
scenario_week_window() {
  start_display
  write_full_folder
  printf '\r\nApples\r\nSalmon\r\n' >"$data/mem1.txt"
  start_app "$exe"
  local first=$app_pid main week
  main=$(window_named "Vivelta <Main Screen>") || exit 1
  (cd "$data" && exec timeout "$EXIT_TIMEOUT" "$exe" --week) >"$work/stdout" 2>"$work/stderr"
  rc=$?
  [ "$rc" -eq 0 ] || fail "vivelta --week beside the running program ended with $rc: $(cat "$work/stderr")"
  week=$(window_named "Vivelta: Week") || exit 1
  # Salmon on Tuesday, and Apples on Sunday taken back.
  keys_to "$week" Down Right space Up End space ctrl+z
  keys_to "$week" ctrl+shift+z ctrl+z
  # Closing the main window closes the Week window too.
  close_with_alt_f4 "$main"
  [ "$(line_of Hfood.txt 5 | cut -d, -f1,3)" = "Salmon,Y" ] || fail "Hfood.txt row 2 is \"$(line_of Hfood.txt 5)\""
  [ "$(grep -c Y "$data/Hfood.txt")" -eq 1 ] || fail "Hfood.txt holds more than the one mark: $(grep Y "$data/Hfood.txt")"
  [ -e "$data/.vivelta-lock" ] && fail "the lock file was left"
  # Started with --week where nothing runs: the program opens with its Week window.
  (cd "$data" && exec "$exe" --week) >"$work/stdout" 2>"$work/stderr" &
  app_pid=$!
  window_named "Vivelta: Week" >/dev/null || exit 1
  main=$(window_named "Vivelta <Main Screen>") || exit 1
  close_with_alt_f4 "$main"
}

# The Week window's module, loaded the first time the window opens: from beside the program where
# the package installs both, and, missing or broken, told in a box while the main window goes on.
scenario_week_module() {
  local cmake=$launcher build=$version program main box
  [ -n "$cmake" ] && [ -n "$build" ] || fail "no cmake and build folder given"
  start_display
  write_full_folder
  DESTDIR="$work/root" "$cmake" --install "$build" --prefix /usr --strip >"$work/install.log" 2>&1 ||
    fail "the install failed: $(cat "$work/install.log")"
  program="$work/root/usr/libexec/vivelta/vivelta"
  [ -f "$work/root/usr/libexec/vivelta/week-window.so" ] || fail "the module is not installed beside the program"
  (cd "$data" && exec "$program" --week) >"$work/stdout" 2>"$work/stderr" &
  app_pid=$!
  window_named "Vivelta: Week" >/dev/null || exit 1
  main=$(window_named "Vivelta <Main Screen>") || exit 1
  close_with_alt_f4 "$main"

  mkdir "$work/alone"
  cp "$exe" "$work/alone/vivelta"
  for broken in missing cut-short; do
    [ "$broken" = cut-short ] && head -c 4096 "$(dirname "$exe")/week-window.so" >"$work/alone/week-window.so"
    (cd "$data" && exec "$work/alone/vivelta" --week) >"$work/stdout" 2>"$work/stderr" &
    app_pid=$!
    box=$(window_named "Vivelta") || exit 1
    xprop -id "$box" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG || fail "$broken: the box is not a dialog"
    has_window_named "Vivelta: Week" && fail "$broken: a Week window opened"
    keys_to "$box" Return
    # The main window goes on as before, and closes as ever.
    main=$(window_named "Vivelta <Main Screen>") || exit 1
    wait_until "$WINDOW_TIMEOUT" "the box to close" sh -c "[ \$(xdotool search --all --onlyvisible --pid $app_pid | wc -l) -eq 1 ]"
    close_with_alt_f4 "$main"
  done
}

# An archive damaged by hand: what is sound is read and kept, the damaged file goes to the history,
# and the next start tells, once, what was left out.
scenario_damaged_archive() {
  start_display
  write_full_folder
  write_sheet Hfood.txt ',Y,,,,,,'
  printf '000090\r\n' >"$data/cfig.vtz"
  local header='week,date,time,score,status,sheet,item,MON,TUE,WED,THU,FRI,SAT,SUN\r\n'
  printf "${header}1,2026-12-06,10:00:00,90,kept,,,,,,,,,\r\n2,someday,10:00:00,30,kept,,,,,,,,,\r\n" >"$data/weeks.csv"
  cp "$data/weeks.csv" "$work/damaged"
  start_app "$exe"
  local main
  main=$(window_named "Vivelta <Main Screen>") || exit 1
  keys_to "$main" shift+Tab Return alt+c
  close_with_alt_f4 "$main"
  # What is sound moved into the years' files with the new week.
  [ "$(cat "$data"/weeks/*.csv | grep -c ',kept,')" -eq 2 ] && grep -q '^1,2026-12-06,10:00:00,90,kept' "$data/weeks/2026.csv" &&
    [ ! -e "$data/weeks.csv" ] || fail "the archive holds: $(cat -A "$data"/weeks/*.csv)"
  cmp -s "$work/damaged" "$(ls -d "$data"/history/*/weeks.csv | head -1)" || fail "the damaged archive was not kept"
  grep -q 'weeks.csv' "$data/.vivelta-note" && grep -q 'line 3' "$data/.vivelta-note" ||
    fail "the note holds: $(cat "$data/.vivelta-note" 2>&1)"
  start_app "$exe"
  local box
  box=$(first_window) || exit 1
  keys_to "$box" Return
  main=$(window_named "Vivelta <Main Screen>") || exit 1
  close_with_alt_f4 "$main"
  [ ! -e "$data/.vivelta-note" ] || fail "the note was told twice"
}

# The client's rectangle on the screen: x y width height.
client_rect() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                           /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print x, y, w, h}'
}

# A laptop at 125 % (1366 x 768, Xft.dpi 120) with a 30-pixel panel: the window at the desktop's
# scale would be 1461 x 813. It opens whole on the available area, its content shrunk alike in
# both directions, and the Healthy Food arming button and a cell take real clicks.
scenario_small_screen() {
  start_display 1366x768 30 120
  write_full_folder
  start_app "$exe"
  local main x y w h left right top bottom scale
  main=$(window_named "Vivelta <Main Screen>") || exit 1
  read -r x y w h < <(client_rect "$main")
  read -r left right top bottom < <(xprop -id "$main" _NET_FRAME_EXTENTS | tr -d ',' | awk '{print $3, $4, $5, $6}')
  [ $((x - left)) -ge 0 ] && [ $((y - top)) -ge 0 ] && [ $((x + w + right)) -le 1366 ] &&
    [ $((y + h + bottom)) -le 738 ] || fail "window at $x,$y ${w}x$h (frame $left $right $top $bottom) is not inside 1366 x 738"
  scale=$(awk -v w="$w" 'BEGIN {print w / 1169}')
  awk -v s="$scale" -v h="$h" 'BEGIN {d = h - 650 * s; exit !(s < 1.25 && d < 1.5 && d > -1.5)}' ||
    fail "client area ${w}x$h is not the layout's 1169 x 650 shrunk alike"
  keys_to "$main" ctrl+Tab
  wait_until "$WINDOW_TIMEOUT" "the Healthy Food page" title_is "$main" "Vivelta <Healthy Food>"
  # As in the week: the arming button, then the MON cell of row 1.
  click_scaled "$main" "$scale" $((4 + 6 + 419)) $((34 + 480 + 16))
  click_scaled "$main" "$scale" $((4 + 2 + 300 + 2 + 35)) $((34 + 24 + 2 + 12))
  close_with_alt_f4 "$main"
  expect_sheet_file Hfood.txt
  local row1
  row1=$(line_of Hfood.txt 4)
  [ "$(echo "$row1" | cut -d, -f2)" = "Y" ] || fail "Hfood.txt row 1 is \"$row1\", expected Y in the MON field"
  [ "$(grep -c Y "$data/Hfood.txt")" -eq 1 ] || fail "Hfood.txt holds more than one mark"
}

# Starts the program on a full folder whose item list and running total come back changed only if
# shutdown wrote them: the list sorted, the total normalised.
start_for_shutdown_check() {
  start_display
  write_full_folder
  printf 'Pears\r\nApples' >"$data/mem1.txt"
  printf '  150' >"$data/tot.cfg"
  start_app "$exe"
  window_named "Vivelta <Main Screen>" >/dev/null || exit 1
}

expect_shutdown_saved() {
  expect_folder_holds $EIGHT_FILES
  expect_content mem1.txt 'Apples\r\nPears\r\n'
  expect_content tot.cfg '150'
  expect_sheet_file Hfood.txt "Apples,MON,TUE,WED,THU,FRI,SAT,SUN"
  [ "$(line_of Hfood.txt 4 | cut -d, -f1)" = "Pears" ] || fail "Hfood.txt row 1 is \"$(line_of Hfood.txt 4)\", expected the title Pears"
  for f in indsave.txt EXEsave.txt; do expect_sheet_file "$f"; done
}

# SIGTERM closes the window the normal way: the shutdown saves run.
scenario_sigterm() {
  start_for_shutdown_check
  kill -TERM "$app_pid"
  expect_clean_exit
  expect_shutdown_saved
}

# A folder whose save writes a small running total first and a Healthy Food sheet of about 9 KB
# later: the item list, sorted already, is not written, but its hundred long items become the
# sheet's row titles. A copy of the files is kept in $work/before.
write_long_list_folder() {
  write_full_folder
  local i
  for i in $(seq 1000 1099); do
    printf 'Item %s, a name long enough that a hundred of them fill a sheet file\r\n' "$i"
  done >"$data/mem1.txt"
  printf '  150' >"$data/tot.cfg"
  mkdir -p "$work/before"
  cp -p "$data"/* "$work/before/"
}

# Every data file as it was before the run.
expect_all_as_before() {
  local f
  for f in $EIGHT_FILES; do same_bytes "$work/before/$f" "$data/$f"; done
}

# SIGTERM when the disk has no room for the Healthy Food sheet: the running total, written before
# it, does not change either, since the files of one save change together. The failure is told on
# stderr and in the exit status, since no box may open any more, with the file and the system's
# reason, and left in the note for the next start.
scenario_signal_full_disk() {
  start_display
  write_long_list_folder
  # A file-size limit below the sheet's size stands for the full disk.
  (ulimit -f 8 && cd "$data" && exec "$exe") >"$work/stdout" 2>"$work/stderr" &
  app_pid=$!
  window_named "Vivelta <Main Screen>" >/dev/null || exit 1
  kill -TERM "$app_pid"
  expect_clean_exit 1
  expect_all_as_before
  local line
  for line in 'Stream write error.' \
              'Vivelta could not save the data files. None of them was replaced: the files as they were are kept.' \
              'Cannot write Hfood.txt: File too large.'; do
    grep -qxF "Vivelta: $line" "$work/stderr" || fail "stderr does not say: $line"
  done
  for line in 'The last save did not finish: Stream write error.' 'Cannot write Hfood.txt: File too large.'; do
    grep -qxF "$line" "$data/.vivelta-note" || fail "the note does not say: $line; it holds: $(cat "$data/.vivelta-note" 2>&1)"
  done
  # The sheet is above the limit in the history too: what the run would have saved cannot be kept.
  grep -q '^Vivelta: What this run would have saved could not be kept: .*: File too large.$' "$work/stderr" ||
    fail "stderr does not say what became of the run's versions"
}

# leave_free KIB: fills the data folder's disk until KIB kibibytes are left.
leave_free() {
  local free
  free=$(df -k --output=avail "$data" | tail -n1)
  [ "$free" -gt "$1" ] || fail "only $free KiB free on the data folder's disk"
  head -c $(((free - $1) * 1024)) /dev/zero >>"$data/filler"
}

# A real full disk: the data folder is a small tmpfs, filled while the program runs until 12 KiB
# are left, then SIGTERM: the running total fits, the Healthy Food sheet does not, the two small
# sheets after it would again; none of the files changes. Then a disk with no room at all: not
# even the note can be written, and stderr says so.
scenario_full_disk() {
  [ "$(id -u)" -eq 0 ] || { echo "SKIP: mounting a tmpfs needs root"; exit 77; }
  mount -t tmpfs -o size=256k,mode=755 tmpfs "$data" || { echo "SKIP: no tmpfs can be mounted here"; exit 77; }
  mounted=$data
  start_display
  write_long_list_folder
  start_app "$exe"
  window_named "Vivelta <Main Screen>" >/dev/null || exit 1
  leave_free 12
  kill -TERM "$app_pid"
  expect_clean_exit 1
  expect_all_as_before
  grep -qx 'Vivelta: Cannot write Hfood.txt: No space left on device.' "$work/stderr" ||
    fail "stderr does not name the file that did not fit: $(cat "$work/stderr")"
  grep -qx 'Cannot write Hfood.txt: No space left on device.' "$data/.vivelta-note" ||
    fail "the note does not name the file that did not fit: $(cat "$data/.vivelta-note" 2>&1)"

  rm "$data/.vivelta-note"
  start_app "$exe"
  window_named "Vivelta <Main Screen>" >/dev/null || exit 1
  leave_free 0
  kill -TERM "$app_pid"
  expect_clean_exit 1
  expect_all_as_before
  grep -qx 'Vivelta: Cannot write tot.cfg: No space left on device.' "$work/stderr" ||
    fail "stderr does not name the running total: $(cat "$work/stderr")"
  grep -qx 'Vivelta: The note for the next start (.vivelta-note) could not be written: No space left on device' \
    "$work/stderr" || fail "stderr does not say that the note could not be written: $(cat "$work/stderr")"
}

# SIGPIPE (a closed stderr, a dying display connection) does not end the program unsaved.
scenario_sigpipe() {
  start_for_shutdown_check
  kill -PIPE "$app_pid"
  sleep 0.5
  still_running
  kill -TERM "$app_pid"
  expect_clean_exit
  expect_shutdown_saved
}

# The X server goes away under the program: Qt ends the process with no window event, and the data
# must still reach the files.
scenario_display_lost() {
  start_for_shutdown_check
  kill "$wm_pid" "$xvfb_pid"
  wm_pid="" xvfb_pid=""
  wait_until "$EXIT_TIMEOUT" "the program to end" app_gone
  # The lock goes with the program, its file too, however it ends.
  [ -e "$data/.vivelta-lock" ] && fail "the lock file was left"
  expect_shutdown_saved
}

# A folder whose Healthy Food sheet file is cut short, with data in every other file; a copy of it
# is kept in $work/before.
write_damaged_folder() {
  write_full_folder
  rm "$data/Hfood.txt"
  printf '101\r\n' >"$data/hfood.txt"
  write_sheet EXEsave.txt ',Y,,,Y,,,'
  printf 'Swim\r\nRun\r\n' >"$data/mem3.txt"
  printf '150' >"$data/tot.cfg"
  printf 'Pears\r\nApples\r\n' >"$data/mem1.txt"
  printf 'Cake\r\n' >"$data/mem2.txt"
  printf '000090\r\n000060\r\n' >"$data/cfig.vtz"
  mkdir "$work/before"
  cp -p "$data"/* "$work/before/"
  local inode_before
}

# What a run on the damaged folder leaves: the files start-up did not reach are untouched, the
# rejected one is kept as a backup, the one read whole is rewritten.
expect_damaged_folder_saved() {
  expect_folder_holds indsave.txt hfood.txt EXEsave.txt mem1.txt mem2.txt mem3.txt cfig.vtz tot.cfg
  for f in EXEsave.txt mem3.txt tot.cfg mem1.txt mem2.txt cfig.vtz; do same_bytes "$work/before/$f" "$data/$f"; done
  # The rejected file is kept in the history, and said to be.
  same_bytes "$work/before/hfood.txt" "$(ls -d "$data"/history/*/hfood.txt | head -n1)"
  grep -qx 'hfood.txt: rejected' "$data"/history/*/reasons.txt || fail "the history does not say hfood.txt was rejected"
  expect_sheet_file hfood.txt
  # Read, but its row titles were never set: the empty corner came back as one space.
  expect_sheet_file indsave.txt '" ",MON,TUE,WED,THU,FRI,SAT,SUN'
  [ "$(stat -c %i "$data/indsave.txt")" != "$(stat -c %i "$work/before/indsave.txt")" ] || fail "indsave.txt was not rewritten"
}

# A sheet file cut short: the box reports it, and no file whose reading was not reached loses data.
scenario_damaged_sheet() {
  start_display
  write_damaged_folder
  start_app "$exe"
  local box
  box=$(first_window) || exit 1
  box_then_close "$box"
  expect_damaged_folder_saved
}

# SIGTERM, SIGHUP and SIGINT while the start-up box is open end the program at once, saving as a
# close of the window would.
scenario_signal_in_box() {
  start_display
  local sig box
  for sig in TERM HUP INT; do
    rm -rf "$data" "$work/before"; mkdir -p "$data"
    write_damaged_folder
    start_app "$exe"
    box=$(first_window) || exit 1
    expect_error_box "$box"
    kill -"$sig" "$app_pid"
    expect_clean_exit 0
    expect_damaged_folder_saved
  done
}

# The display goes away while the start-up box is open: the program ends, and the files that
# start-up did not reach are untouched.
scenario_display_lost_in_box() {
  start_display
  write_damaged_folder
  start_app "$exe"
  local box
  box=$(first_window) || exit 1
  expect_error_box "$box"
  kill "$wm_pid" "$xvfb_pid"
  wm_pid="" xvfb_pid=""
  wait_until "$EXIT_TIMEOUT" "the program to end" app_gone
  for f in EXEsave.txt mem3.txt tot.cfg mem1.txt mem2.txt cfig.vtz; do same_bytes "$work/before/$f" "$data/$f"; done
}

# A save that fails at shutdown opens a box; a signal then ends the program without waiting for OK.
scenario_signal_in_shutdown_box() {
  start_display
  write_full_folder
  start_app "$exe"
  local main box
  main=$(window_named "Vivelta <Main Screen>") || exit 1
  # Something that is not a file takes the running total's place: it is never replaced.
  rm "$data/tot.cfg"; mkfifo "$data/tot.cfg"
  keys_to "$main" alt+F4
  box=$(window_named "Vivelta") || exit 1
  xprop -id "$box" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG || fail "the shutdown box is not a dialog"
  kill -TERM "$app_pid"
  # The save failed: the exit status says so, as stderr and the note do.
  expect_clean_exit 1
  [ -p "$data/tot.cfg" ] || fail "tot.cfg is no longer the FIFO"
  grep -qx 'Vivelta: Cannot create file tot.cfg: it is not a regular file.' "$work/stderr" ||
    fail "stderr does not say why tot.cfg was not saved: $(cat "$work/stderr")"
}

# A FIFO in place of an item list neither blocks start-up nor is replaced at shutdown.
scenario_fifo_item_list() {
  start_display
  write_full_folder
  printf '000090\r\n' >"$data/cfig.vtz"
  printf 'Cake\r\n' >"$data/mem2.txt"
  rm "$data/mem1.txt"; mkfifo "$data/mem1.txt"
  mkdir "$work/before"; cp -p "$data/cfig.vtz" "$data/mem2.txt" "$work/before/"
  start_app "$exe"
  local box
  box=$(first_window) || exit 1
  box_then_close "$box"
  [ -p "$data/mem1.txt" ] || fail "mem1.txt is no longer the FIFO"
  for f in cfig.vtz mem2.txt; do same_bytes "$work/before/$f" "$data/$f"; done
  expect_folder_holds $EIGHT_FILES
}

active_window_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
active_window_is_not() { ! active_window_is "$1"; }

# One program per data folder: a second start brings the first window to the front and ends at once
# with success, showing nothing and reading and writing nothing; once the first program is killed,
# its lock is gone with it.
scenario_second_instance() {
  start_display
  write_full_folder
  start_app "$exe"
  local first=$app_pid main
  main=$(window_named "Vivelta <Main Screen>") || exit 1
  mkdir "$work/before"; cp -p "$data"/* "$work/before/"
  activate "$main"
  xdotool windowminimize --sync "$main"
  wait_until "$WINDOW_TIMEOUT" "the minimised window to lose the focus" active_window_is_not "$main"

  # Nothing answers a box for it: a second start that showed one would never end.
  start_app "$exe"
  expect_clean_exit 0
  for f in $EIGHT_FILES; do same_bytes "$work/before/$f" "$data/$f"; done
  # The first program's lock file stands while it runs.
  expect_folder_holds $EIGHT_FILES .vivelta-lock
  app_pid=$first
  wait_until "$WINDOW_TIMEOUT" "the first window to become the active window" active_window_is "$main"
  [ "$(window_count)" -eq 1 ] || fail "the first program shows more than its window"

  # Covered by the window of a program on another folder, which has the focus: the same.
  local cover_pid cover
  mkdir "$work/other"; cp -p "$work/before"/* "$work/other/"
  start_app "$exe" "$work/other"
  cover_pid=$app_pid
  cover=$(window_named "Vivelta <Main Screen>") || exit 1
  activate "$cover"
  start_app "$exe"
  expect_clean_exit 0
  wait_until "$WINDOW_TIMEOUT" "the first window to come in front of the other" active_window_is "$main"
  app_pid=$cover_pid
  close_with_alt_f4 "$cover"
  for f in $EIGHT_FILES; do same_bytes "$work/before/$f" "$data/$f"; done

  app_pid=$first
  kill -KILL "$app_pid"; wait "$app_pid" 2>/dev/null; app_pid=""
  start_app "$exe"
  main=$(window_named "Vivelta <Main Screen>") || exit 1
  close_with_alt_f4 "$main"
}

# The menu entry's launcher starts the program in the user's data folder. A new account's folder
# is created with the files of a first start: the Main page shows without a box, with the Week
# window beside it, and closing it leaves the eight files as they were made, none rewritten. The
# Week window then opens at each start while it was open at the last close.
scenario_launcher() {
  [ -n "$launcher" ] || fail "no launcher given"
  start_display
  # The launcher starts the program in libexec/vivelta beside its own folder and fills a new
  # folder from share/vivelta/first-start, as the build tree and the package lay them out.
  mkdir -p "$work/bin" "$work/libexec/vivelta" "$work/share/vivelta"
  cp "$launcher" "$work/bin/vivelta"
  cp -r "$(dirname "$launcher")/../share/vivelta/first-start" "$work/share/vivelta/first-start"
  ln -s "$exe" "$work/libexec/vivelta/vivelta"
  data="$XDG_DATA_HOME/vivelta"
  [ ! -e "$data" ] || fail "$data exists before the start"
  start_app "$work/bin/vivelta" "$work"
  local main week f
  main=$(window_named "Vivelta <Main Screen>") || exit 1
  week=$(window_named "Vivelta: Week") || exit 1
  [ "$(readlink "/proc/$app_pid/cwd")" = "$data" ] || fail "started in $(readlink "/proc/$app_pid/cwd"), expected $data"
  [ "$(window_count)" -eq 2 ] || fail "more than the main window and the Week window are visible"
  close_with_alt_f4 "$main"
  expect_folder_holds $EIGHT_FILES
  [ ! -e "$data/history" ] || fail "the first close replaced a file: $(ls -R "$data/history")"
  for f in $EIGHT_FILES; do same_bytes "$work/share/vivelta/first-start/$f" "$data/$f"; done
  for f in mem1.txt mem2.txt mem3.txt; do
    [ "$(line_of "$f" 1)" = "" ] || fail "$f does not begin with an empty line"
    [ "$(wc -l <"$data/$f")" -ge 6 ] || fail "$f holds too few items"
  done
  for f in indsave.txt Hfood.txt EXEsave.txt; do expect_sheet_file "$f"; done
  expect_content tot.cfg '0'
  expect_content cfig.vtz ''

  # Open at the last close, the Week window opens again; closed, it stays closed.
  start_app "$work/bin/vivelta" "$work"
  main=$(window_named "Vivelta <Main Screen>") || exit 1
  week=$(window_named "Vivelta: Week") || exit 1
  keys_to "$week" alt+F4
  wait_until "$WINDOW_TIMEOUT" "the Week window to close" sh -c "[ \$(xdotool search --all --onlyvisible --pid $app_pid | wc -l) -eq 1 ]"
  close_with_alt_f4 "$main"
  start_app "$work/bin/vivelta" "$work"
  main=$(window_named "Vivelta <Main Screen>") || exit 1
  sleep 1
  [ "$(window_count)" -eq 1 ] || fail "the Week window opened again after it was closed"
  close_with_alt_f4 "$main"

  # A folder that exists is never filled: the launcher adds nothing to it, and the program reports
  # the missing file.
  rm "$data/mem1.txt"
  start_app "$work/bin/vivelta" "$work"
  local box
  box=$(first_window) || exit 1
  [ ! -e "$data/mem1.txt" ] || fail "the launcher filled a folder that existed"
  box_then_close "$box"
  # Without the first-start files the new folder stays empty, and the program's own first start
  # in an empty folder follows: the box, then all eight files at the close.
  export XDG_DATA_HOME="$work/home2"
  data="$XDG_DATA_HOME/vivelta"
  rm -r "$work/share/vivelta/first-start"
  start_app "$work/bin/vivelta" "$work"
  box=$(first_window) || exit 1
  box_then_close "$box"
  check_first_run_files
  grep -q 'no first-start files' "$work/stderr" || fail "the launcher did not say it found no first-start files"
}

first_start="$(dirname "${launcher:-.}")/../share/vivelta/first-start"

# lay_out_launcher FOLDER PROGRAM: the launcher as the build tree and the package lay it out,
# FOLDER/bin/vivelta, with the program it starts in FOLDER/libexec/vivelta and the first-start
# files in FOLDER/share/vivelta.
lay_out_launcher() {
  mkdir -p "$1/bin" "$1/libexec/vivelta" "$1/share/vivelta"
  cp "$launcher" "$1/bin/vivelta"
  cp -r "$first_start" "$1/share/vivelta/first-start"
  ln -sf "$2" "$1/libexec/vivelta/vivelta"
}

# The data folder holds the first-start files as they are and nothing else, and beside it lies
# nothing of the launcher's.
expect_first_start_folder() {
  local f beside
  expect_folder_holds $EIGHT_FILES
  [ ! -e "$data/history" ] || fail "a first-start file was replaced: $(ls -R "$data/history")"
  for f in $EIGHT_FILES; do same_bytes "$first_start/$f" "$data/$f"; done
  beside=$(ls -A "$(dirname "$data")" | grep -vx vivelta)
  [ -z "$beside" ] || fail "left beside the data folder: $beside"
}

# make_half_folder COUNT: the data folder as a launcher of an earlier version left it when it was
# killed while filling it: the first COUNT files in its order, and the temporary of the next one,
# cut short.
make_half_folder() {
  local count=$1 name i=0
  mkdir -p "$data"
  for name in mem1.txt mem2.txt mem3.txt indsave.txt Hfood.txt EXEsave.txt tot.cfg cfig.vtz; do
    if [ "$i" -lt "$count" ]; then
      cp "$first_start/$name" "$data/$name"
    elif [ "$i" -eq "$count" ]; then
      head -c 10 "$first_start/$name" >"$data/.$name.vivelta-seeded"
    fi
    i=$((i + 1))
  done
}

# start_launcher OUT: starts the launcher of $work/bin from $work, its output in OUT.stdout and
# OUT.stderr; $launched is its process, which becomes the program's.
start_launcher() {
  (cd "$work" && exec "$work/bin/vivelta") >"$work/$1.stdout" 2>"$work/$1.stderr" &
  launched=$!
}

# What the launcher or the program said of a failure.
expect_no_complaint() { # expect_no_complaint FILE...
  ! grep -E '^(vivelta|Vivelta|mv|cp|rm|mkdir|mktemp|find|sync|chmod):' "$@" ||
    fail "a start complained"
}

# Two launchers at once on a new data folder, as a double click starts them, and on a folder that
# an earlier launcher left half filled: one program holds the folder and shows its Main page with
# no box; the other brings it forward and ends with 0. Closing it leaves the first-start files as
# they are, and no note for the next start.
scenario_launcher_race() {
  [ -n "$launcher" ] || fail "no launcher given"
  start_display
  lay_out_launcher "$work" "$exe"
  local round first second holder main
  for round in $(seq 28); do
    export XDG_DATA_HOME="$work/race$round"
    data="$XDG_DATA_HOME/vivelta"
    [ "$round" -le 20 ] || make_half_folder $((round - 21))
    start_launcher first; first=$launched
    start_launcher second; second=$launched
    wait_until "$EXIT_TIMEOUT" "one of two starts to end" \
      sh -c "! kill -0 $first 2>/dev/null || ! kill -0 $second 2>/dev/null"
    if kill -0 "$first" 2>/dev/null; then app_pid=$second holder=$first; else app_pid=$first holder=$second; fi
    expect_clean_exit 0
    app_pid=$holder
    main=$(window_named "Vivelta <Main Screen>") || exit 1
    window_named "Vivelta: Week" >/dev/null || exit 1
    [ "$(window_count)" -eq 2 ] || fail "round $round: more than the main window and the Week window are visible"
    close_with_alt_f4 "$main"
    expect_first_start_folder
    expect_no_complaint "$work/first.stderr" "$work/second.stderr"
  done
}

# make_killing_tools: commands of the same names as those the launcher runs, which count
# themselves in $KILL_COUNT; the one numbered $KILL_AT kills the launcher ($KILL_PID holds its
# process) before it runs, or just after it with $KILL_AFTER set.
make_killing_tools() {
  local tool real
  mkdir -p "$work/tools"
  for tool in readlink dirname mkdir find mktemp chmod cp sync mv rm; do
    real=$(command -v "$tool") || fail "$tool is not installed"
    cat >"$work/tools/$tool" <<TOOL
#!/bin/sh
n=\$((\$(cat "\$KILL_COUNT") + 1))
echo "\$n" >"\$KILL_COUNT"
if [ "\$n" -eq "\$KILL_AT" ] && [ -z "\$KILL_AFTER" ]; then kill -KILL "\$(cat "\$KILL_PID")"; exit 1; fi
"$real" "\$@"; rc=\$?
[ "\$n" -ne "\$KILL_AT" ] || kill -KILL "\$(cat "\$KILL_PID")"
exit \$rc
TOOL
    chmod +x "$work/tools/$tool"
  done
}

# run_killed_launcher AT AFTER: the launcher of $work/k/bin, killed at its command number AT (0:
# never); prints how many commands it ran.
run_killed_launcher() {
  echo 0 >"$work/count"
  (cd "$work" && KILL_COUNT="$work/count" KILL_AT=$1 KILL_AFTER=$2 KILL_PID="$work/launcher-pid" \
     PATH="$work/tools:$PATH" sh -c 'echo $$ >"$1"; exec "$2"' sh "$work/launcher-pid" \
     "$work/k/bin/vivelta") >/dev/null 2>&1
  cat "$work/count"
}

# The data folder is not there, or holds the first-start files whole: never a part of them.
expect_none_or_all() {
  [ -e "$data" ] || return 0
  local f
  for f in $EIGHT_FILES; do
    [ -f "$data/$f" ] || fail "killed at $1: $f is missing from the folder in place: $(ls -A "$data")"
    same_bytes "$first_start/$f" "$data/$f"
  done
}

# A launcher killed before or after any command it runs, on a new folder and on one an earlier
# launcher left half filled, leaves no folder or a whole one; the next start completes what it
# left, removes its work folder once that has lain for a while, and starts the program there.
scenario_launcher_kill() {
  [ -n "$launcher" ] || fail "no launcher given"
  printf '#!/bin/sh\npwd >"%s/started-in"\n' "$work" >"$work/stub"
  chmod +x "$work/stub"
  lay_out_launcher "$work/k" "$work/stub"
  make_killing_tools
  local half total at after points=0
  for half in no yes; do
    for at in $(seq 100); do
      for after in "" yes; do
        export XDG_DATA_HOME="$work/kill-$half-$at-$after"
        data="$XDG_DATA_HOME/vivelta"
        [ "$half" = no ] || make_half_folder 3
        rm -f "$work/started-in"
        total=$(run_killed_launcher "$at" "$after")
        [ "$total" -ge "$at" ] || continue 3
        points=$((points + 1))
        [ ! -e "$work/started-in" ] || fail "killed at $at$after: the program was started"
        [ "$half" = yes ] || expect_none_or_all "$at$after"
        find "$XDG_DATA_HOME" -name '.vivelta-first-start.*' -exec touch -d '-1 hour' {} +
        run_killed_launcher 0 "" >/dev/null
        [ "$(cat "$work/started-in" 2>/dev/null)" = "$data" ] ||
          fail "after a kill at $at$after the next start did not start the program in $data"
        expect_first_start_folder
      done
    done
  done
  [ "$points" -ge 40 ] || fail "the launcher was killed at only $points points (it ran $total commands)"
}

# A folder that a launcher of an earlier version left half filled, at each point it could be
# killed, is completed: the program opens on its Main page without a box, on the examples. A
# folder that holds anything else is left as it is.
scenario_launcher_half() {
  [ -n "$launcher" ] || fail "no launcher given"
  start_display
  lay_out_launcher "$work" "$exe"
  local count main
  for count in 0 1 2 3 4 5 6 7 8; do
    export XDG_DATA_HOME="$work/half$count"
    data="$XDG_DATA_HOME/vivelta"
    make_half_folder "$count"
    start_launcher half; app_pid=$launched
    main=$(window_named "Vivelta <Main Screen>") || exit 1
    window_named "Vivelta: Week" >/dev/null || exit 1
    [ "$(window_count)" -eq 2 ] || fail "with $count files, a box or another window opened"
    close_with_alt_f4 "$main"
    expect_first_start_folder
  done
  # A file of the user's beside them: no folder that the launcher left.
  export XDG_DATA_HOME="$work/mine"
  data="$XDG_DATA_HOME/vivelta"
  make_half_folder 2
  echo mine >"$data/notes.txt"
  start_launcher mine; app_pid=$launched
  main=$(first_window) || exit 1
  [ ! -e "$data/mem3.txt" ] || fail "the launcher filled a folder with a file of the user's"
  [ -e "$data/.mem3.txt.vivelta-seeded" ] || fail "the launcher emptied a folder with a file of the user's"
  # The Week window was open at the last close.
  box_then_close "$main" week
}

# Root without HOME: the launcher and the program take the home from the password database, here
# /root made a folder of the test's, and nothing is made at "/".
scenario_launcher_no_home() {
  [ -n "$launcher" ] || fail "no launcher given"
  [ "$(id -u)" -eq 0 ] || { echo "SKIP: needs root for a home of its own"; exit 77; }
  [ "$(getent passwd 0 | cut -d: -f6)" = /root ] || { echo "SKIP: root's home is not /root"; exit 77; }
  unshare -m --propagation private true 2>/dev/null || { echo "SKIP: cannot make a mount namespace"; exit 77; }
  if [ -e /.local ] || [ -e /.config ]; then echo "SKIP: / already holds .local or .config"; exit 77; fi
  start_display
  lay_out_launcher "$work" "$exe"
  mkdir "$work/root-home"
  (cd / && exec unshare -m --propagation private sh -c \
     'mount --bind "$1" /root && exec env -u HOME -u XDG_DATA_HOME -u XDG_CONFIG_HOME "$2" --week' \
     sh "$work/root-home" "$work/bin/vivelta") >"$work/stdout" 2>"$work/stderr" &
  app_pid=$!
  local week main
  week=$(window_named "Vivelta: Week") || exit 1
  main=$(window_named "Vivelta <Main Screen>") || exit 1
  keys_to "$week" alt+F4
  wait_until "$WINDOW_TIMEOUT" "the Week window to close" sh -c "[ \$(xdotool search --all --onlyvisible --pid $app_pid | wc -l) -eq 1 ]"
  close_with_alt_f4 "$main"
  data="$work/root-home/.local/share/vivelta"
  expect_first_start_folder
  [ -f "$work/root-home/.config/vivelta/week-window.ini" ] || fail "the Week window's place was not kept in the home"
  if [ -e /.local ] || [ -e /.config ]; then fail "folders were made at /: $(ls -d /.local /.config 2>/dev/null)"; fi
  # With no home at all the data folder is refused, and nothing is made.
  (cd "$work" && exec env -u XDG_DATA_HOME HOME=/ "$work/bin/vivelta") >"$work/stdout" 2>"$work/stderr"
  [ "$?" -eq 1 ] || fail "the launcher without a home did not end with 1"
  grep -qx 'vivelta: there is no home folder to keep the data folder in; set HOME or XDG_DATA_HOME' "$work/stderr" ||
    fail "the launcher without a home said: $(cat "$work/stderr")"
  [ ! -e /.local ] || fail "the launcher without a home made /.local"
}

# The launcher as installed: bin/vivelta with the program in libexec/vivelta.
lay_out_launchers() {
  mkdir -p "$work/usr/bin" "$work/usr/libexec/vivelta"
  cp "$launcher" "$work/usr/bin/vivelta"
  ln -s "$exe" "$work/usr/libexec/vivelta/vivelta"
}

# Runs COMMAND OPTION with no display at all, in an empty folder, with an empty home.
run_without_display() {
  (cd "$work/cwd" &&
   exec env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb HOME="$work/home" \
     XDG_DATA_HOME="$work/home/.local/share" timeout "$EXIT_TIMEOUT" "$@") >"$work/stdout" 2>"$work/stderr"
}

expect_answer() { # expect_answer COMMAND OPTION
  local what="$1 $2" rc
  run_without_display "$1" "$2"; rc=$?
  [ "$rc" -eq 0 ] || fail "$what ended with $rc; stderr: $(cat "$work/stderr")"
  [ ! -s "$work/stderr" ] || fail "$what wrote to stderr: $(cat "$work/stderr")"
  case "$2" in
    --version) [ "$(cat "$work/stdout")" = "vivelta $version" ] || fail "$what printed \"$(cat "$work/stdout")\"" ;;
    --help|-h) { head -n1 "$work/stdout" | grep -q '^Usage: vivelta' && grep -q 'XDG_DATA_HOME' "$work/stdout"; } ||
              fail "$what printed: $(cat "$work/stdout")" ;;
  esac
  [ -z "$(ls -A "$work/cwd")" ] || fail "$what left files in its folder: $(ls -A "$work/cwd")"
  [ -z "$(ls -A "$work/home")" ] || fail "$what left files in the home folder: $(find "$work/home")"
}

# --help and --version answer and end, from the program, from the build tree's own launcher and
# from the launcher as installed, before any window could open (there is no display) and without a
# trace on disk.
scenario_command_line() {
  [ -n "$launcher" ] && [ -n "$version" ] || fail "no launcher or version given"
  mkdir -p "$work/cwd" "$work/lonely"
  lay_out_launchers
  local command option rc
  for command in "$exe" "$launcher" "$work/usr/bin/vivelta"; do
    for option in --help -h --version; do
      expect_answer "$command" "$option"
    done
  done
  # A forgotten FILE or STAMP is refused with status 2 before anything starts: no window, no data
  # folder, no file in the folder the command was typed in.
  local line
  for command in "$exe" "$launcher" "$work/usr/bin/vivelta"; do
    for line in "--week --export" "--export" "--restore" "--history --restore" "--export a.csv --restore" \
                "--dry-run" "--week --dry-run" "--remind --export"; do
      # shellcheck disable=SC2086 # the words of the command line
      run_without_display "$command" $line; rc=$?
      [ "$rc" -eq 2 ] || fail "$command $line ended with $rc; stderr: $(cat "$work/stderr")"
      grep -q '^Try .vivelta --help.' "$work/stderr" || fail "$command $line said: $(cat "$work/stderr")"
      [ ! -s "$work/stdout" ] || fail "$command $line printed: $(cat "$work/stdout")"
      [ -z "$(ls -A "$work/cwd")" ] || fail "$command $line left files in its folder: $(ls -A "$work/cwd")"
      [ -z "$(ls -A "$work/home")" ] || fail "$command $line made a data folder: $(find "$work/home")"
    done
  done
  # The reminder is the data folder's, and makes none: without one it says so.
  for command in "$launcher" "$work/usr/bin/vivelta"; do
    run_without_display "$command" --remind --dry-run; rc=$?
    [ "$rc" -eq 1 ] || fail "$command --remind without a data folder ended with $rc"
    grep -q 'there is no data folder yet' "$work/stderr" || fail "$command --remind said: $(cat "$work/stderr")"
    [ -z "$(ls -A "$work/home")" ] || fail "$command --remind made a data folder: $(find "$work/home")"
  done
  # Without HOME the answers are the same, and nothing is looked for or made.
  for command in "$exe" "$launcher" "$work/usr/bin/vivelta"; do
    for option in --help --version; do
      (cd "$work/cwd" && exec env -u HOME -u XDG_DATA_HOME -u DISPLAY timeout "$EXIT_TIMEOUT" "$command" "$option") \
        >"$work/stdout" 2>"$work/stderr"; rc=$?
      [ "$rc" -eq 0 ] || fail "$command $option without HOME ended with $rc; stderr: $(cat "$work/stderr")"
      [ ! -s "$work/stderr" ] || fail "$command $option without HOME wrote to stderr: $(cat "$work/stderr")"
      grep -q vivelta "$work/stdout" || fail "$command $option without HOME printed: $(cat "$work/stdout")"
      [ -z "$(ls -A "$work/cwd")" ] || fail "$command $option without HOME left files: $(ls -A "$work/cwd")"
    done
  done
  # Installed without the program, the launcher named vivelta must not start itself again.
  cp "$launcher" "$work/lonely/vivelta"
  run_without_display "$work/lonely/vivelta" --version; rc=$?
  [ "$rc" -eq 1 ] || fail "a launcher without its program ended with $rc, expected 1"
  grep -q 'not installed' "$work/stderr" || fail "a launcher without its program said: $(cat "$work/stderr")"
}

# run_in FOLDER COMMAND...: runs a command-line request in the folder, without a display, keeping
# its exit code in $rc.
run_in() {
  local folder=$1; shift
  (cd "$folder" && exec env -u DISPLAY -u WAYLAND_DISPLAY timeout "$EXIT_TIMEOUT" "$@") >"$work/stdout" 2>"$work/stderr"
  rc=$?
}

expect_said() { # expect_said FILE PRINTF-FORMAT
  printf "$2" >"$work/expected"
  cmp -s "$work/expected" "$work/$1" || fail "$1 holds \"$(cat "$work/$1")\", expected \"$(cat "$work/expected")\""
}

# The kept versions are listed and put back from the command line, by the program and through the
# launcher; a restore is refused while the program runs on the folder, and the next run reads the
# restored files.
scenario_history() {
  [ -n "$launcher" ] || fail "no launcher given"
  start_display
  lay_out_launchers
  data="$XDG_DATA_HOME/vivelta"
  run_in "$work" "$work/usr/bin/vivelta" --history
  [ "$rc" -eq 1 ] || fail "--history without a data folder ended with $rc"
  grep -q 'no data folder' "$work/stderr" || fail "--history without a data folder said: $(cat "$work/stderr")"
  [ ! -e "$data" ] || fail "--history made the data folder"

  mkdir -p "$data/history/2026-12-01T08-00-00" "$data/history/2026-12-10T19-45-03"
  write_full_folder
  printf '150' >"$data/tot.cfg"
  printf '120' >"$data/history/2026-12-01T08-00-00/tot.cfg"
  printf '000120\r\n' >"$data/history/2026-12-01T08-00-00/cfig.vtz"
  printf 'abc' >"$data/history/2026-12-10T19-45-03/tot.cfg"
  printf 'tot.cfg: rejected\n' >"$data/history/2026-12-10T19-45-03/reasons.txt"
  local listed='2026-12-01T08-00-00  cfig.vtz, tot.cfg\n2026-12-10T19-45-03  tot.cfg (rejected)\n'
  run_in "$data" "$exe" --history
  [ "$rc" -eq 0 ] || fail "--history ended with $rc: $(cat "$work/stderr")"
  expect_said stdout "$listed"
  run_in "$work" "$work/usr/bin/vivelta" --history
  [ "$rc" -eq 0 ] || fail "the launcher's --history ended with $rc: $(cat "$work/stderr")"
  expect_said stdout "$listed"

  start_app "$exe"
  local main
  main=$(window_named "Vivelta <Main Screen>") || exit 1
  run_in "$work" "$work/usr/bin/vivelta" --restore 2026-12-01T08-00-00
  [ "$rc" -eq 1 ] || fail "a restore while the program runs ended with $rc"
  expect_said stderr 'vivelta: Vivelta is running with the data in this folder; close it first.\n'
  expect_content tot.cfg '150'
  close_with_alt_f4 "$main"

  run_in "$work" "$work/usr/bin/vivelta" --restore 2026-12-01T08-00-00
  [ "$rc" -eq 0 ] || fail "the restore ended with $rc: $(cat "$work/stderr")"
  grep -q '^Restored 2026-12-01T08-00-00; the files it replaced are kept as ' "$work/stdout" ||
    fail "the restore said: $(cat "$work/stdout")"
  expect_content tot.cfg '120'
  expect_content cfig.vtz '000120\r\n'
  run_in "$data" "$exe" --history
  grep -q '^[0-9]\{6\}-20[0-9-]*T[0-9-]*  cfig.vtz (before a restore), tot.cfg (before a restore)$' "$work/stdout" ||
    fail "the files the restore replaced are not listed: $(cat "$work/stdout")"
  expect_folder_holds $EIGHT_FILES
  [ -d "$data/history" ] || fail "no history folder"

  # The next run reads the restored files and writes them back as they are. A damaged journal of
  # a save is no reason not to start: no rename begins before a journal is whole. It is kept in
  # the history, and the note's box says so before the window opens.
  printf 'vivelta journal 1\n1 2 .tot.cfg.vivelta-Ab12Cd tot.cfg -\n' >"$data/.vivelta-journal"
  start_app "$exe"
  local box
  box=$(first_window) || exit 1
  title_is "$box" "Vivelta" || fail "first window is \"$(window_name "$box")\", expected the note's box"
  keys_to "$box" Return
  main=$(window_named "Vivelta <Main Screen>") || exit 1
  close_with_alt_f4 "$main"
  ls "$data"/history/*/.vivelta-journal >/dev/null 2>&1 || fail "the damaged journal is not kept in the history"
  expect_content tot.cfg '120'
  expect_content cfig.vtz '000120\r\n'
  expect_folder_holds $EIGHT_FILES
  [ -d "$data/history" ] || fail "no history folder"
}

# data_state: every entry of the data folder with its size, time and content, to see that a
# command left it as it was.
data_state() {
  (cd "$data" && find . -printf '%p %s %T@ %m\n' | LC_ALL=C sort && find . -type f -exec md5sum {} + | LC_ALL=C sort)
}

# --export writes the weeks as one CSV, the weekly totals from before the archive first: to
# standard output, or to a file named from the folder the command was typed in. It only reads,
# so it works while the program runs on the folder; a damaged archive is exported as far as it
# is sound and told. A wrong command line ends before any window could open.
scenario_export() {
  [ -n "$launcher" ] || fail "no launcher given"
  start_display
  lay_out_launchers
  mkdir -p "$work/cwd"
  data="$XDG_DATA_HOME/vivelta"
  run_in "$work/cwd" "$work/usr/bin/vivelta" --export weeks-out.csv
  [ "$rc" -eq 1 ] || fail "--export without a data folder ended with $rc"
  grep -q 'no data folder' "$work/stderr" || fail "--export without a data folder said: $(cat "$work/stderr")"
  [ ! -e "$data" ] || fail "--export made the data folder"

  mkdir -p "$data"
  write_full_folder
  printf '000450\r\n000090\r\n' >"$data/cfig.vtz"
  local header='week,date,time,score,status,sheet,item,MON,TUE,WED,THU,FRI,SAT,SUN\r\n'
  local apples=',2026-12-13,19:30:05,90,kept,Healthy Food,Apples,,Y,,,,,\r\n'
  local walking=',2026-12-13,19:30:05,90,kept,Exercises,Walking,Y,,,,,,Y\r\n'
  printf "${header}1${apples}1${walking}" >"$data/weeks.csv"
  printf "${header}1,,,450,kept,,,,,,,,,\r\n2${apples}2${walking}" >"$work/expected-export"
  start_app "$exe"
  local main before
  main=$(window_named "Vivelta <Main Screen>") || exit 1
  before=$(data_state)
  run_in "$work/cwd" "$work/usr/bin/vivelta" --export -
  [ "$rc" -eq 0 ] || fail "--export - ended with $rc: $(cat "$work/stderr")"
  cmp -s "$work/stdout" "$work/expected-export" || fail "--export - printed: $(od -c "$work/stdout" | head)"
  run_in "$work/cwd" "$work/usr/bin/vivelta" --export weeks-out.csv
  [ "$rc" -eq 0 ] || fail "--export FILE ended with $rc: $(cat "$work/stderr")"
  cmp -s "$work/cwd/weeks-out.csv" "$work/expected-export" || fail "the exported file holds: $(od -c "$work/cwd/weeks-out.csv" | head)"
  run_in "$data" "$work/usr/bin/vivelta" --export cfig.vtz
  [ "$rc" -eq 1 ] || fail "--export into a data file ended with $rc"
  grep -qx "vivelta: $data/cfig.vtz is one of Vivelta's data files; export to another file" "$work/stderr" ||
    fail "--export into a data file said: $(cat "$work/stderr")"
  [ "$(data_state)" = "$before" ] || fail "the export changed the data folder"
  close_with_alt_f4 "$main"
  export_never_over_the_data

  printf '1,2026-12-13,19:30:05,90,kept,Healthy Food,"Pears,Y,,,,,,\r\n' >>"$data/weeks.csv"
  run_in "$work/cwd" "$work/usr/bin/vivelta" --export -
  [ "$rc" -eq 3 ] || fail "--export of a damaged archive ended with $rc"
  cmp -s "$work/stdout" "$work/expected-export" || fail "--export of a damaged archive printed: $(cat "$work/stdout")"
  grep -qx 'vivelta: weeks.csv is damaged: line 4 left out: a quote is left open.' "$work/stderr" ||
    fail "--export of a damaged archive said: $(cat "$work/stderr")"

  # No display here: a window that tried to open would end the program with another status.
  local option
  for option in --export --frobnicate; do
    run_in "$work/cwd" "$exe" $option
    [ "$rc" -eq 2 ] || fail "vivelta $option ended with $rc: $(cat "$work/stderr")"
    grep -q '^Try .vivelta --help.' "$work/stderr" || fail "vivelta $option said: $(cat "$work/stderr")"
    [ ! -s "$work/stdout" ] || fail "vivelta $option printed: $(cat "$work/stdout")"
  done
}

# The export writes only the file it names: never a kept version, never through another user's
# link in a folder open to all (/tmp), and never over the data however fast another user flips
# a link in a folder both may write.
export_never_over_the_data() {
  local stamp="$data/history/000001-2026-12-13T19-30-05" before
  mkdir -p "$stamp"
  printf '000450\r\n' >"$stamp/cfig.vtz"
  before=$(data_state)
  run_in "$work/cwd" "$work/usr/bin/vivelta" --export "$stamp/cfig.vtz"
  [ "$rc" -eq 1 ] || fail "--export into the history ended with $rc"
  grep -qx "vivelta: $stamp/cfig.vtz is in the history of Vivelta's data; export to another file" "$work/stderr" ||
    fail "--export into the history said: $(cat "$work/stderr")"
  [ "$(data_state)" = "$before" ] || fail "the export into the history changed the data folder"

  [ "$(id -u)" -eq 0 ] || return 0 # the rest needs another user
  local tool user=65534
  for tool in setpriv perl; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
  done
  chmod 755 "$work"
  mkdir -m 1777 "$work/sticky"
  printf 'outside\n' >"$work/outside.csv"
  setpriv --reuid=$user --regid=$user --clear-groups ln -s "$work/outside.csv" "$work/sticky/out.csv"
  run_in "$work/cwd" "$work/usr/bin/vivelta" --export "$work/sticky/out.csv"
  [ "$rc" -eq 1 ] || fail "--export through another user's link in a sticky folder ended with $rc"
  grep -qx "vivelta: $work/sticky/out.csv is a link another user made in a folder open to all; it is not followed" \
    "$work/stderr" || fail "--export through another user's link said: $(cat "$work/stderr")"
  [ "$(cat "$work/outside.csv")" = outside ] || fail "the export replaced the file another user's link leads to"

  mkdir -m 777 "$work/shared"
  setpriv --reuid=$user --regid=$user --clear-groups perl -e '
    my ($link, @to) = @ARGV; my $flip = "$link.flip";
    open(my $his, ">", $to[1]) or die "$!"; close($his);
    while (1) { for my $to (@to) { symlink($to, $flip) and rename($flip, $link) } }' \
    "$work/shared/out.csv" "$data/cfig.vtz" "$work/shared/his.csv" </dev/null >/dev/null 2>&1 &
  other_pids="$other_pids $!"
  wait_until 10 "the other user's link" test -L "$work/shared/out.csv"
  local inode written=0 refused=0 run
  inode=$(stat -c %i "$data/cfig.vtz")
  for run in $(seq 150); do
    run_in "$data" "$exe" --export "$work/shared/out.csv"
    case "$rc" in
      0) written=$((written + 1)) ;;
      1) refused=$((refused + 1)) ;;
      *) fail "--export to a flipping link ended with $rc: $(cat "$work/stderr")" ;;
    esac
  done
  [ "$(stat -c %i "$data/cfig.vtz")" = "$inode" ] || fail "the export to a flipping link replaced cfig.vtz"
  [ "$(data_state)" = "$before" ] || fail "the export to a flipping link changed the data folder"
  [ "$written" -gt 0 ] && [ "$refused" -gt 0 ] || fail "the link did not flip: $written written, $refused refused"
}

# A start whose last run left word: the note's box opens before anything else, once.
expect_note_box_once() {
  local box main
  [ -s "$data/.vivelta-note" ] || fail "no note was left"
  start_app "$exe"
  box=$(first_window) || exit 1
  title_is "$box" "Vivelta" || fail "first window is \"$(window_name "$box")\", expected the note's box"
  xprop -id "$box" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG || fail "the note is not a box"
  keys_to "$box" Return
  main=$(window_named "Vivelta <Main Screen>") || exit 1
  close_with_alt_f4 "$main"
  [ ! -e "$data/.vivelta-note" ] || fail "the note is still there after it was shown"
  start_app "$exe"
  main=$(first_window) || exit 1
  title_is "$main" "Vivelta <Main Screen>" || fail "the note was shown twice"
  close_with_alt_f4 "$main"
}

# The session bus of the scenario's own (no service is started on demand there, so no server of the
# machine's stands in), with the tests' stand-in for the desktop's notification server on it.
start_notification_server() { # start_notification_server STANDIN
  dbus-daemon --config-file="$(dirname "$0")/../common/session-bus.conf" --nofork --print-address=3 \
    3>"$work/bus-address" 2>>"$work/bus.log" &
  other_pids="$other_pids $!"
  wait_until 20 "the session bus" test -s "$work/bus-address"
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus-address")
  export DBUS_SESSION_BUS_ADDRESS
  "$1" --log "$work/notifications.log" >"$work/standin.out" 2>>"$work/bus.log" &
  server_pid=$!
  other_pids="$other_pids $server_pid"
  wait_until 20 "the notification server" grep -qx ready "$work/standin.out"
}

notifications_shown() { grep -c '"call":"Notify"' "$work/notifications.log" 2>/dev/null; }
notifications_are() { [ "$(notifications_shown)" = "$1" ]; }

# The id of the last notification shown.
last_notification() {
  grep '"call":"Notify"' "$work/notifications.log" | tail -n1 | sed 's/.*"id":\([0-9]*\).*/\1/'
}

# What the server gets when the user clicks the notification's button.
click_action() { # click_action ID KEY
  dbus-send --session --type=method_call --print-reply --dest=org.freedesktop.Notifications /standin \
    org.example.NotificationStandIn.Invoke "uint32:$1" "string:$2" >/dev/null || fail "the stand-in took no click"
}

# A visible window of any process with exactly this title, printed as its id.
any_window_named() {
  xdotool search --all --onlyvisible --name "^$1\$" 2>/dev/null | head -n1
}
has_any_window_named() { [ -n "$(any_window_named "$1")" ]; }

# vivelta --remind sends it, waiting for the action.
start_reminder() {
  (cd "$work/cwd" && exec "$launcher" --remind) >"$work/remind.out" 2>"$work/remind.err" &
  remind_pid=$!
  other_pids="$other_pids $remind_pid"
}

reminder_gone() { ! kill -0 "$remind_pid" 2>/dev/null; }

expect_reminder_ends() {
  wait_until "$EXIT_TIMEOUT" "vivelta --remind to end" reminder_gone
  wait "$remind_pid"; local rc=$?
  [ "$rc" -eq 0 ] || fail "vivelta --remind ended with $rc: $(cat "$work/remind.err")"
}

# The reminder as the timer runs it, through the vivelta command: a notification on the desktop's
# server, whose button opens the Week window, starting the program where none runs and in the
# running one otherwise; once a day; the running program's marks not saved yet count; and without
# a notification server it fails, saying why.
scenario_remind() {
  local standin=$version week main n field sent="$work/home/.local/state/vivelta/reminders-sent.ini"
  [ -n "$launcher" ] && [ -n "$standin" ] || fail "no launcher or stand-in given"
  start_display
  mkdir -p "$work/cwd" "$work/config/vivelta"
  data="$XDG_DATA_HOME/vivelta"
  mkdir -p "$data"
  write_full_folder
  printf '\r\nApples\r\nSalmon\r\n' >"$data/mem1.txt"
  # From midnight on, every day of the week, and the Sunday one off: nothing is marked, so the
  # reminder to mark today is due, whatever the day the test runs.
  printf '[Reminders]\nenabled=true\ntime=00:00\nsunday=false\n' >"$work/config/vivelta/reminders.ini"
  start_notification_server "$standin"
  local before
  before=$(data_state)

  # No program runs: the button starts one on the data folder, with its Week window.
  start_reminder
  wait_until 20 "the notification" notifications_are 1
  local shown
  shown=$(grep '"call":"Notify"' "$work/notifications.log")
  for field in '"summary":"Nothing marked for today yet"' '"app_name":"Vivelta"' '"app_icon":"vivelta"' \
               '"actions":\["default","Open the week","open-week","Open the week"\]' \
               '"desktop-entry":"org.example.vivelta"'; do
    grep -q "$field" <<<"$shown" || fail "the notification had no $field: $shown"
  done
  [ "$(data_state)" = "$before" ] || fail "vivelta --remind changed the data folder"
  click_action "$(last_notification)" open-week
  wait_until "$WINDOW_TIMEOUT" "the Week window" has_any_window_named "Vivelta: Week"
  week=$(any_window_named "Vivelta: Week")
  app_pid=$(xdotool getwindowpid "$week")
  [ -n "$app_pid" ] || fail "the Week window has no process"
  expect_reminder_ends
  [ "$(readlink "/proc/$app_pid/cwd")" = "$data" ] || fail "the program started in $(readlink "/proc/$app_pid/cwd")"
  # Once a day: the next run sends nothing.
  run_in "$work/cwd" "$launcher" --remind --dry-run
  [ "$rc" -eq 0 ] || fail "the dry run ended with $rc: $(cat "$work/stderr")"
  expect_said stdout 'Nothing to send: the reminder to mark today was sent today.\n'

  # The program runs: its Week window opens there, and the reminder asks it for the week.
  main=$(window_named "Vivelta <Main Screen>") || exit 1
  keys_to "$(window_named "Vivelta: Week")" alt+F4
  rm "$sent"
  start_reminder
  wait_until 20 "the second notification" notifications_are 2
  click_action "$(last_notification)" open-week
  week=$(window_named "Vivelta: Week") || exit 1
  expect_reminder_ends

  # Today marked in the Week window, not saved yet: nothing to send.
  rm "$sent"
  n=$(( $(date +%u) - 1 ))
  keys_to "$week" Home
  [ "$n" -eq 0 ] || keys_to "$week" $(printf 'Right %.0s' $(seq "$n"))
  keys_to "$week" space
  run_in "$work/cwd" "$launcher" --remind --dry-run
  expect_said stdout 'Nothing to send: today has marks.\n'
  grep -q ',Y' "$data/Hfood.txt" && fail "the mark was saved before the program ended"
  # Started by the reminder, the program is no child of this script: it is seen to end.
  keys_to "$main" alt+F4
  wait_until "$EXIT_TIMEOUT" "the program to end" app_gone
  app_pid=""
  grep -q ',Y' "$data/Hfood.txt" || fail "the mark was not saved"
  [ "$(notifications_shown)" -eq 2 ] || fail "$(notifications_shown) notifications were shown, expected 2"

  # Without a notification server: status 1 and the reason, and nothing remembered as sent.
  write_full_folder
  kill "$server_pid"
  wait_until 20 "the server to leave" sh -c "! kill -0 $server_pid 2>/dev/null"
  run_in "$work/cwd" "$launcher" --remind
  [ "$rc" -eq 1 ] || fail "without a notification server, vivelta --remind ended with $rc"
  grep -q 'the reminder was not sent: no notification service answers on the session bus' "$work/stderr" ||
    fail "without a notification server, vivelta --remind said: $(cat "$work/stderr")"
  [ ! -e "$sent" ] || fail "a reminder that was not sent was remembered"

  # A start-up that stopped at a damaged sheet holds only part of the week: the running program
  # does not tell it, and the reminder says so rather than take it for the week.
  write_damaged_folder
  start_app "$exe"
  local box
  box=$(first_window) || exit 1
  run_in "$work/cwd" "$launcher" --remind --dry-run
  [ "$rc" -eq 1 ] || fail "beside a start-up that stopped, vivelta --remind ended with $rc: $(cat "$work/stdout")"
  grep -q 'Vivelta runs on the data folder and did not tell the week as it stands' "$work/stderr" ||
    fail "beside a start-up that stopped, vivelta --remind said: $(cat "$work/stderr")"
  # The Week window was open when the reminder's program closed.
  box_then_close "$box" week
}

# The Reminders dialog with real keys: Alt+M in the Week window, the settings typed and OK'd,
# reminders.ini written and the user's timer turned on, then off, through systemctl (a stand-in
# that only logs what it is asked).
scenario_reminders_dialog() {
  local week dialog settings="$work/config/vivelta/reminders.ini"
  start_display
  write_full_folder
  mkdir -p "$work/bin"
  printf '#!/bin/sh\necho "$*" >>"%s"\n' "$work/systemctl.log" >"$work/bin/systemctl"
  chmod +x "$work/bin/systemctl"
  (cd "$data" && exec env PATH="$work/bin:$PATH" "$exe" --week) >"$work/stdout" 2>"$work/stderr" &
  app_pid=$!
  week=$(window_named "Vivelta: Week") || exit 1
  keys_to "$week" alt+m
  dialog=$(window_named "Vivelta: Reminders") || exit 1
  xprop -id "$dialog" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG || fail "the Reminders window is no dialog"
  # A check box's key clicks it a moment later, as it shows itself pressed.
  keys_to "$dialog" alt+r
  sleep 0.5
  keys_to "$dialog" alt+t 2 1 1 5 alt+s
  sleep 0.5
  keys_to "$dialog" Return
  wait_until "$WINDOW_TIMEOUT" "the dialog to close" sh -c "! xdotool search --all --onlyvisible --name '^Vivelta: Reminders\$' >/dev/null 2>&1"
  printf '[Reminders]\nenabled=true\nsunday=false\ntime=21:15\n' >"$work/expected"
  cmp -s "$work/expected" "$settings" || fail "reminders.ini holds: $(cat "$settings")"
  [ "$(cat "$work/systemctl.log")" = "--user enable --now vivelta-reminder.timer" ] ||
    fail "systemctl was asked: $(cat "$work/systemctl.log")"
  # Opened again, it shows what was saved; turned off, the timer goes too.
  keys_to "$week" alt+m
  dialog=$(window_named "Vivelta: Reminders") || exit 1
  keys_to "$dialog" alt+r
  sleep 0.5
  keys_to "$dialog" Return
  wait_until "$WINDOW_TIMEOUT" "the dialog to close" sh -c "! xdotool search --all --onlyvisible --name '^Vivelta: Reminders\$' >/dev/null 2>&1"
  grep -qx 'enabled=false' "$settings" || fail "reminders.ini holds: $(cat "$settings")"
  grep -qx 'time=21:15' "$settings" || fail "reminders.ini holds: $(cat "$settings")"
  [ "$(tail -n1 "$work/systemctl.log")" = "--user disable --now vivelta-reminder.timer" ] ||
    fail "systemctl was asked: $(cat "$work/systemctl.log")"
  close_with_alt_f4 "$(window_named "Vivelta <Main Screen>")"
  [ -z "$(ls -A "$data" | grep -i remind)" ] || fail "the data folder holds: $(ls -A "$data")"
}

# Another program changes two item lists while Vivelta runs: the list the run changed (sorted at
# start) is written, their version kept in the history and told; the list the run did not change
# keeps their version.
scenario_outside_change() {
  start_display
  write_full_folder
  printf 'Pears\r\nApples\r\n' >"$data/mem1.txt"
  start_app "$exe"
  local main
  main=$(window_named "Vivelta <Main Screen>") || exit 1
  printf 'Plums\r\n' >"$data/mem1.txt"
  printf 'Tea\r\n' >"$data/mem2.txt"
  close_with_alt_f4 "$main"
  expect_content mem1.txt 'Apples\r\nPears\r\n'
  expect_content mem2.txt 'Tea\r\n'
  printf 'Plums\r\n' >"$work/theirs"
  same_bytes "$work/theirs" "$(ls -d "$data"/history/*/mem1.txt | tail -n1)"
  grep -qx 'mem1.txt: changed outside' "$data"/history/*/reasons.txt || fail "the history does not say mem1.txt changed outside"
  grep -qx 'Vivelta: Another program changed mem1.txt while Vivelta ran; its version is kept in history/[0-9T-]*/mem1.txt.' \
    "$work/stderr" || fail "stderr does not tell the kept version"
  [ "$(grep -c 'Another program' "$work/stderr")" -eq 1 ] || fail "stderr tells more than one kept version"
  expect_note_box_once
}

# Two data names for one file: the second is refused at start-up and left as it is.
scenario_two_names() {
  start_display
  write_full_folder
  printf 'Pears\r\nApples\r\n' >"$data/mem1.txt"
  ln -sf mem1.txt "$data/mem2.txt"
  start_app "$exe"
  local box
  box=$(first_window) || exit 1
  box_then_close "$box"
  [ "$(readlink "$data/mem2.txt")" = "mem1.txt" ] || fail "mem2.txt is no longer the link"
  expect_content mem1.txt 'Apples\r\nPears\r\n'
}

# As an ordinary user (CI runs as root, which may write anything): a read-only item list, then one
# of another user, are reported and kept as they are, owner included. The failed save is told on
# stderr after SIGTERM and shown at the next start.
scenario_read_only_file() {
  [ "$(id -u)" -eq 0 ] || { echo "SKIP: needs root to act as another user"; exit 77; }
  command -v setpriv >/dev/null || fail "setpriv is not installed"
  start_display
  chmod 755 "$work"
  local user=65534 home="$work/nobody"
  mkdir -p "$home/runtime"
  chmod 700 "$home/runtime"
  install -m 755 "$exe" "$work/vivelta"
  write_full_folder
  printf 'Pears\r\nApples\r\n' >"$data/mem1.txt"
  chown -R "$user:$user" "$data" "$home"
  chmod 444 "$data/mem1.txt"
  cp -p "$data/mem1.txt" "$work/mem1.before"
  run_as_user() {
    (cd "$data" && exec setpriv --reuid=$user --regid=$user --clear-groups \
       env HOME="$home" XDG_RUNTIME_DIR="$home/runtime" XDG_CONFIG_HOME="$home" "$work/vivelta") \
      >"$work/stdout" 2>"$work/stderr" &
    app_pid=$!
  }
  run_as_user
  window_named "Vivelta <Main Screen>" >/dev/null || exit 1
  kill -TERM "$app_pid"
  expect_clean_exit 1
  grep -qx 'Vivelta: Cannot create file mem1.txt.' "$work/stderr" || fail "stderr does not tell the refused file"
  same_bytes "$work/mem1.before" "$data/mem1.txt"
  [ "$(stat -c '%a %u' "$data/mem1.txt")" = "444 $user" ] || fail "mem1.txt is now $(stat -c '%a %u' "$data/mem1.txt")"
  grep -qx 'The last save did not finish: Cannot create file mem1.txt.' "$data/.vivelta-note" ||
    fail "the note holds: $(cat "$data/.vivelta-note")"
  rm "$data/.vivelta-note"

  chmod 644 "$data/mem1.txt"
  printf 'Tea\r\nCake\r\n' >"$data/mem2.txt"
  chown 0:0 "$data/mem2.txt"
  cp -p "$data/mem2.txt" "$work/mem2.before"
  run_as_user
  window_named "Vivelta <Main Screen>" >/dev/null || exit 1
  kill -TERM "$app_pid"
  expect_clean_exit 1
  grep -qx 'Vivelta: Cannot create file mem2.txt.' "$work/stderr" || fail "stderr does not tell the refused file"
  grep -qx 'Vivelta: Cannot create file mem2.txt: it belongs to another user.' "$work/stderr" ||
    fail "stderr does not say why mem2.txt was refused"
  # The item list, which the save would have sorted, changes together with the others: not at all.
  same_bytes "$work/mem1.before" "$data/mem1.txt"
  same_bytes "$work/mem2.before" "$data/mem2.txt"
  [ "$(stat -c '%u' "$data/mem2.txt")" = "0" ] || fail "mem2.txt changed owner"
  grep -q '^What this run would have saved is kept in history/[0-9]\{6\}-[0-9T-]*; "vivelta --restore [0-9T-]*" puts it in place.$' \
    "$data/.vivelta-note" || fail "the note does not say where the run's versions are kept: $(cat "$data/.vivelta-note")"
}

ARCHIVE_HEADER='week,date,time,score,status,sheet,item,MON,TUE,WED,THU,FRI,SAT,SUN\r\n'

# As an ordinary user (CI runs as root, who may read anything): a weeks.csv that cannot be read
# (unreadable to him, a folder in its place, above its 64 MiB bound) is told in a box at the
# Calculate; a year's file just under its bound, which the new week would take past it, cannot be
# written.
# Either way the save at the end replaces nothing, the box and stderr say why, and the note says
# how to put the run's versions in place.
scenario_archive_unusable() {
  [ "$(id -u)" -eq 0 ] || { echo "SKIP: needs root to act as another user"; exit 77; }
  command -v setpriv >/dev/null || fail "setpriv is not installed"
  start_display
  chmod 755 "$work"
  local user=65534 home="$work/nobody" state reason main box before
  mkdir -p "$home/runtime"
  chmod 700 "$home/runtime"
  install -m 755 "$exe" "$work/vivelta"
  local archive year
  year=$(date +%Y)
  for state in unreadable folder larger full; do
    archive=weeks.csv
    rm -rf "$data" && mkdir "$data"
    write_full_folder
    write_sheet Hfood.txt ',Y,,,,,,'
    printf '000090\r\n' >"$data/cfig.vtz"
    printf '90' >"$data/tot.cfg"
    case $state in
      unreadable) printf "${ARCHIVE_HEADER}1,2026-12-06,10:00:00,90,kept,,,,,,,,,\r\n" >"$data/weeks.csv"
                  reason='Cannot open file weeks.csv: Permission denied' ;;
      folder) mkdir "$data/weeks.csv"; reason='Cannot open file weeks.csv: it is a folder' ;;
      larger) printf "$ARCHIVE_HEADER" >"$data/weeks.csv"; truncate -s $((64 * 1024 * 1024 + 1)) "$data/weeks.csv"
              reason='Cannot open file weeks.csv: it is larger than 64 MiB' ;;
      # This year's file, as the program writes it, with no room for one more week.
      full) archive=weeks/$year.csv
            mkdir "$data/weeks"
            awk -v year="$year" 'BEGIN {
                  header = "week,date,time,score,status,Healthy Food points,Healthy Food marks,Indulgences points,Indulgences marks,Exercises points,Exercises marks\r\n"
                  printf "%s", header; size = length(header)
                  for (n = 1; ; n++) {
                    row = sprintf("%d,%s-01-05,10:00:00,-20,not kept,,,,,,\r\n", n, year)
                    if (size + length(row) > 4 * 1024 * 1024) exit
                    printf "%s", row; size += length(row)
                  } }' >"$data/$archive"
            reason="Cannot create file $archive: it would be larger than 4 MiB" ;;
    esac
    chown -R "$user:$user" "$data" "$home"
    [ "$state" = unreadable ] && chmod 000 "$data/weeks.csv"
    before=$(stat -c '%i %a %s' "$data/$archive")
    (cd "$data" && exec setpriv --reuid=$user --regid=$user --clear-groups \
       env HOME="$home" XDG_RUNTIME_DIR="$home/runtime" XDG_CONFIG_HOME="$home" "$work/vivelta") \
      >"$work/stdout" 2>"$work/stderr" &
    app_pid=$!
    main=$(window_named "Vivelta <Main Screen>") || exit 1
    keys_to "$main" shift+Tab Return alt+c
    if [ "$state" != full ]; then
      box=$(window_named "Vivelta") || exit 1
      xprop -id "$box" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG || fail "$state: no box at the Calculate"
      keys_to "$box" Return
      wait_until "$WINDOW_TIMEOUT" "the box to close" sh -c "! xdotool search --all --onlyvisible --pid $app_pid --name '^Vivelta\$' | grep -q ."
    fi
    keys_to "$main" alt+F4
    box=$(window_named "Vivelta") || exit 1
    keys_to "$box" Return
    expect_clean_exit 1
    grep -qx "Vivelta: $reason." "$work/stderr" || fail "$state: stderr does not say why: $(cat "$work/stderr")"
    expect_content cfig.vtz '000090\r\n'
    expect_content tot.cfg '90'
    [ "$(stat -c '%i %a %s' "$data/$archive")" = "$before" ] || fail "$state: $archive changed"
    grep -qx "$reason." "$data/.vivelta-note" || fail "$state: the note holds: $(cat "$data/.vivelta-note")"
    grep -q '"vivelta --restore [0-9T-]*" puts it in place.$' "$data/.vivelta-note" ||
      fail "$state: the note does not say how to restore: $(cat "$data/.vivelta-note")"
    ls "$data"/history/*/cfig.vtz >/dev/null 2>&1 || fail "$state: the run's cfig.vtz was not kept"
  done
}

# Another user may read the data folder, made under umask 022, but may not lock it: neither his
# lock on the folder itself nor a lock file (which he may not make there) keeps its owner out. Nor
# can he get in the way of a second start: the name that earlier versions listened on in the
# abstract namespace, taken first by him, is called by no start, and a flood of his calls there and
# at the socket in the owner's runtime folder, where he may not enter, fails no second start.
scenario_foreign_lock() {
  [ "$(id -u)" -eq 0 ] || { echo "SKIP: needs root to act as another user"; exit 77; }
  local tool
  for tool in setpriv flock perl; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
  done
  start_display
  chmod 755 "$work" "$data"
  write_full_folder
  local user=65534 name main first start
  local as_user="setpriv --reuid=$user --regid=$user --clear-groups"
  # The lock earlier versions took: on the folder itself, which anyone who may read it can take.
  $as_user sh -c 'exec 9<"$1" && flock 9 && exec sleep 120' sh "$data" </dev/null >/dev/null 2>&1 &
  other_pids="$other_pids $!"
  wait_until 10 "the other user to lock the folder" sh -c "! flock -n '$data' true"
  $as_user sh -c ": >'$data/.vivelta-lock'" 2>/dev/null && fail "another user could make a lock file in the folder"
  name=$(printf 'vivelta-%s-%x-%x' "$(id -u)" "$(stat -c %d "$data")" "$(stat -c %i "$data")")
  $as_user perl -MSocket -e 'socket(my $s, AF_UNIX, SOCK_STREAM, 0) or die "$!";
    bind($s, pack_sockaddr_un("\0" . $ARGV[0])) or die "$!"; listen($s, 4) or die "$!";
    $| = 1; print "ready\n"; sleep 120' "$name" </dev/null >"$work/squatter" 2>&1 &
  other_pids="$other_pids $!"
  wait_until 10 "the other user to take the name" grep -q ready "$work/squatter"
  $as_user perl -MSocket -e '$| = 1; print "flooding\n";
    my ($abstract, $path) = (pack_sockaddr_un("\0" . $ARGV[0]), pack_sockaddr_un($ARGV[1]));
    for (;;) { socket(my $a, AF_UNIX, SOCK_STREAM, 0); connect($a, $abstract);
      socket(my $p, AF_UNIX, SOCK_STREAM, 0); connect($p, $path) and print "reached\n"; }' \
    "$name" "$XDG_RUNTIME_DIR/$name" </dev/null >"$work/flood" 2>&1 &
  other_pids="$other_pids $!"
  wait_until 10 "the other user to flood" grep -q flooding "$work/flood"

  start_app "$exe"
  main=$(window_named "Vivelta <Main Screen>") || exit 1
  first=$app_pid
  [ ! -s "$work/stderr" ] || fail "the program complains: $(cat "$work/stderr")"
  for start in 1 2 3 4 5; do
    start_app "$exe"
    expect_clean_exit 0
  done
  grep -q reached "$work/flood" && fail "the other user reached the socket in the runtime folder"
  app_pid=$first
  close_with_alt_f4 "$main"
  expect_folder_holds $EIGHT_FILES
}

case "$scenario" in
  first-run) scenario_first_run ;;
  second-run) scenario_second_run ;;
  week) scenario_week ;;
  page-keys) scenario_page_keys ;;
  item-list-tab) scenario_item_list_tab ;;
  editor-shift-y) scenario_editor_shift_y ;;
  calculate-by-keys) scenario_calculate_by_keys ;;
  sigterm) scenario_sigterm ;;
  signal-full-disk) scenario_signal_full_disk ;;
  sigpipe) scenario_sigpipe ;;
  display-lost) scenario_display_lost ;;
  damaged-sheet) scenario_damaged_sheet ;;
  damaged-archive) scenario_damaged_archive ;;
  week-window) scenario_week_window ;;
  week-module) scenario_week_module ;;
  second-instance) scenario_second_instance ;;
  signal-in-box) scenario_signal_in_box ;;
  signal-in-shutdown-box) scenario_signal_in_shutdown_box ;;
  display-lost-in-box) scenario_display_lost_in_box ;;
  fifo-item-list) scenario_fifo_item_list ;;
  small-screen) scenario_small_screen ;;
  launcher) scenario_launcher ;;
  launcher-race) scenario_launcher_race ;;
  launcher-kill) scenario_launcher_kill ;;
  launcher-half) scenario_launcher_half ;;
  launcher-no-home) scenario_launcher_no_home ;;
  command-line) scenario_command_line ;;
  history) scenario_history ;;
  export) scenario_export ;;
  remind) scenario_remind ;;
  reminders-dialog) scenario_reminders_dialog ;;
  outside-change) scenario_outside_change ;;
  two-names) scenario_two_names ;;
  read-only-file) scenario_read_only_file ;;
  full-disk) scenario_full_disk ;;
  foreign-lock) scenario_foreign_lock ;;
  archive-unusable) scenario_archive_unusable ;;
  *) echo "unknown scenario: $scenario"; exit 2 ;;
esac
echo "PASS ($scenario)"
