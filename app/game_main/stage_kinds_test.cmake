# The main job plays every stage kind: 60 customers with seed 3 over a fresh data folder must
# exit 0 and the summary must count each of the fifteen stage kinds at least once.
# Run by CTest: cmake -DGAME=<kitchen_chop> -DWORK_DIR=<folder> -P stage_kinds_test.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${GAME} --customers 60 --seed 3 --data-dir ${WORK_DIR}/data
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the run exited with ${code}:\n${out}\n${err}")
endif()
if(NOT out MATCHES "stages played: ([^\n]*)")
  message(FATAL_ERROR "no stage summary:\n${out}")
endif()
set(summary "${CMAKE_MATCH_1}")
foreach(kind DragObjects CutObjects CleanTable Grill PutOnPlate CuttingBoardStage FryingPanStage
             PlateStage BlenderStage Glass Bowl Fridge Dough Baker PiePlate)
  if(NOT summary MATCHES "(^|, )${kind} [1-9][0-9]*(,|$)")
    message(FATAL_ERROR "${kind} was never played: ${summary}")
  endif()
endforeach()
