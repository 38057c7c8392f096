#pragma once
// Short, readable type names for diagnostics: the class name of an exception
// without its namespace ("parse_error", "BridgeUnavailable"). A failure that
// crossed a bridge from another language keeps the name it had there
// ("IllegalStateException").

#include <exception>
#include <string>
#include <typeinfo>

namespace qor::engine {

// The demangled name of `type` with namespaces and template arguments removed.
std::string ShortTypeName(const std::type_info& type);

// A failure raised on the far side of a bridge (a Java exception, say) and
// carried into the game as a C++ exception. Diagnostics name it by the type it
// had over there, as the host's own developers would know it.
class ForeignFailure {
 public:
  virtual ~ForeignFailure() = default;
  // The foreign type's name without its package or namespace.
  virtual const std::string& ForeignTypeName() const = 0;
};

// The short name of the dynamic type of `error`, or of the foreign failure it
// carries.
inline std::string ShortTypeName(const std::exception& error) {
  if (const auto* foreign = dynamic_cast<const ForeignFailure*>(&error)) {
    return foreign->ForeignTypeName();
  }
  return ShortTypeName(typeid(error));
}

}  // namespace qor::engine
