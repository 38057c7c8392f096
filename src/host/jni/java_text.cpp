/*
 * Carries text between UTF-8 and Java strings over JNI, and turns a pending Java exception into a
 * type name and a description. Text crosses as a byte array that Java's own String constructor and
 * getBytes convert, because JNI's UTF functions use a modified UTF-8 that differs for U+0000 and
 * for characters beyond U+FFFF. The class, charset and method handles are looked up once and
 * shared through Get. NewBytes and NewString report failure as a null reference with the Java
 * exception still pending, while Utf8 clears it and hands it back as a JavaFailure.
 */
#include "host/jni/java_text.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace qor::host::jni {
namespace {

LocalRef<jclass> FindClass(JNIEnv* env, const char* name) {
  LocalRef<jclass> found(env, env->FindClass(name));
  if (!found) {
    // The failed lookup left a Java exception pending, and most JNI calls are forbidden until it
    // is cleared; the C++ exception takes its place.
    env->ExceptionClear();
    throw std::runtime_error(std::string("the JVM has no class ") + name);
  }
  return found;
}

jmethodID FindMethod(JNIEnv* env, jclass type, const char* name, const char* signature) {
  jmethodID method = env->GetMethodID(type, name, signature);
  if (method == nullptr) {
    env->ExceptionClear();
    throw std::runtime_error(std::string("the JVM has no method ") + name + signature);
  }
  return method;
}

// "java.lang.IllegalStateException" -> "IllegalStateException"; a nested
// class keeps its outer class ("Outer$Inner").
std::string WithoutPackage(std::string name) {
  if (const auto dot = name.rfind('.'); dot != std::string::npos) name.erase(0, dot + 1);
  return name;
}

// The index of the first UTF-16 unit of `text` that is a surrogate out of its
// pair: a high one not followed by a low one, or a low one on its own. Read
// in blocks, so a long text needs no copy of its own.
std::optional<jsize> UnpairedSurrogate(JNIEnv* env, jstring text) {
  const auto high = [](jchar unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
  const auto low = [](jchar unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
  constexpr jsize Block = 512;
  jchar units[Block];
  const jsize length = env->GetStringLength(text);
  // Kept across blocks, so a pair split between units 511 and 512 still counts as a pair.
  bool afterHigh = false;
  for (jsize from = 0; from < length; from += Block) {
    const jsize count = std::min(Block, length - from);
    env->GetStringRegion(text, from, count, units);
    for (jsize i = 0; i < count; ++i) {
      const jchar unit = units[i];
      // A low unit must come exactly when the previous one was high. For 'a', 0xD83D, 'b' the
      // mismatch shows at index 2, and one is subtracted to name the high unit at 1; a stray low
      // unit is reported at its own index.
      if (afterHigh != low(unit)) return from + i - (afterHigh ? 1 : 0);
      afterHigh = high(unit);
    }
  }
  if (afterHigh) return length - 1;
  return std::nullopt;
}

}  // namespace

JavaText::JavaText(JNIEnv* env) {
  const LocalRef<jclass> string = FindClass(env, "java/lang/String");
  const LocalRef<jclass> charsets = FindClass(env, "java/nio/charset/StandardCharsets");
  const LocalRef<jclass> type = FindClass(env, "java/lang/Class");
  const LocalRef<jclass> object = FindClass(env, "java/lang/Object");

  const jfieldID utf8Field =
      env->GetStaticFieldID(charsets.Get(), "UTF_8", "Ljava/nio/charset/Charset;");
  if (utf8Field == nullptr) {
    env->ExceptionClear();
    throw std::runtime_error("the JVM has no StandardCharsets.UTF_8");
  }
  const LocalRef<jobject> utf8(env, env->GetStaticObjectField(charsets.Get(), utf8Field));
  if (!utf8) {
    env->ExceptionClear();
    throw std::runtime_error("StandardCharsets.UTF_8 is null");
  }

  newString_ = FindMethod(env, string.Get(), "<init>", "([BLjava/nio/charset/Charset;)V");
  getBytes_ = FindMethod(env, string.Get(), "getBytes", "(Ljava/nio/charset/Charset;)[B");
  className_ = FindMethod(env, type.Get(), "getName", "()Ljava/lang/String;");
  // Looked up on Object, yet the call dispatches to the override of the actual exception class.
  describe_ = FindMethod(env, object.Get(), "toString", "()Ljava/lang/String;");
  // Local references end with the native call and belong to one thread, so what the object keeps
  // must be global.
  stringClass_ = GlobalRef(env, string.Get());
  utf8_ = GlobalRef(env, utf8.Get());
}

// If the constructor throws, the static stays unmade and the next call tries again.
const JavaText& JavaText::Get(JNIEnv* env) {
  // Made once; the global references live as long as the process.
  static const JavaText text(env);
  return text;
}

LocalRef<jbyteArray> JavaText::NewBytes(JNIEnv* env, std::string_view bytes) {
  // Checked before the cast to the signed 32-bit jsize, where 2147483648 bytes would become a
  // negative length.
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<jsize>::max())) {
    // No Java array holds it; raise what the JVM itself would.
    if (const LocalRef<jclass> error(env, env->FindClass("java/lang/OutOfMemoryError")); error) {
      env->ThrowNew(error.Get(), "text too long for a Java array");
    }
    return LocalRef<jbyteArray>(env, nullptr);
  }
  const auto length = static_cast<jsize>(bytes.size());
  LocalRef<jbyteArray> array(env, env->NewByteArray(length));
  if (array) {
    env->SetByteArrayRegion(array.Get(), 0, length, reinterpret_cast<const jbyte*>(bytes.data()));
  }
  return array;
}

