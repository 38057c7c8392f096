#pragma once
// The native method of qor.QorVerifier, registered when the library loads.

#include <jni.h>

namespace qor::jvm {

// False, with a Java exception pending, when the class or its method is missing.
bool RegisterVerifierNatives(JNIEnv* env);

}  // namespace qor::jvm
