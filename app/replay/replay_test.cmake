# A run depends only on the seed, the content and the stored state: the main job run over two
# data folders with paths of different lengths, and once more with the heap perturbed (freed
# memory filled by MALLOC_PERTURB_, a pattern of blocks allocated before main by HEAP_SHIFT),
# must print the same output and store the same settings.
# Run by CTest: cmake -DGAME=<kitchen_chop> -DHEAP_SHIFT=<heap_shift.so> -DWORK_DIR=<folder>
#   -P replay_test.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

# Runs 12 customers over `data`; sets out_var to stdout and stderr with the folder replaced.
function(run_game out_var data)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${ARGN} ${GAME} --customers 12 --seed 1
                          --data-dir ${data}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the run over ${data} exited with ${code}:\n${out}\n${err}")
  endif()
  file(READ ${data}/settings.json stored)
  string(REPLACE "${data}" "<data>" text "${out}\n--- stderr\n${err}\n--- stored\n${stored}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

run_game(short ${WORK_DIR}/a)
run_game(long ${WORK_DIR}/a_much_longer_folder_name_that_moves_every_allocation/data)
# ASan wants its runtime first in the library list; the preloaded module comes before it.
run_game(perturbed ${WORK_DIR}/b MALLOC_PERTURB_=165 LD_PRELOAD=${HEAP_SHIFT}
         "ASAN_OPTIONS=$ENV{ASAN_OPTIONS}:verify_asan_link_order=0")

if(NOT short MATCHES "served 12 customers")
  message(FATAL_ERROR "no summary line:\n${short}")
endif()
foreach(other long perturbed)
  if(NOT short STREQUAL ${other})
    file(WRITE ${WORK_DIR}/short.txt "${short}")
    file(WRITE ${WORK_DIR}/${other}.txt "${${other}}")
    message(FATAL_ERROR "the ${other} run differs from the first one (outputs in ${WORK_DIR}):\n"
                        "--- first\n${short}\n--- ${other}\n${${other}}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
