#pragma once
// Raising Java exceptions from native methods, for misuse on the Java side.

#include <jni.h>

#include <exception>
#include <new>

#include "qor.h"

namespace qor::jvm {

// Raises a new `className` (e.g. "java/lang/IllegalStateException") in the
// calling Java method, to be thrown when the native method returns.
void ThrowJava(JNIEnv* env, const char* className, const char* message);

// Raises the exception a status other than QOR_OK stands for; QOR_OK raises
// nothing.
void ThrowStatus(JNIEnv* env, qor_status status);

// Runs the body of a native method: a C++ exception (no memory, say) leaves
// as a Java exception, never through the JVM's frames. `failed` is the
// method's result then.
template <class Result, class Body>
Result Guarded(JNIEnv* env, Result failed, Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    ThrowJava(env, "java/lang/OutOfMemoryError", "the game library ran out of memory");
  } catch (const std::exception& failure) {
    ThrowJava(env, "java/lang/IllegalStateException", failure.what());
  } catch (...) {
    ThrowJava(env, "java/lang/IllegalStateException", "the game library failed");
  }
  return failed;
}

}  // namespace qor::jvm
