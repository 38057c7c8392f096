#pragma once
// The native methods of qor.QorGame, registered when the library loads.

#include <jni.h>

namespace qor::jvm {

// False, with a Java exception pending, when the class or a method is missing.
bool RegisterGameNatives(JNIEnv* env);

}  // namespace qor::jvm
