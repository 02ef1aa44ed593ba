# Runs `cadence sim` once and checks its exit status and what it printed.
#   -DCADENCE=path -DSCRIPT=file -DSTATUS=n [-DARGS=a;b] [-DSTDIN=1] [-DOUT=regex] [-DNO_OUT=1] [-DERR=regex]
#   [-DASSETS=dir]
if(ASSETS)
  set(ENV{CADENCE_ASSETS} "${ASSETS}")
endif()
set(args sim ${ARGS})
if(STDIN)
  execute_process(COMMAND ${CADENCE} ${args} INPUT_FILE ${SCRIPT}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
elseif(SCRIPT)
  execute_process(COMMAND ${CADENCE} ${args} --script ${SCRIPT}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
else()
  execute_process(COMMAND ${CADENCE} ${args} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
endif()
set(report "status ${status}\n--- stdout\n${out}--- stderr\n${err}")
if(NOT status EQUAL STATUS)
  message(FATAL_ERROR "expected status ${STATUS}\n${report}")
endif()
if(DEFINED OUT AND NOT out MATCHES "${OUT}")
  message(FATAL_ERROR "standard output does not match \"${OUT}\"\n${report}")
endif()
if(NO_OUT AND NOT out STREQUAL "")
  message(FATAL_ERROR "expected nothing on standard output\n${report}")
endif()
if(DEFINED ERR AND NOT err MATCHES "${ERR}")
  message(FATAL_ERROR "standard error does not match \"${ERR}\"\n${report}")
endif()
