# cmake -DPROGRAM=nencho -DDRIVE=DIR -P no_display.cmake
# Without a display it can reach the program ends at once with one line saying what it needs
# (Qt alone would abort), and exit status 1: none named, an X display with nothing there, a
# Wayland display with no compositor (where only Wayland is chosen, the line names it), a
# platform Qt cannot start (one that does not exist). A platform chosen that needs no display
# still starts. A mistake on the command line (an unknown option, a stray argument, a drive
# that is not a folder) stops the start-up with one line naming it and exit status 2; a drive
# c: that cannot be made is no mistake of the command line, and ends with exit status 1. The
# command line is answered before the display (help needs none), and a start that cannot run
# makes no folder.
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
unset(ENV{XDG_SESSION_TYPE})

# An X display number with no server's socket.
set(nothing 77)
while(EXISTS /tmp/.X11-unix/X${nothing})
  math(EXPR nothing "${nothing} + 1")
endwhile()

set(no_display "^nencho: [^\n]*\\(X または Wayland\\)[^\n]*a desktop display \\(X or Wayland\\) is needed\n$")
# Only Wayland chosen: the line names the platform, WAYLAND_DISPLAY and the socket looked for.
set(no_wayland "^nencho: 画面の種類 'wayland' に要る Wayland の画面 \\(WAYLAND_DISPLAY\\) がないため起動できません / the platform 'wayland' needs a Wayland compositor \\(WAYLAND_DISPLAY\\), and none is there\n$")
set(no_wayland_at "^nencho: 画面の種類 '(wayland|wayland-egl)' に要る Wayland の画面 'nencho-none-${nothing}' \\(WAYLAND_DISPLAY\\) がないため起動できません / the platform '(wayland|wayland-egl)' needs a Wayland compositor at 'nencho-none-${nothing}' \\(WAYLAND_DISPLAY\\), and none is there\n$")
# NAME:LINE:VARIABLE=VALUE,...: each case runs with only those of DISPLAY, WAYLAND_DISPLAY and
# QT_QPA_PLATFORM set ("+" stands for the ";" between platforms), and must say the line LINE
# (the variable that holds it).
set(cases
  "none:no_display:"
  "xcb named, no X:no_display:QT_QPA_PLATFORM=xcb"
  "X with nothing there:no_display:DISPLAY=:${nothing}"
  "xcb named, X with nothing there:no_display:QT_QPA_PLATFORM=xcb,DISPLAY=:${nothing}"
  "Wayland only:no_display:WAYLAND_DISPLAY=nencho-none-${nothing}"
  "wayland or xcb named, neither there:no_display:QT_QPA_PLATFORM=wayland+xcb,WAYLAND_DISPLAY=nencho-none-${nothing}"
  "wayland named, no WAYLAND_DISPLAY:no_wayland:QT_QPA_PLATFORM=wayland"
  "wayland named, only an X display:no_wayland:QT_QPA_PLATFORM=wayland,DISPLAY=:${nothing}"
  "wayland named, no compositor:no_wayland_at:QT_QPA_PLATFORM=wayland,WAYLAND_DISPLAY=nencho-none-${nothing}"
  "wayland-egl named, no compositor:no_wayland_at:QT_QPA_PLATFORM=wayland-egl,WAYLAND_DISPLAY=nencho-none-${nothing}")
