# `qor` becomes the window program for play and shot only: a shot is drawn
# by it, with qor's words, streams and status, the other commands load none
# of the window's libraries, and a `qor` without the program beside it says
# so for a shot and still answers everything else.
# Called with -DQOR=<the executable> -DWORK=<a scratch folder> and -DSTATIC=ON
# when qor is linked statically.

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/alone")

execute_process(
  COMMAND "${QOR}" shot --config "{\"seed\":7}" --at 0.5 --size 36x80 --out "${WORK}/shot.png"
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE said)
if(NOT status EQUAL 0 OR NOT EXISTS "${WORK}/shot.png")
  message(FATAL_ERROR "qor shot through the window program failed (${status}): ${said}")
endif()

# The window program writes to qor's own streams: what it says, its
# status, and a stream that fails under it all come back.
execute_process(
  COMMAND "${QOR}" shot --config "{\"seed\":7}" --at 0.5 --size 36x80 --frames
  RESULT_VARIABLE status OUTPUT_VARIABLE told ERROR_VARIABLE said)
string(FIND "${said}" "qor shot: unknown argument \"--frames\"\nusage: qor shot " at)
if(NOT status EQUAL 64 OR NOT at EQUAL 0 OR NOT told STREQUAL "")
  message(FATAL_ERROR "a refused shot through the window program answered ${status}: ${said}")
endif()
execute_process(
  COMMAND "${QOR}" shot --config "{\"seed\":7}" --at 0.5 --size 36x80 --out "${WORK}/full.png"
  RESULT_VARIABLE status OUTPUT_FILE /dev/full ERROR_VARIABLE said)
string(FIND "${said}" "qor: cannot write the output" at)
if(NOT status EQUAL 74 OR at EQUAL -1)
  message(FATAL_ERROR "a shot whose output is lost answered ${status}: ${said}")
endif()

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=files "${QOR}" run --frames 1 --config "{\"seed\":7}"
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE loaded)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "qor run failed (${status})")
endif()
foreach(library libSDL2 libEGL libGLESv2 qor-window)
  string(FIND "${loaded}" "${library}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "qor run loaded ${library}")
  endif()
endforeach()
# A static qor loads no library at all: no dynamic loader names a file.
string(FIND "${loaded}" "file=" at)
if(STATIC AND NOT at EQUAL -1)
  message(FATAL_ERROR "the static qor loaded libraries: ${loaded}")
endif()

file(COPY "${QOR}" DESTINATION "${WORK}/alone")
get_filename_component(name "${QOR}" NAME)
execute_process(
  COMMAND "${WORK}/alone/${name}" shot --config "{\"seed\":7}" --at 0.5 --out "${WORK}/none.png"
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE said)
string(FIND "${said}" "qor shot: cannot start qor-window, which belongs beside qor;" at)
if(NOT status EQUAL 69 OR at EQUAL -1 OR EXISTS "${WORK}/none.png")
  message(FATAL_ERROR "a qor without its window program answered ${status}: ${said}")
endif()
execute_process(
  COMMAND "${WORK}/alone/${name}" play --help
  RESULT_VARIABLE status OUTPUT_VARIABLE told ERROR_QUIET)
string(FIND "${told}" "usage: qor play" at)
if(NOT status EQUAL 0 OR NOT at EQUAL 0)
  message(FATAL_ERROR "a qor without its window program told no usage of play (${status})")
endif()
execute_process(
  COMMAND "${WORK}/alone/${name}" plan --seed 7
  RESULT_VARIABLE status OUTPUT_VARIABLE planned ERROR_QUIET)
if(NOT status EQUAL 0 OR planned STREQUAL "")
  message(FATAL_ERROR "a qor without its window program did not plan (${status})")
endif()
