# zel_add_procedures: a build rule for a project of ZEL procedures.
#
#   zel_add_procedures(TARGET name
#                      RECORD_DEFINITIONS RECDEF.qzr
#                      SOURCES a.zel b.zel ...
#                      [OUTPUT_DIRECTORY dir]   # default: <binary dir>/<name>
#                      [OPTIONS -n@ ...]        # zel's options, for every source
#                      [ZEL program-or-target]) # default: zelcomp::zel
#
# Each source is compiled by a build step of its own, in the build tree,
# whenever the source, the record definitions or the compiler change, so
# that the build tool runs as many compilations at once as it is allowed.
# The compiled files (.tbl) of every source are collected in the output
# folder, with each source's log and listing beside them. A source with an
# Error fails its step (and the build); its log and listing show why, and
# the step runs again on the next build. The target `name` builds them all.
include_guard(GLOBAL)

set(_ZEL_COMPILE_PROCEDURE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/ZelCompileProcedure.cmake)

function(zel_add_procedures)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "TARGET;RECORD_DEFINITIONS;OUTPUT_DIRECTORY;ZEL"
                        "SOURCES;OPTIONS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "zel_add_procedures: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  foreach(required TARGET RECORD_DEFINITIONS SOURCES)
    if(NOT arg_${required})
      message(FATAL_ERROR "zel_add_procedures: ${required} is required")
    endif()
  endforeach()
  if(NOT arg_OUTPUT_DIRECTORY)
    set(arg_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${arg_TARGET})
  endif()
  if(NOT arg_ZEL)
    set(arg_ZEL zelcomp::zel)
  endif()
  if(TARGET ${arg_ZEL})
    set(zel $<TARGET_FILE:${arg_ZEL}>)
  else()
    set(zel ${arg_ZEL})
  endif()
  get_filename_component(record_definitions ${arg_RECORD_DEFINITIONS} ABSOLUTE)
  get_filename_component(output_dir ${arg_OUTPUT_DIRECTORY} ABSOLUTE
                         BASE_DIR ${CMAKE_CURRENT_BINARY_DIR})
  set(steps_dir ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${arg_TARGET}.zel)
  file(MAKE_DIRECTORY ${output_dir})

  # zel's options reach the step as one word; they hold no spaces.
  list(JOIN arg_OPTIONS " " options)
  set(stamps "")
  set(names "")
  foreach(source IN LISTS arg_SOURCES)
    get_filename_component(source_path ${source} ABSOLUTE)
    # The log and listing are named after the source up to the first dot.
    get_filename_component(name ${source_path} NAME_WE)
    get_filename_component(source_file ${source_path} NAME)
    if(name IN_LIST names)
      message(FATAL_ERROR
        "zel_add_procedures: two sources of ${arg_TARGET} would write ${name}.log; rename one")
    endif()
    list(APPEND names ${name})
    set(stamp ${steps_dir}/${name}.done)
    add_custom_command(
      OUTPUT ${stamp}
      BYPRODUCTS ${output_dir}/${name}.log ${output_dir}/${name}.lis
      COMMAND ${CMAKE_COMMAND}
        -DZEL=${zel}
        -DSOURCE=${source_path}
        -DRECORD_DEFINITIONS=${record_definitions}
        "-DOPTIONS=${options}"
        -DWORK_DIR=${steps_dir}/${name}
        -DOUTPUT_DIR=${output_dir}
        -DSTAMP=${stamp}
        -P ${_ZEL_COMPILE_PROCEDURE_SCRIPT}
      DEPENDS ${source_path} ${record_definitions} ${_ZEL_COMPILE_PROCEDURE_SCRIPT} ${zel}
      COMMENT "Compiling the ZEL procedures of ${source_file}"
      VERBATIM)
    list(APPEND stamps ${stamp})
  endforeach()
  add_custom_target(${arg_TARGET} ALL DEPENDS ${stamps})
  set_target_properties(${arg_TARGET} PROPERTIES ZEL_OUTPUT_DIRECTORY ${output_dir})
endfunction()
