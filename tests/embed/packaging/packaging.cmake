# The installed package as a packager and a host's build see it: the SONAME
# and the version check keep the ABI promise (before 1.0 a minor release is
# another ABI), pkg-config finds the library from the install prefix alone,
# and the unversioned naming of the phone build gives only lib*.so files.
# Run with -DBUILD=<build dir> -DROOT=<the game's source> -DSOURCE=<this
# folder> -DWORK=<scratch dir> -DVERSION=<the project's version> -DLIBDIR=<the
# install's library folder, relative>.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
find_program(CC NAMES cc gcc clang REQUIRED)
set(prefix ${WORK}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "^([0-9]+)\\.([0-9]+)" abi "${VERSION}")
set(major ${CMAKE_MATCH_1})
set(minor ${CMAKE_MATCH_2})

function(dynamic_entry file kind out)
  execute_process(COMMAND readelf -d ${file} OUTPUT_VARIABLE dynamic COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "\\(${kind}\\)[^\n]*\\[([^]]*)\\]" entries "${dynamic}")
  set(names "")
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE ".*\\[([^]]*)\\]" "\\1" name "${entry}")
    list(APPEND names ${name})
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

function(expect what got expected)
  if(NOT "${got}" STREQUAL "${expected}")
    message(FATAL_ERROR "${what}: got \"${got}\", expected \"${expected}\"")
  endif()
  message(STATUS "ok: ${what}: ${got}")
endfunction()

# --- The SONAME names the ABI ------------------------------------------------
if(major EQUAL 0)
  set(soname libqor.so.${major}.${minor})
else()
  set(soname libqor.so.${major})
endif()
dynamic_entry(${prefix}/${LIBDIR}/libqor.so SONAME got)
expect("the installed libqor's SONAME" "${got}" ${soname})
if(EXISTS ${prefix}/${LIBDIR}/libqor_jni.so)
  dynamic_entry(${prefix}/${LIBDIR}/libqor_jni.so NEEDED needed)
  list(FILTER needed INCLUDE REGEX "^libqor")
  expect("libqor_jni needs" "${needed}" ${soname})
endif()

# --- find_package's version check --------------------------------------------
math(EXPR nextMinor "${minor} + 1")
math(EXPR nextMajor "${major} + 1")
set(accepted ${major}.${minor} ${VERSION})
set(refused ${major}.${nextMinor} ${nextMajor}.0)
if(minor GREATER 0)
  math(EXPR previousMinor "${minor} - 1")
  list(APPEND refused ${major}.${previousMinor})
endif()
foreach(want IN LISTS accepted refused)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE}/version_probe -B ${WORK}/probe-${want}
                    -DWANT=${want} -DCMAKE_PREFIX_PATH=${prefix}
                  OUTPUT_VARIABLE said COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCH "found=[^\n]*" found "${said}")
  if(want IN_LIST accepted)
    expect("find_package(qor ${want}) of ${VERSION}" "${found}" "found=1")
  else()
    expect("find_package(qor ${want}) of ${VERSION}" "${found}" "found=0")
  endif()
endforeach()

# --- pkg-config from the install prefix alone --------------------------------
set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
set(ENV{PKG_CONFIG_LIBDIR} ${prefix}/${LIBDIR}/pkgconfig)
execute_process(COMMAND pkg-config --modversion qor OUTPUT_VARIABLE modversion
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
expect("pkg-config's version of qor" "${modversion}" "${VERSION}")
execute_process(COMMAND pkg-config --cflags --libs qor OUTPUT_VARIABLE flags
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
separate_arguments(flags UNIX_COMMAND "${flags}")
execute_process(COMMAND ${CC} ${SOURCE}/../outside/outside_host.c ${flags}
                  -Wl,-rpath,${prefix}/${LIBDIR} -o ${WORK}/pkg_config_host
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${WORK}/pkg_config_host OUTPUT_VARIABLE messages COMMAND_ERROR_IS_FATAL ANY)
expect("a host built with pkg-config's flags receives" "${messages}" "{\"type\":\"ready\"}\n")

# --- Naming, versioned and unversioned ---------------------------------------
# version, QOR_UNVERSIONED_LIBRARIES, the SONAME, the files the build makes
set(namings
  "0.3.1|OFF|libcore.so.0.3|libcore.so,libcore.so.0.3,libcore.so.0.3.1"
  "1.2.0|OFF|libcore.so.1|libcore.so,libcore.so.1,libcore.so.1.2.0"
  "0.3.1|ON|libcore.so|libcore.so")
foreach(naming IN LISTS namings)
  string(REPLACE "|" ";" fields "${naming}")
  list(GET fields 0 version)
  list(GET fields 1 unversioned)
  list(GET fields 2 expectedSoname)
  list(GET fields 3 expectedFiles)
  string(REPLACE "," ";" expectedFiles "${expectedFiles}")
  set(dir ${WORK}/naming-${version}-${unversioned})
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE}/naming -B ${dir} -DVERSION=${version}
                    -DQOR_SOURCE=${ROOT} -DQOR_UNVERSIONED_LIBRARIES=${unversioned}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${dir} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB files RELATIVE ${dir}/lib ${dir}/lib/libcore.so*)
  list(SORT files)
  expect("${version}, unversioned ${unversioned}: the files" "${files}" "${expectedFiles}")
  dynamic_entry(${dir}/lib/libcore.so SONAME got)
  expect("${version}, unversioned ${unversioned}: the SONAME" "${got}" ${expectedSoname})
  dynamic_entry(${dir}/lib/libglue.so NEEDED needed)
  list(FILTER needed INCLUDE REGEX "^libcore")
  expect("${version}, unversioned ${unversioned}: what links it needs" "${needed}" ${expectedSoname})
endforeach()
