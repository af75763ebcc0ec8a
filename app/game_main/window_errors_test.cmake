# The window path in a bad environment, in its own processes: without a display --window must
# fail with a clear message and a plain non-zero exit (never a crash); a video driver without
# OpenGL must be reported with SDL's own words.
# Run by CTest: cmake -DGAME=<kitchen_chop> -DWORK_DIR=<folder> -P window_errors_test.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(expect_failure name pattern)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code MATCHES "^[0-9]+$" OR code EQUAL 0)
    message(FATAL_ERROR "${name}: expected a plain non-zero exit, got '${code}':\n${out}\n${err}")
  endif()
  if(NOT err MATCHES "${pattern}")
    message(FATAL_ERROR "${name}: the error does not say '${pattern}':\n${err}")
  endif()
endfunction()

expect_failure("no display" "no display to open a window on"
  ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
  ${GAME} --window --data-dir ${WORK_DIR}/data)
expect_failure("no OpenGL in the video driver" "cannot open the window: .*OpenGL"
  ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy
  ${GAME} --screenshot ${WORK_DIR}/shot.png --frames 2 --data-dir ${WORK_DIR}/data)
