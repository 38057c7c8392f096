# The header-only libraries for the WebAssembly build. Debian's CMake packages
# for them point at the system include folder, where the compiler would also
# find glibc's headers instead of its own libc's; the build gets a folder of
# its own that holds only these libraries, and targets of the same names as
# the packages' (nlohmann_json::nlohmann_json, glm::glm). stb's noise and
# image headers come through the same folder.

set(QOR_WEB_HEADERS ${PROJECT_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${QOR_WEB_HEADERS})
foreach(library nlohmann glm stb)
  find_path(QOR_${library}_PARENT ${library}
    PATHS /usr/include /usr/local/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  if(NOT EXISTS ${QOR_WEB_HEADERS}/${library})
    file(CREATE_LINK ${QOR_${library}_PARENT}/${library} ${QOR_WEB_HEADERS}/${library} SYMBOLIC)
  endif()
endforeach()

foreach(target nlohmann_json::nlohmann_json glm::glm)
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${QOR_WEB_HEADERS})
endforeach()
