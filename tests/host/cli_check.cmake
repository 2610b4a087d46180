# The program's command line: --help and --version print and end with status 0
# before any window (no display is given), other arguments end with status 2.
#   cmake -DAPP=<velmora-language> -P cli_check.cmake
function(run expected_rc)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY HOME=/nonexistent ${APP} ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
  if(NOT rc STREQUAL expected_rc)
    message(FATAL_ERROR "velmora-language ${ARGN}: status ${rc}, expected ${expected_rc}\n${out}${err}")
  endif()
  set(run_out "${out}" PARENT_SCOPE)
  set(run_err "${err}" PARENT_SCOPE)
endfunction()

run(0 --help)
foreach(part "Usage: velmora-language" "--version" "VELMORA_SITE_URL" "VELMORA_TTS_URL" "VELMORA_TRACE_BRIDGE"
             "VELMORA_PAGE_CONSOLE" "VL_SITE_URL" "built in: http")
  string(FIND "${run_out}" "${part}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "--help does not mention ${part}:\n${run_out}")
  endif()
endforeach()
if(NOT run_err STREQUAL "")
  message(FATAL_ERROR "--help wrote to standard error: ${run_err}")
endif()

run(0 --version)
if(NOT run_out MATCHES "^Velmora Language 1\\.6\n$")
  message(FATAL_ERROR "--version printed: ${run_out}")
endif()

foreach(args "--bogus" "-h" "file.txt" "--help;--version" "--version;extra")
  run(2 ${args})
  if(NOT run_err MATCHES "unknown argument '[^']+'.*--help")
    message(FATAL_ERROR "velmora-language ${args}: ${run_err}")
  endif()
  if(NOT run_out STREQUAL "")
    message(FATAL_ERROR "velmora-language ${args} printed: ${run_out}")
  endif()
endforeach()