foreach(case IN LISTS cases)
  string(REGEX MATCH "^([^:]*):([a-z_]*):(.*)$" _ "${case}")
  set(name "${CMAKE_MATCH_1}")
  set(one_line "${${CMAKE_MATCH_2}}")
  string(REPLACE "," ";" settings "${CMAKE_MATCH_3}")
  unset(ENV{DISPLAY})
  unset(ENV{WAYLAND_DISPLAY})
  unset(ENV{QT_QPA_PLATFORM})
  foreach(setting IN LISTS settings)
    string(REGEX MATCH "^([A-Z_]+)=(.*)$" _ "${setting}")
    string(REPLACE "+" ";" value "${CMAKE_MATCH_2}")
    set(ENV{${CMAKE_MATCH_1}} "${value}")
  endforeach()
  file(REMOVE_RECURSE ${DRIVE})
  execute_process(COMMAND ${PROGRAM} --drive c=${DRIVE}/c
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(EXISTS ${DRIVE})
    message(FATAL_ERROR "${name}: the start could not run, yet made the drive's folder")
  endif()
  if(NOT rc EQUAL 1)
    message(FATAL_ERROR "${name}: exit ${rc}, not 1\n${err}")
  endif()
  if(NOT out STREQUAL "" OR NOT err MATCHES "${one_line}")
    message(FATAL_ERROR "${name}: not the one line\n${out}${err}")
  endif()
endforeach()
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
unset(ENV{QT_QPA_PLATFORM})

# A platform Qt has not (named by the variable, by the argument, first in a list) or cannot
# start: Qt's abort and its lines become one line naming it, exit 1, and nothing made.
function(platform_fails variable argument named)
  if(variable STREQUAL "")
    unset(ENV{QT_QPA_PLATFORM})
  else()
    set(ENV{QT_QPA_PLATFORM} "${variable}")
  endif()
  set(arguments)
  if(NOT argument STREQUAL "")
    set(arguments -platform "${argument}")
  endif()
  file(REMOVE_RECURSE ${DRIVE})
  execute_process(COMMAND ${prefix} ${PROGRAM} ${arguments} --drive c=${DRIVE}/c
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  unset(ENV{QT_QPA_PLATFORM})
  set(line "nencho: Qt が画面の種類 '${named}' を開けないため起動できません / Qt cannot open the platform '${named}'\n")
  if(NOT rc EQUAL 1 OR NOT out STREQUAL "" OR NOT err STREQUAL "${line}")
    message(FATAL_ERROR "platform '${variable}' '${argument}': exit ${rc}, not the one line naming '${named}'\n${out}${err}")
  endif()
  if(EXISTS ${DRIVE})
    message(FATAL_ERROR "platform '${named}': the start could not run, yet made the drive's folder")
  endif()
endfunction()
platform_fails(nencho-none "" nencho-none)
platform_fails("" nencho-none nencho-none)
platform_fails(offscreen nencho-none nencho-none)
platform_fails("nencho-none:option\;xcb" "" "nencho-none:option\;xcb")

# Without a display the command line is still answered, without a word about the display and
# without making anything: help, naming the program and its options (not the folder it was
# built in), and each mistake in one line with exit status 2.
execute_process(COMMAND ${PROGRAM} --help --drive c=${DRIVE}/c
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
get_filename_component(built_in "${PROGRAM}" DIRECTORY)
string(FIND "${out}" "${built_in}" path_at)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "" OR EXISTS ${DRIVE}
   OR NOT out MATCHES "^Usage: nencho \\[options\\]\n"
   OR NOT out MATCHES "給与計算システム[^\n]*年末調整"
   OR NOT out MATCHES "\n  -h, --help +[^\n]+\n"
   OR NOT out MATCHES "\n  --drive <X=DIR> +Folder that stands for drive X"
   OR NOT out MATCHES "\nOne copy of the program runs on a drive c: at a time: a second start on the same folder\n"
   OR NOT out MATCHES "\nExit status: 0 [^\n]*, 1 when it cannot start \\(no display, Qt\ncannot start, drive c: cannot be made or HOME is not set, or another copy holds\ndrive c:\\), 2 for a mistake"
   OR NOT path_at EQUAL -1)
  message(FATAL_ERROR "--help without a display: exit ${rc}\n${out}${err}")
endif()
foreach(case "--no-such-option:nencho: Unknown option 'no-such-option'."
             "--drive:nencho: Missing value after '--drive'."
             "stray:nencho: 引数 'stray' は使えません / unexpected argument 'stray'"
             "--drive=cc:nencho: --drive wants X=DIR, not 'cc'"
             "--drive=d=${DRIVE}/no-such-medium:drive d: ${DRIVE}/no-such-medium is missing")
  string(FIND "${case}" ":nencho: " colon)
  if(colon EQUAL -1)
    string(FIND "${case}" ":drive " colon)
  endif()
  string(SUBSTRING "${case}" 0 ${colon} argument)
  math(EXPR colon "${colon} + 1")
  string(SUBSTRING "${case}" ${colon} -1 said)
  if(argument STREQUAL "--drive")
    set(arguments --drive c=${DRIVE}/c --drive)
  else()
    set(arguments --drive c=${DRIVE}/c ${argument})
  endif()
  execute_process(COMMAND ${PROGRAM} ${arguments}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
  string(FIND "${err}" "${said}\n" at)
  string(REGEX MATCHALL "\n" lines "${err}")
  list(LENGTH lines count)
  if(NOT rc EQUAL 2 OR NOT out STREQUAL "" OR at EQUAL -1 OR NOT count EQUAL 1 OR EXISTS ${DRIVE})
    message(FATAL_ERROR "${argument} without a display: exit ${rc}, not 2 with one line\n${out}${err}")
  endif()
endforeach()

# The program waits for the clerk: still running after a few seconds is a start. What Qt said
# while it started (here of a setting it does not know) is let out once it has.
set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{QT_SCALE_FACTOR_ROUNDING_POLICY} nencho-unknown)
execute_process(COMMAND ${PROGRAM} --drive c=${DRIVE}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 3)
unset(ENV{QT_SCALE_FACTOR_ROUNDING_POLICY})
if(NOT rc MATCHES "timeout")
  file(REMOVE_RECURSE ${DRIVE})
  message(FATAL_ERROR "QT_QPA_PLATFORM offscreen: ended with ${rc}\n${out}${err}")
endif()
if(NOT err MATCHES "nencho-unknown")
  file(REMOVE_RECURSE ${DRIVE})
  message(FATAL_ERROR "QT_QPA_PLATFORM offscreen: what Qt said as it started was not let out\n${out}${err}")
endif()

# A drive that is not a folder: one line naming it, and the start-up ends before any window,
# a mistake on the command line; a missing one is called missing; a drive c: that cannot be
# made is named as such, and ends the start as one that cannot run (exit status 1).
file(WRITE ${DRIVE}/a-file.txt "not a folder")
foreach(case "c=/proc/nope:cannot be made:1" "c=${DRIVE}/a-file.txt:is not a folder:2"
             "d=${DRIVE}/no-such-medium:is missing:2")
  string(REGEX MATCH "^(.=([^:]*)):(.*):([12])$" _ "${case}")
  set(mapping "${CMAKE_MATCH_1}")
  set(path "${CMAKE_MATCH_2}")
  set(said "${CMAKE_MATCH_3}")
  set(status "${CMAKE_MATCH_4}")
  string(SUBSTRING "${mapping}" 0 1 letter)
  execute_process(COMMAND ${PROGRAM} --drive c=${DRIVE} --drive ${mapping}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
  if(NOT rc EQUAL status)
    file(REMOVE_RECURSE ${DRIVE})
    message(FATAL_ERROR "--drive ${mapping}: ended with ${rc}, not ${status}\n${out}${err}")
  endif()
  string(FIND "${err}" "drive ${letter}: ${path} ${said}\n" at)
  string(REGEX MATCHALL "\n" lines "${err}")
  list(LENGTH lines count)
  if(NOT out STREQUAL "" OR at EQUAL -1 OR NOT count EQUAL 1)
    file(REMOVE_RECURSE ${DRIVE})
    message(FATAL_ERROR "--drive ${mapping}: not the one line naming it\n${out}${err}")
  endif()
endforeach()
file(REMOVE_RECURSE ${DRIVE})

# Drive c: where no record can be kept, whether it is the home folder or given: a HOME that is
# unset or empty (not the root folder), not there, a file, or where the data root cannot be made, and a drive c: given where
# it cannot be made, each end the start in one line naming it, exit status 1, before any
# window. The start used to go on and say only 「パスが見つかりません。」 at the first save.
set(ENV{QT_QPA_PLATFORM} offscreen)
file(MAKE_DIRECTORY ${DRIVE})
file(WRITE ${DRIVE}/a-file.txt "not a folder")
file(MAKE_DIRECTORY ${DRIVE}/root-is-a-file)
file(WRITE ${DRIVE}/root-is-a-file/年末調整 "not a folder")
foreach(case "HOME=:the home folder (HOME) is not set"
             "HOME-unset:the home folder (HOME) is not set"
             "HOME=${DRIVE}/none:${DRIVE}/none (HOME) is missing"
             "HOME=${DRIVE}/a-file.txt:${DRIVE}/a-file.txt (HOME) is not a folder"
             "HOME=/proc:/proc/年末調整 cannot be made"
             "HOME=${DRIVE}/root-is-a-file:${DRIVE}/root-is-a-file/年末調整 cannot be made"
             "--drive=c=/proc:/proc/年末調整 cannot be made")
  string(REGEX MATCH "^([^:]*):(.*)$" _ "${case}")
  set(given "${CMAKE_MATCH_1}")
  set(said "drive c: ${CMAKE_MATCH_2}\n")
  set(arguments)
  set(runner)
  if(given STREQUAL "HOME=")
    # CMake cannot set a variable to the empty text: env does.
    set(runner env HOME=)
  elseif(given MATCHES "^HOME=(.*)$")
    set(ENV{HOME} "${CMAKE_MATCH_1}")
  elseif(given STREQUAL "HOME-unset")
    unset(ENV{HOME})
  else()
    string(REPLACE "--drive=" "" mapping "${given}")
    set(arguments --drive ${mapping})
  endif()
  execute_process(COMMAND ${runner} ${PROGRAM} ${arguments}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
  string(REGEX MATCHALL "\n" lines "${err}")
  list(LENGTH lines count)
  string(FIND "${err}" "${said}" at)
  if(NOT rc EQUAL 1 OR NOT out STREQUAL "" OR at EQUAL -1 OR NOT count EQUAL 1)
    file(REMOVE_RECURSE ${DRIVE})
    message(FATAL_ERROR "${given}: ended with ${rc}, not 1 with the one line naming drive c:\n${out}${err}")
  endif()
endforeach()
if(EXISTS ${DRIVE}/none OR EXISTS ${DRIVE}/root-is-a-file/年末調整/)
  message(FATAL_ERROR "a drive c: where no record can be kept was made or changed")
endif()
file(REMOVE_RECURSE ${DRIVE})