// Malformed UTF-8 does not fail: the String constructor puts U+FFFD in its place.
LocalRef<jstring> JavaText::NewString(JNIEnv* env, std::string_view utf8) const {
  const LocalRef<jbyteArray> bytes = NewBytes(env, utf8);
  if (!bytes) return LocalRef<jstring>(env, nullptr);
  auto* made = static_cast<jstring>(env->NewObject(static_cast<jclass>(stringClass_.Get()),
                                                   newString_, bytes.Get(), utf8_.Get()));
  return LocalRef<jstring>(env, made);
}

// On failure the exception stays pending, so the caller must clear it. A lone surrogate silently
// becomes '?' here, which is why Utf8 looks for one first.
std::optional<std::string> JavaText::Encoded(JNIEnv* env, jstring text) const {
  const LocalRef<jbyteArray> bytes(
      env, static_cast<jbyteArray>(env->CallObjectMethod(text, getBytes_, utf8_.Get())));
  if (env->ExceptionCheck() || !bytes) return std::nullopt;
  return Bytes(env, bytes.Get());
}

// Sets `failure` only when it returns nothing.
std::optional<std::string> JavaText::Utf8(JNIEnv* env, jstring text, JavaFailure& failure) const {
  if (const std::optional<jsize> at = UnpairedSurrogate(env, text)) {
    failure = {"UnpairedSurrogate", "the text has an unpaired surrogate at char " +
                                        std::to_string(*at) + ", which UTF-8 cannot carry"};
    return std::nullopt;
  }
  std::optional<std::string> bytes = Encoded(env, text);
  if (!bytes) failure = TakeFailure(env);
  return bytes;
}

std::string JavaText::Bytes(JNIEnv* env, jbyteArray bytes) {
  const jsize length = env->GetArrayLength(bytes);
  std::string out(static_cast<size_t>(length), '\0');
  env->GetByteArrayRegion(bytes, 0, length, reinterpret_cast<jbyte*>(out.data()));
  return out;
}

JavaFailure JavaText::TakeFailure(JNIEnv* env) const {
  // Fetched before the clear, which would lose it; cleared before the calls below, which may not
  // run with an exception pending.
  const LocalRef<jthrowable> thrown(env, env->ExceptionOccurred());
  env->ExceptionClear();
  JavaFailure failure{"Throwable", "Throwable"};
  if (!thrown) return failure;

  // Asking the exception about itself can throw again (out of memory, a
  // toString() that fails); then the plainer name stands.
  auto call = [&](jobject target, jmethodID method) -> std::optional<std::string> {
    const LocalRef<jstring> text(env, static_cast<jstring>(env->CallObjectMethod(target, method)));
    if (env->ExceptionCheck()) {
      env->ExceptionClear();
      return std::nullopt;
    }
    if (!text) return std::nullopt;
    std::optional<std::string> bytes = Encoded(env, text.Get());
    if (!bytes) env->ExceptionClear();
    return bytes;
  };
  const LocalRef<jclass> type(env, env->GetObjectClass(thrown.Get()));
  if (auto name = call(type.Get(), className_)) failure.type = WithoutPackage(*name);
  // Falls back to the type found just above, so that order matters; if getName failed too, both
  // read "Throwable".
  failure.description = call(thrown.Get(), describe_).value_or(failure.type);
  return failure;
}

}  // namespace qor::host::jni
