# `qor` loads the window module for play and shot only: a shot is drawn
# through it, its words and streams crossing, the other commands load none
# of the window's libraries, and a `qor` without its module says so for a
# shot and still verifies.
# Called with -DQOR=<the executable> -DWORK=<a scratch folder>.

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/alone")

execute_process(
  COMMAND "${QOR}" shot --config "{\"seed\":7}" --at 0.5 --size 36x80 --out "${WORK}/shot.png"
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE said)
if(NOT status EQUAL 0 OR NOT EXISTS "${WORK}/shot.png")
  message(FATAL_ERROR "qor shot through the module failed (${status}): ${said}")
endif()

# The module's commands write through qor's own streams: what they say,
# their status, and a stream that fails under them all come back.
execute_process(
  COMMAND "${QOR}" shot --config "{\"seed\":7}" --at 0.5 --size 36x80 --frames
  RESULT_VARIABLE status OUTPUT_VARIABLE told ERROR_VARIABLE said)
string(FIND "${said}" "qor shot: unknown argument \"--frames\"\nusage: qor shot " at)
if(NOT status EQUAL 64 OR NOT at EQUAL 0 OR NOT told STREQUAL "")
  message(FATAL_ERROR "a refused shot through the module answered ${status}: ${said}")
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
foreach(library libSDL2 libEGL libGLESv2 libqor_window)
  string(FIND "${loaded}" "${library}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "qor run loaded ${library}")
  endif()
endforeach()

file(COPY "${QOR}" DESTINATION "${WORK}/alone")
get_filename_component(name "${QOR}" NAME)
execute_process(
  COMMAND "${WORK}/alone/${name}" shot --config "{\"seed\":7}" --at 0.5 --out "${WORK}/none.png"
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE said)
string(FIND "${said}" "cannot load the window module libqor_window.so" at)
if(NOT status EQUAL 69 OR at EQUAL -1 OR EXISTS "${WORK}/none.png")
  message(FATAL_ERROR "a qor without its module answered ${status}: ${said}")
endif()
execute_process(
  COMMAND "${WORK}/alone/${name}" plan --seed 7
  RESULT_VARIABLE status OUTPUT_VARIABLE planned ERROR_QUIET)
if(NOT status EQUAL 0 OR planned STREQUAL "")
  message(FATAL_ERROR "a qor without its module did not plan (${status})")
endif()
