#pragma once
// Text across JNI, correct for every code point. The JVM's "modified UTF-8"
// (NewStringUTF, GetStringUTFChars) writes a character outside the basic
// plane as two three-byte surrogates and NUL as two bytes, which is not UTF-8:
// a runId or a locale with an emoji in it would arrive mangled. So strings are
// made with new String(bytes, UTF_8) and read with String.getBytes(UTF_8),
// and the JVM does the decoding and encoding itself.
//
// Also here: turning a pending Java exception into a failure the game can
// name. Every function leaves no local reference behind.

#include <jni.h>

#include <optional>
#include <string>
#include <string_view>

#include "host/jni/jni_refs.h"

namespace qor::host::jni {

// A failure as the log names it. For a Java exception, taken and cleared:
// its class name without the package ("IllegalStateException") and its
// toString(), or the type when that failed.
struct JavaFailure {
  std::string type;
  std::string description;  // one line
};

// The classes and method ids the text conversions use, looked up once per
// process (class and method ids stay valid while their class is loaded; the
// classes are held by global references).
class JavaText {
 public:
  // The process's instance; made on first use. Throws std::runtime_error if
  // the JVM lacks what it needs, which a Java SE runtime never does.
  static const JavaText& Get(JNIEnv* env);

  // A new java.lang.String of `utf8`; null with an exception pending when the
  // JVM could not make it.
  LocalRef<jstring> NewString(JNIEnv* env, std::string_view utf8) const;
  // A new byte[] holding `bytes`; null with an exception pending on failure.
  static LocalRef<jbyteArray> NewBytes(JNIEnv* env, std::string_view bytes);

  // The UTF-8 bytes of `text` (not null), or nothing with `failure` saying
  // why: the JVM's exception, taken, or "UnpairedSurrogate" for a text with a
  // surrogate out of its pair. UTF-8 cannot carry one, and the JVM's encoder
  // would write '?' for it, so two texts that differ only there would arrive
  // as one.
  std::optional<std::string> Utf8(JNIEnv* env, jstring text, JavaFailure& failure) const;
  // The bytes of a byte[] (not null).
  static std::string Bytes(JNIEnv* env, jbyteArray bytes);

  // Clears the pending exception and says what it was.
  JavaFailure TakeFailure(JNIEnv* env) const;

 private:
  explicit JavaText(JNIEnv* env);
  // The JVM's encoding of `text`, unpaired surrogates as '?': good enough
  // for an exception's description in the log. Nothing, with an exception
  // pending, when the JVM failed.
  std::optional<std::string> Encoded(JNIEnv* env, jstring text) const;

  GlobalRef stringClass_;
  GlobalRef utf8_;                 // java.nio.charset.StandardCharsets.UTF_8
  jmethodID newString_ = nullptr;  // String(byte[], Charset)
  jmethodID getBytes_ = nullptr;   // String.getBytes(Charset)
  jmethodID className_ = nullptr;  // Class.getName()
  jmethodID describe_ = nullptr;   // Object.toString()
};

}  // namespace qor::host::jni
