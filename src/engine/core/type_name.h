#pragma once
// Short, readable type names for diagnostics: the class name of an exception
// without its namespace ("parse_error", "BridgeUnavailable").

#include <exception>
#include <string>
#include <typeinfo>

namespace qor::engine {

// The demangled name of `type` with namespaces and template arguments removed.
std::string ShortTypeName(const std::type_info& type);

// The short name of the dynamic type of `error`.
inline std::string ShortTypeName(const std::exception& error) {
  return ShortTypeName(typeid(error));
}

}  // namespace qor::engine
