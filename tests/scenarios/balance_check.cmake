# The shipped race balance: runs `cadence balance` at a few rates on one track and checks the thresholds the
# content is tuned to (README.md shows the full table).  -DCADENCE=path
execute_process(COMMAND ${CADENCE} balance --rates 0,4,5,9,10,15,16 --track GamePlay
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cadence balance failed (${status}):\n${err}")
endif()
if(out MATCHES "\n[^\n|]+ +0  won")
  message(FATAL_ERROR "a race is won without pedalling:\n${out}")
endif()
foreach(row
    "quick race, 1 lap | 5 |" "quick race, 2 laps | 5 |" "round 1 | 5 |" "round 2 | 10 |"
    "quarter final | 16 |" "semi final | 16 |" "final | 16 |" "quick race, 2 laps, level 6 | 16 |")
  string(FIND "${out}" "| GamePlay | ${row}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected the summary row \"${row}\" (race, first winning rate):\n${out}")
  endif()
endforeach()
