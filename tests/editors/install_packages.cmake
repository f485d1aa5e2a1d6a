# Installs the editor tests' packages with `npm ci` into PACKAGES_DIR, unless
# an earlier install from the same lock file finished there. npm ci empties
# node_modules first, so the mark is written into it only once it succeeded.
# scripts/test.sh runs it after the build and before ctest, so that no test
# reaches the network.
#   cmake -DNPM=<npm> -DPACKAGES_DIR=<folder with package-lock.json> -P install_packages.cmake
set(lock ${PACKAGES_DIR}/package-lock.json)
set(installed_mark ${PACKAGES_DIR}/node_modules/.zel-installed)

if(EXISTS ${installed_mark} AND ${installed_mark} IS_NEWER_THAN ${lock})
  message(STATUS "The editor test packages are installed from the current lock file")
  return()
endif()

execute_process(
  COMMAND ${NPM} ci --no-audit --no-fund
  WORKING_DIRECTORY ${PACKAGES_DIR}
  RESULT_VARIABLE npm_result)
if(NOT npm_result EQUAL 0)
  message(FATAL_ERROR "npm ci in ${PACKAGES_DIR} failed (${npm_result})")
endif()
file(TOUCH ${installed_mark})
