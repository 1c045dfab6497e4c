# cmake -DPROGRAM=nencho -DDRIVE=DIR -P no_display.cmake
# Without a display it can reach the program ends at once with one line saying what it needs
# (Qt alone would abort): none named, an X display with nothing there, a Wayland display with
# no compositor or no plugin of Qt's for it. A platform chosen that needs no display still
# starts. A drive that is not a folder stops the start-up with one line naming it. The command
# line is answered before the display (help needs none), and a start that cannot run makes no
# folder.
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
unset(ENV{XDG_SESSION_TYPE})

# An X display number with no server's socket.
set(nothing 77)
while(EXISTS /tmp/.X11-unix/X${nothing})
  math(EXPR nothing "${nothing} + 1")
endwhile()

set(one_line "^nencho: [^\n]*\\(X または Wayland\\)[^\n]*a desktop display \\(X or Wayland\\) is needed\n$")
# NAME:VARIABLE=VALUE,...: each case runs with only those of DISPLAY, WAYLAND_DISPLAY and
# QT_QPA_PLATFORM set.
set(cases
  "none:"
  "xcb named, no X:QT_QPA_PLATFORM=xcb"
  "X with nothing there:DISPLAY=:${nothing}"
  "xcb named, X with nothing there:QT_QPA_PLATFORM=xcb,DISPLAY=:${nothing}"
  "Wayland only:WAYLAND_DISPLAY=nencho-none-${nothing}"
  "wayland named, no compositor or no plugin:QT_QPA_PLATFORM=wayland,WAYLAND_DISPLAY=nencho-none-${nothing}")
foreach(case IN LISTS cases)
  string(FIND "${case}" ":" colon)
  string(SUBSTRING "${case}" 0 ${colon} name)
  math(EXPR colon "${colon} + 1")
  string(SUBSTRING "${case}" ${colon} -1 settings)
  string(REPLACE "," ";" settings "${settings}")
  unset(ENV{DISPLAY})
  unset(ENV{WAYLAND_DISPLAY})
  unset(ENV{QT_QPA_PLATFORM})
  foreach(setting IN LISTS settings)
    string(REGEX MATCH "^([A-Z_]+)=(.*)$" _ "${setting}")
    set(ENV{${CMAKE_MATCH_1}} "${CMAKE_MATCH_2}")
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

# Without a display the command line is still answered: help, and a wrong option, each
# without a word about the display and without making anything.
execute_process(COMMAND ${PROGRAM} --help --drive c=${DRIVE}/c
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
if(NOT rc EQUAL 0 OR NOT out MATCHES "--drive <X=DIR>" OR NOT err STREQUAL "" OR EXISTS ${DRIVE})
  message(FATAL_ERROR "--help without a display: exit ${rc}\n${out}${err}")
endif()
execute_process(COMMAND ${PROGRAM} --no-such-option --drive c=${DRIVE}/c
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
if(NOT rc EQUAL 1 OR NOT err MATCHES "^nencho: Unknown option 'no-such-option'.\n$"
   OR EXISTS ${DRIVE})
  message(FATAL_ERROR "a wrong option without a display: exit ${rc}\n${out}${err}")
endif()

# The program waits for the clerk: still running after a few seconds is a start.
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND ${PROGRAM} --drive c=${DRIVE}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 3)
if(NOT rc MATCHES "timeout")
  file(REMOVE_RECURSE ${DRIVE})
  message(FATAL_ERROR "QT_QPA_PLATFORM offscreen: ended with ${rc}\n${out}${err}")
endif()

# A drive that is not a folder: one line naming it, and the start-up ends before any window;
# a missing one is called missing, and a drive c: that cannot be made is named as such.
file(WRITE ${DRIVE}/a-file.txt "not a folder")
foreach(case "c=/proc/nope:cannot be made" "c=${DRIVE}/a-file.txt:is not a folder"
             "d=${DRIVE}/no-such-medium:is missing")
  string(REGEX MATCH "^(.=([^:]*)):(.*)$" _ "${case}")
  set(mapping "${CMAKE_MATCH_1}")
  set(path "${CMAKE_MATCH_2}")
  set(said "${CMAKE_MATCH_3}")
  string(SUBSTRING "${mapping}" 0 1 letter)
  execute_process(COMMAND ${PROGRAM} --drive c=${DRIVE} --drive ${mapping}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
  if(rc EQUAL 0 OR NOT rc MATCHES "^[0-9]+$")
    file(REMOVE_RECURSE ${DRIVE})
    message(FATAL_ERROR "--drive ${mapping}: ended with ${rc}, not a failure\n${out}${err}")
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

# Without a display a drive that is not there is still named: the command line is answered
# before the display is asked.
unset(ENV{QT_QPA_PLATFORM})
execute_process(COMMAND ${PROGRAM} --drive d=${DRIVE}/no-such-medium
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
if(NOT rc EQUAL 2 OR NOT err MATCHES "is missing\n$")
  message(FATAL_ERROR "a missing drive without a display: exit ${rc}\n${out}${err}")
endif()
