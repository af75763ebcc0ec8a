# The main job plays every stage kind: 60 customers with seed 3 over a fresh data folder must
# exit 0 and the summary must count each of the fifteen stage kinds at least once.
# Run by CTest: cmake -DGAME=<kitchen_chop> -DWORK_DIR=<folder> -P stage_kinds_test.cmake
include(${CMAKE_CURRENT_LIST_DIR}/play_customers.cmake)
play_customers(60 out)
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
