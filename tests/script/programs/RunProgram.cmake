# Runs PROGRAM through RUNNER, from the program's folder and by its file name, and fails unless
# its exit status is EXPECTED_STATUS and its standard output and standard error equal the
# expected files beside it byte for byte. With GENERATOR, a script that writes the program to
# PROGRAM_FILE, the program is made at run time in an empty folder of this process's own, run
# from there and removed with the folder.
get_filename_component(folder ${PROGRAM} DIRECTORY)
get_filename_component(name ${PROGRAM} NAME_WE)
set(run_folder ${folder})
if(GENERATOR)
  execute_process(COMMAND mktemp -d -t quorrin-program-XXXXXX
    OUTPUT_VARIABLE run_folder OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(PROGRAM_FILE ${run_folder}/${name}.mv)
  include(${GENERATOR})
endif()
execute_process(COMMAND ${RUNNER} ${name}.mv WORKING_DIRECTORY ${run_folder}
  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
if(GENERATOR)
  file(REMOVE_RECURSE ${run_folder})
endif()

set(expected_output "")
set(expected_errors "")
if(EXISTS ${folder}/${name}.out)
  file(READ ${folder}/${name}.out expected_output)
endif()
if(EXISTS ${folder}/${name}.err)
  file(READ ${folder}/${name}.err expected_errors)
endif()

set(failures "")
if(NOT status STREQUAL EXPECTED_STATUS)
  string(APPEND failures "exit status ${status}, expected ${EXPECTED_STATUS}\n")
endif()
if(NOT output STREQUAL expected_output)
  string(APPEND failures "standard output:\n${output}\nexpected:\n${expected_output}\n")
endif()
if(NOT errors STREQUAL expected_errors)
  string(APPEND failures "standard error:\n${errors}\nexpected:\n${expected_errors}\n")
endif()
if(failures)
  message(FATAL_ERROR "${name}.mv: ${failures}")
endif()
