// The native method of qor.QorVerifier: a thin layer over qor_verify. Any
// number of Java threads may call it at once; each call uses only its own
// JNIEnv and byte arrays, and the verifier's one shared state, its course
// cache, takes its own lock.

#include "jvm/native/verifier_natives.h"

#include <string>

#include "host/jni/java_text.h"
#include "host/jni/jni_refs.h"
#include "jvm/native/java_errors.h"
#include "qor.h"

namespace qor::jvm {
namespace {

using host::jni::JavaText;
using host::jni::LocalRef;

// The bytes of `array`, or nothing (and its length alone) when it is above
// `limit`: the verifier refuses it by its length, so it is not copied.
struct Bytes {
  std::string text;
  size_t length = 0;
  bool none = false;
  const char* Data(size_t limit) const { return none || length > limit ? nullptr : text.data(); }
};

// A null array is no text: the verifier refuses it as such.
Bytes Take(JNIEnv* env, jbyteArray array, size_t limit) {
  Bytes bytes;
  if (array == nullptr) {
    bytes.none = true;
    return bytes;
  }
  bytes.length = static_cast<size_t>(env->GetArrayLength(array));
  if (bytes.length <= limit) bytes.text = JavaText::Bytes(env, array);
  return bytes;
}

jbyteArray Verify(JNIEnv* env, jclass, jbyteArray course, jbyteArray replay, jboolean powerUps,
                  jint shield, jint jump) {
  return Guarded(env, static_cast<jbyteArray>(nullptr), [&] {
    const Bytes courseBytes = Take(env, course, QOR_MAX_COURSE_BYTES);
    const Bytes replayBytes = Take(env, replay, QOR_MAX_REPLAY_BYTES);
    const int shields = shield;
    const int jumps = jump;
    char result[QOR_VERIFY_RESULT_CAPACITY];
    const size_t length = qor_verify(courseBytes.Data(QOR_MAX_COURSE_BYTES), courseBytes.length,
                                     replayBytes.Data(QOR_MAX_REPLAY_BYTES), replayBytes.length,
                                     powerUps ? &shields : nullptr, powerUps ? &jumps : nullptr,
                                     result, sizeof result);
    // A new array, or null with the JVM's OutOfMemoryError on its way.
    return JavaText::NewBytes(env, std::string_view(result, length)).Release();
  });
}

}  // namespace

bool RegisterVerifierNatives(JNIEnv* env) {
  const LocalRef<jclass> type(env, env->FindClass("qor/QorVerifier"));
  if (!type) return false;
  static const JNINativeMethod methods[] = {
      {const_cast<char*>("nativeVerify"), const_cast<char*>("([B[BZII)[B"),
       reinterpret_cast<void*>(&Verify)},
  };
  return env->RegisterNatives(type.Get(), methods, 1) == JNI_OK;
}

}  // namespace qor::jvm
