# Included by the main-job test scripts: play_customers(N out) runs ${GAME} for N customers with
# seed 3 over a fresh data folder in ${WORK_DIR}, fails the test unless it exits 0, and sets
# `out` to what it printed.
function(play_customers customers out_var)
  file(REMOVE_RECURSE ${WORK_DIR})
  file(MAKE_DIRECTORY ${WORK_DIR})
  execute_process(COMMAND ${GAME} --customers ${customers} --seed 3 --data-dir ${WORK_DIR}/data
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the run exited with ${code}:\n${out}\n${err}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()
