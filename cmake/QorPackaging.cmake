# How the game's shared libraries are named, and what the installed package
# promises about the versions it can stand in for.
#
# The ABI promise: before 1.0 each minor release may change the interface, so
# 0.1 and 0.2 are different libraries (SONAME libqor.so.0.1, libqor.so.0.2)
# and find_package(qor 0.1) takes 0.1.x only. From 1.0 on, the major version
# alone names the ABI (libqor.so.1) and any 1.x stands in for an older 1.x.
#
# A phone's packaging takes only files named lib*.so (Android installs
# jniLibs/<abi>/lib*.so and nothing else), so a library whose SONAME is
# libqor.so.0.1 would not be found by the glue that needs it. With
# QOR_UNVERSIONED_LIBRARIES the libraries carry no version: libqor.so, SONAME
# libqor.so, and everything linking it needs exactly that file. It is the
# default when building for Android.

if(CMAKE_SYSTEM_NAME STREQUAL "Android")
  set(qorUnversionedDefault ON)
else()
  set(qorUnversionedDefault OFF)
endif()
option(QOR_UNVERSIONED_LIBRARIES
  "Shared libraries without a version in their names (the phone build)" ${qorUnversionedDefault})

if(PROJECT_VERSION_MAJOR EQUAL 0)
  set(QOR_ABI_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
  set(QOR_PACKAGE_COMPATIBILITY SameMinorVersion)
else()
  set(QOR_ABI_VERSION ${PROJECT_VERSION_MAJOR})
  set(QOR_PACKAGE_COMPATIBILITY SameMajorVersion)
endif()

# Gives a shared library the project's version and the SONAME of its ABI,
# or neither with QOR_UNVERSIONED_LIBRARIES.
function(qor_library_version target)
  if(NOT QOR_UNVERSIONED_LIBRARIES)
    set_target_properties(${target} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${QOR_ABI_VERSION})
  endif()
endfunction()
