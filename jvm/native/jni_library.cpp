// Entry point of libqor_jni: the JVM calls JNI_OnLoad when Java loads the
// library, and the native methods of the Java classes are registered here.

#include <jni.h>

#include "jvm/native/game_natives.h"
#include "jvm/native/verifier_natives.h"

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
  void* found = nullptr;
  if (vm->GetEnv(&found, JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
  auto* env = static_cast<JNIEnv*>(found);
  if (!qor::jvm::RegisterGameNatives(env) || !qor::jvm::RegisterVerifierNatives(env)) {
    return JNI_ERR;
  }
  return JNI_VERSION_1_6;
}
