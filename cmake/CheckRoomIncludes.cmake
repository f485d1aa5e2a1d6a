# Compares the include edges between the compiler's rooms, and from the
# tools into them, with the allowed list of src/rooms.txt. Fails on an edge
# the list does not allow, on an allowed edge that nothing uses, on a room
# that names a room not below it, on a folder of src/ that is no room, and
# on a reach into the data-manager stand-in's private folder from outside it.
#
#   cmake -DSOURCE_DIR=<repository> -P cmake/CheckRoomIncludes.cmake
cmake_minimum_required(VERSION 3.20)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckRoomIncludes: give -DSOURCE_DIR=<repository>")
endif()

file(STRINGS ${SOURCE_DIR}/src/rooms.txt lines REGEX "^[a-z/_-]+:")
set(rooms)      # the rooms of src/, bottom up
set(places)     # the rooms and the tools, in the list's order
set(problems)
foreach(line IN LISTS lines)
  string(REGEX MATCH "^([a-z/_-]+):(.*)$" matched "${line}")
  set(place ${CMAKE_MATCH_1})
  separate_arguments(allowed UNIX_COMMAND "${CMAKE_MATCH_2}")
  foreach(below IN LISTS allowed)
    if(NOT below IN_LIST rooms)
      list(APPEND problems "${place} names ${below}, which is not a room below it")
    endif()
  endforeach()
  string(REPLACE "/" "_" key "${place}")
  set(allowed_${key} ${allowed})
  list(APPEND places ${place})
  if(NOT place MATCHES "/")
    list(APPEND rooms ${place})
  endif()
endforeach()

file(GLOB folders LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/*)
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY ${SOURCE_DIR}/src/${folder} AND NOT folder IN_LIST rooms)
    list(APPEND problems "src/${folder} is not in src/rooms.txt")
  endif()
endforeach()

set(edge_count 0)
foreach(place IN LISTS places)
  if(place MATCHES "/")
    set(folder ${SOURCE_DIR}/${place})
  else()
    set(folder ${SOURCE_DIR}/src/${place})
  endif()
  string(REPLACE "/" "_" key "${place}")
  file(GLOB_RECURSE files ${folder}/*.h ${folder}/*.cpp ${folder}/*.y ${folder}/*.l)
  set(used)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_-]+/")
    foreach(include IN LISTS includes)
      string(REGEX MATCH "\"([a-z_-]+)/" matched "${include}")
      set(target ${CMAKE_MATCH_1})
      if(NOT target IN_LIST rooms OR target STREQUAL place)
        continue()
      endif()
      math(EXPR edge_count "${edge_count} + 1")
      list(APPEND used ${target})
      if(NOT target IN_LIST allowed_${key})
        file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
        string(STRIP "${include}" include)
        list(APPEND problems "${shown}: ${include}: ${place} may not include from ${target}")
      endif()
    endforeach()
  endforeach()
  foreach(allowed IN LISTS allowed_${key})
    if(NOT allowed IN_LIST used)
      list(APPEND problems "${place} may include from ${allowed}, but nothing does: take it off the list")
    endif()
  endforeach()
endforeach()

# The data-manager stand-in's private folder is its own: nothing outside
# trx/ includes from it or names it as an include path.
foreach(area src tools tests fuzz)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${area}/*.h ${SOURCE_DIR}/${area}/*.cpp
                          ${SOURCE_DIR}/${area}/CMakeLists.txt)
  foreach(file IN LISTS files)
    file(STRINGS ${file} mentions REGEX "trx/src")
    if(mentions)
      file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
      list(APPEND problems "${shown} reaches into trx/src, which is private to the stand-in")
    endif()
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " shown)
  message(FATAL_ERROR "The rooms' include edges disagree with src/rooms.txt:\n  ${shown}")
endif()
message(STATUS "${edge_count} include edges between rooms, all allowed by src/rooms.txt")
