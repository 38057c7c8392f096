/*
 * Turns a qor_status, or a class name and message, into a pending Java exception; an exception
 * already pending is kept, so Java sees the first failure.
 */
#include "jvm/native/java_errors.h"

#include "host/jni/jni_refs.h"

namespace qor::jvm {

void ThrowJava(JNIEnv* env, const char* className, const char* message) {
  if (env->ExceptionCheck()) return;  // one is on its way already
  const host::jni::LocalRef<jclass> type(env, env->FindClass(className));
  // If the class is not found, FindClass has left its own error pending, so Java still gets an
  // exception.
  if (type) env->ThrowNew(type.Get(), message);
}

void ThrowStatus(JNIEnv* env, qor_status status) {
  switch (status) {
    case QOR_OK:
      return;
    case QOR_INVALID_ARGUMENT:
      return ThrowJava(env, "java/lang/IllegalArgumentException", "invalid argument");
    case QOR_WRONG_THREAD:
      return ThrowJava(env, "java/lang/IllegalStateException",
                       "called from a thread other than the one that started the game");
    case QOR_BUSY:
      return ThrowJava(env, "java/lang/IllegalStateException",
                       "the call came from inside a callback");
    case QOR_FAILED:
      return ThrowJava(env, "java/lang/IllegalStateException", "the game library failed");
  }
  // Reached only by a status with no case above, which is then reported by name.
  ThrowJava(env, "java/lang/IllegalStateException", qor_status_name(status));
}

}  // namespace qor::jvm
