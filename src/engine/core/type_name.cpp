/*
 * Reduces a runtime type to its bare class name, falling back to the raw type.name() text when
 * demangling fails.
 */
#include "engine/core/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace qor::engine {

std::string ShortTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  std::string name = (status == 0 && demangled) ? demangled.get() : type.name();

  // Drop template arguments, then everything up to the last "::".
  if (const auto bracket = name.find('<'); bracket != std::string::npos) name.erase(bracket);
  // Arguments must go first, as they can hold "::" too: ns::Box<std::string> has to give Box.
  if (const auto colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
  return name;
}

}  // namespace qor::engine
