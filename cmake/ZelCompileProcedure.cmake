# One build step of zel_add_procedures: compiles SOURCE in a work folder of
# its own (the compiler reads RECDEF.qzr and keeps its workspace in the
# current folder, and writes the log and listing beside the source), then
# moves the compiled files, the log and the listing into OUTPUT_DIR and
# writes STAMP when the compilation succeeded.
#   cmake -DZEL=... -DSOURCE=... -DRECORD_DEFINITIONS=... [-DOPTIONS="-n@ ..."]
#         -DWORK_DIR=... -DOUTPUT_DIR=... -DSTAMP=... -P ZelCompileProcedure.cmake
cmake_minimum_required(VERSION 3.20)

file(REMOVE ${STAMP})
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR} ${OUTPUT_DIR})
get_filename_component(source_file ${SOURCE} NAME)
get_filename_component(name ${SOURCE} NAME_WE)
get_filename_component(definitions_file ${RECORD_DEFINITIONS} NAME)
file(COPY ${SOURCE} DESTINATION ${WORK_DIR})
file(COPY ${RECORD_DEFINITIONS} DESTINATION ${WORK_DIR})
if(NOT definitions_file STREQUAL "RECDEF.qzr")
  file(RENAME ${WORK_DIR}/${definitions_file} ${WORK_DIR}/RECDEF.qzr)
endif()

separate_arguments(options UNIX_COMMAND "${OPTIONS}")
execute_process(
  COMMAND ${ZEL} ${options} ${source_file}
  WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)

file(GLOB compiled_files ${WORK_DIR}/*.tbl)
foreach(file IN LISTS compiled_files ITEMS ${WORK_DIR}/${name}.log ${WORK_DIR}/${name}.lis)
  if(EXISTS ${file})
    get_filename_component(file_name ${file} NAME)
    file(RENAME ${file} ${OUTPUT_DIR}/${file_name})
  endif()
endforeach()

if(NOT result EQUAL 0)
  message(FATAL_ERROR "zel failed on ${SOURCE} (${result}); see ${OUTPUT_DIR}/${name}.lis\n${output}")
endif()
file(TOUCH ${STAMP})
