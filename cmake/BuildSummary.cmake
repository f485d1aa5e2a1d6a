# What this configuration builds, said once at the end of configuring, so
# that a packager sees which optional parts were left out and why.
set_property(GLOBAL PROPERTY ZEL_SUMMARY_LINES "")

# Records one part of the build and what became of it ("built", or
# "not built: REASON", or "skipped: REASON").
function(zel_summary_part part state)
  set_property(GLOBAL APPEND PROPERTY ZEL_SUMMARY_LINES "  ${part}: ${state}")
endfunction()

function(zel_print_summary)
  get_property(lines GLOBAL PROPERTY ZEL_SUMMARY_LINES)
  list(JOIN lines "\n" text)
  message(STATUS "ZEL ${PROJECT_VERSION}, ${CMAKE_BUILD_TYPE} build:\n${text}")
endfunction()
