# Installs the build into a fresh prefix, then configures, builds and runs
# the outside project against it. Run with -DBUILD=<build dir>
# -DSOURCE=<outside project> -DWORK=<scratch dir> -DCOURSE=<a verified course>.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}/build
                  -DCMAKE_PREFIX_PATH=${WORK}/prefix -DCMAKE_BUILD_TYPE=Release
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/build
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${WORK}/build/outside_host
                OUTPUT_VARIABLE messages COMMAND_ERROR_IS_FATAL ANY)
if(NOT messages STREQUAL "{\"type\":\"ready\"}\n")
  message(FATAL_ERROR "the outside host received: ${messages}")
endif()
message(STATUS "the outside host received {\"type\":\"ready\"}")

# A run played through the whole interface: touches, keys, the surface, the
# picture and the sound.
execute_process(COMMAND ${WORK}/build/outside_player ${COURSE}
                OUTPUT_VARIABLE checks RESULT_VARIABLE failed)
message(STATUS "the outside player:\n${checks}")
if(NOT failed EQUAL 0)
  message(FATAL_ERROR "the outside player failed ${failed} checks")
endif()

# The tool a server runs the batch verifier with is installed too.
execute_process(COMMAND ${WORK}/prefix/bin/qor --version
                OUTPUT_VARIABLE version COMMAND_ERROR_IS_FATAL ANY)
if(NOT version MATCHES "^qor [0-9]")
  message(FATAL_ERROR "the installed qor says: ${version}")
endif()

# Its window commands are hosts of the installed library: `qor shot` finds
# libqor from the window program's place and draws through it.
execute_process(COMMAND ${WORK}/prefix/bin/qor shot --config "{\"seed\":7}" --at 1 --size 90x200
                  --out ${WORK}/shot.png
                OUTPUT_QUIET ERROR_VARIABLE shot RESULT_VARIABLE failed)
if(NOT failed EQUAL 0 OR NOT EXISTS ${WORK}/shot.png)
  message(FATAL_ERROR "the installed qor shot failed: ${shot}")
endif()
