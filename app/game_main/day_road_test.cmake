# The day's road in the main job: 40 customers with seed 3 go through the day results, a
# delivery and the rate-us popup, print a line for each, and the customers' ratings spread over
# more than one reaction (the autoplay plays each customer's dish with its own seeded skill),
# some of it from the stars the boards' panels let a hasty cook miss.
# Run by CTest: cmake -DGAME=<kitchen_chop> -DWORK_DIR=<folder> -P day_road_test.cmake
include(${CMAKE_CURRENT_LIST_DIR}/play_customers.cmake)
play_customers(40 out)
foreach(line "\nday result: day [0-9]+, " "\ndelivery: [^\n]+ collected" "\nrate-us: [0-5] stars, ")
  if(NOT out MATCHES "${line}")
    message(FATAL_ERROR "no line matching '${line}':\n${out}")
  endif()
endforeach()
string(REGEX MATCHALL "\nlevel [0-9]+  [^\n]*" customers "\n${out}")
list(LENGTH customers served)
if(NOT served EQUAL 40)
  message(FATAL_ERROR "expected 40 customer lines, got ${served}:\n${out}")
endif()
set(reactions "")
foreach(line IN LISTS customers)
  if(NOT line MATCHES "  stages [A-Za-z]+(>[A-Za-z]+)*  ")
    message(FATAL_ERROR "a customer line does not name its stages: ${line}")
  endif()
  if(line MATCHES "  (very happy|happy|sad|very sad)  ")
    list(APPEND reactions "${CMAKE_MATCH_1}")
  endif()
endforeach()
# Only the board panel's own button ends the cut with the star penalty (the cooking screen's next
# button skips it), so a board penalty shows the autoplay played the board through its panel.
if(NOT out MATCHES "\n[^\n]*stages CuttingBoardStage[^\n]*  penalties 0\\.[1-9]")
  message(FATAL_ERROR "no cutting board cost a star penalty:\n${out}")
endif()
list(REMOVE_DUPLICATES reactions)
list(LENGTH reactions kinds)
if(kinds LESS 2)
  message(FATAL_ERROR "every customer had the same reaction (${reactions}):\n${out}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
