# cmake -DPROGRAM=nencho -DDRIVE=DIR -P no_display.cmake
# Without an X or Wayland display the program ends at once with one line saying what it needs
# (Qt alone would abort); a platform chosen that needs no display still starts.
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})

foreach(platform "" xcb)
  set(ENV{QT_QPA_PLATFORM} "${platform}")
  execute_process(COMMAND ${PROGRAM} --drive c=${DRIVE}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc EQUAL 1)
    message(FATAL_ERROR "QT_QPA_PLATFORM '${platform}': exit ${rc}, not 1\n${err}")
  endif()
  if(NOT out STREQUAL "" OR NOT err MATCHES
     "^nencho: [^\n]*\\(X または Wayland\\)[^\n]*a desktop display \\(X or Wayland\\) is needed\n$")
    message(FATAL_ERROR "QT_QPA_PLATFORM '${platform}': not the one line\n${out}${err}")
  endif()
endforeach()

# The program waits for the clerk: still running after a few seconds is a start.
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND ${PROGRAM} --drive c=${DRIVE}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 3)
file(REMOVE_RECURSE ${DRIVE})
if(NOT rc MATCHES "timeout")
  message(FATAL_ERROR "QT_QPA_PLATFORM offscreen: ended with ${rc}\n${out}${err}")
endif()
