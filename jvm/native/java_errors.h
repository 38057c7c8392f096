#pragma once
// Raising Java exceptions from native methods, for misuse on the Java side.

#include <jni.h>

#include "qor.h"

namespace qor::jvm {

// Raises a new `className` (e.g. "java/lang/IllegalStateException") in the
// calling Java method, to be thrown when the native method returns.
void ThrowJava(JNIEnv* env, const char* className, const char* message);

// Raises the exception a status other than QOR_OK stands for; QOR_OK raises
// nothing.
void ThrowStatus(JNIEnv* env, qor_status status);

}  // namespace qor::jvm
