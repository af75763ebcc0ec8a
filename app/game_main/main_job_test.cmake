# The main job end to end: 12 customers with a fixed seed over a fresh data folder must exit 0,
# cross a day boundary, buy a knife in the shop, and leave in the stored settings exactly the
# coins and level number it printed; a second run must go on from there with the bought knife.
# Bad options and an unusable data folder must fail.
# Run by CTest: cmake -DGAME=<kitchen_chop> -DWORK_DIR=<folder> -P main_job_test.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(DATA ${WORK_DIR}/data)

function(run_game out_var)
  execute_process(COMMAND ${GAME} ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  set(${out_var} "${out}" PARENT_SCOPE)
  set(${out_var}_CODE "${code}" PARENT_SCOPE)
  set(${out_var}_ERR "${err}" PARENT_SCOPE)
endfunction()

function(stored key out_var)
  file(READ ${DATA}/settings.json json)
  string(JSON value GET "${json}" ints ${key})
  set(${out_var} ${value} PARENT_SCOPE)
endfunction()

# First run.
run_game(first --customers 12 --seed 7 --data-dir ${DATA})
if(NOT first_CODE EQUAL 0)
  message(FATAL_ERROR "first run exited with ${first_CODE}:\n${first}\n${first_ERR}")
endif()
string(REGEX MATCHALL "\nlevel [0-9]+ " lines "\n${first}")
list(LENGTH lines served)
if(NOT served EQUAL 12)
  message(FATAL_ERROR "expected 12 customer lines, got ${served}:\n${first}")
endif()
if(NOT first MATCHES "\nlevel [0-9]+  day 2 " OR NOT first MATCHES "day result")
  message(FATAL_ERROR "the run did not cross a day boundary:\n${first}")
endif()
if(NOT first MATCHES "coins 0 -> ([0-9]+), stored level number ([0-9]+)")
  message(FATAL_ERROR "no summary line:\n${first}")
endif()
set(printed_coins ${CMAKE_MATCH_1})
set(printed_level ${CMAKE_MATCH_2})
if(NOT first MATCHES "\nshop bought knife \"[^\"]*\" \\(([0-9]+)\\) for [0-9]+ coins")
  message(FATAL_ERROR "the first run bought no knife in the shop:\n${first}")
endif()
set(bought_knife ${CMAKE_MATCH_1})
stored(coins_count stored_coins)
stored(current_level_number stored_level)
if(NOT printed_coins EQUAL stored_coins OR NOT printed_level EQUAL stored_level
   OR NOT stored_level EQUAL 12)
  message(FATAL_ERROR "printed coins ${printed_coins} / level ${printed_level}, stored "
                      "${stored_coins} / ${stored_level}:\n${first}")
endif()

# Second run: continues from the stored level number and coins.
run_game(second --customers 1 --seed 7 --data-dir ${DATA})
if(NOT second_CODE EQUAL 0)
  message(FATAL_ERROR "second run exited with ${second_CODE}:\n${second}\n${second_ERR}")
endif()
if(NOT second MATCHES "from level 13 with ${stored_coins} coins")
  message(FATAL_ERROR "the second run did not continue from level 13 with ${stored_coins}:\n"
                      "${second}")
endif()
if(NOT second MATCHES "\nknife \"[^\"]*\" \\(${bought_knife}\\) equipped")
  message(FATAL_ERROR "the second run did not start with knife ${bought_knife}:\n${second}")
endif()
if(NOT second MATCHES "\nlevel 13  ")
  message(FATAL_ERROR "the second run did not serve level 13:\n${second}")
endif()
stored(current_level_number stored_level)
if(NOT stored_level EQUAL 13)
  message(FATAL_ERROR "after the second run the stored level number is ${stored_level}")
endif()

# Failures: a clear message and a non-zero exit.
file(WRITE ${WORK_DIR}/not_a_folder "x")
foreach(case "--customers;0" "--customers;-3" "--seed;abc" "--bogus" "--data-dir"
             "--data-dir;${WORK_DIR}/not_a_folder/data;--customers;1")
  run_game(bad ${case})
  if(bad_CODE EQUAL 0 OR NOT bad_ERR MATCHES "kitchen_chop: ")
    message(FATAL_ERROR "'${case}' exited with ${bad_CODE}: ${bad_ERR}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
