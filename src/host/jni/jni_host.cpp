#include "host/jni/jni_host.h"

#include "host/jni/java_text.h"

namespace qor::host::jni {
namespace {

HostFailure Missing(const char* type, const char* description) {
  return {type, description};
}

const HostFailure DetachedThread{"DetachedThread",
                                 "the host was called from a thread the JVM does not know"};

// The id of an instance method of `object`'s class, or the failure that kept
// it from being found (a NoSuchMethodError, cleared).
jmethodID FindMethod(JNIEnv* env, jobject object, const char* name, const char* signature,
                     std::optional<HostFailure>& failure) {
  const LocalRef<jclass> type(env, env->GetObjectClass(object));
  jmethodID method = env->GetMethodID(type.Get(), name, signature);
  if (method == nullptr) failure = JavaText::Get(env).TakeFailure(env);
  return method;
}

// The id of the public method `name()` of `object`'s class whatever object
// type it returns (an Android activity's getIntent returns
// android.content.Intent, a stand-in host's its own intent class), found
// through reflection; or the failure that kept it from being found.
jmethodID FindGetter(JNIEnv* env, jobject object, const char* name,
                     std::optional<HostFailure>& failure) {
  const JavaText& text = JavaText::Get(env);
  auto fail = [&]() -> jmethodID {
    failure = text.TakeFailure(env);
    return nullptr;
  };
  const LocalRef<jclass> type(env, env->GetObjectClass(object));
  const LocalRef<jclass> classClass(env, env->GetObjectClass(type.Get()));
  const jmethodID getMethod =
      env->GetMethodID(classClass.Get(), "getMethod",
                       "(Ljava/lang/String;[Ljava/lang/Class;)Ljava/lang/reflect/Method;");
  if (getMethod == nullptr) return fail();
  const LocalRef<jstring> methodName = text.NewString(env, name);
  if (!methodName) return fail();
  const LocalRef<jobjectArray> noParameters(env, env->NewObjectArray(0, classClass.Get(), nullptr));
  if (!noParameters) return fail();
  const LocalRef<jobject> method(
      env, env->CallObjectMethod(type.Get(), getMethod, methodName.Get(), noParameters.Get()));
  if (env->ExceptionCheck() || !method) return fail();

  // A getter of a primitive could not be called as one returning an object.
  const LocalRef<jclass> methodClass(env, env->GetObjectClass(method.Get()));
  // Each lookup is checked before the next: no JNI call may follow a failed
  // one while its exception is pending.
  const jmethodID returnType =
      env->GetMethodID(methodClass.Get(), "getReturnType", "()Ljava/lang/Class;");
  if (returnType == nullptr) return fail();
  const jmethodID isPrimitive = env->GetMethodID(classClass.Get(), "isPrimitive", "()Z");
  if (isPrimitive == nullptr) return fail();
  const LocalRef<jobject> returned(env, env->CallObjectMethod(method.Get(), returnType));
  if (env->ExceptionCheck() || !returned) return fail();
  const bool primitive = env->CallBooleanMethod(returned.Get(), isPrimitive) != JNI_FALSE;
  if (env->ExceptionCheck()) return fail();
  if (primitive) {
    failure = Missing("NoSuchMethodError", "the host activity's getIntent returns no object");
    return nullptr;
  }
  return env->FromReflectedMethod(method.Get());
}

}  // namespace

JniHost::JniHost(JNIEnv* env, jobject activity) {
  env->GetJavaVM(&vm_);
  JavaText::Get(env);  // the conversions' ids, once per process
  if (activity == nullptr) {
    noIntent_ = noEvent_ = Missing("MissingActivity", "there is no host activity");
    return;
  }
  activity_ = GlobalRef(env, activity);
  getIntent_ = FindGetter(env, activity, "getIntent", noIntent_);
  onQorEvent_ = FindMethod(env, activity, "onQorEvent", "(Ljava/lang/String;)V", noEvent_);
}

JNIEnv* JniHost::CurrentEnv() const {
  void* env = nullptr;
  if (vm_ == nullptr || vm_->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return nullptr;
  return static_cast<JNIEnv*>(env);
}

LaunchRequest JniHost::ReadLaunch() {
  JNIEnv* env = CurrentEnv();
  if (env == nullptr) return {std::nullopt, DetachedThread};
  if (noIntent_) return {std::nullopt, noIntent_};
  const JavaText& text = JavaText::Get(env);

  // The handles are released in the reverse order of their making, the
  // extra first and the intent last, when this scope ends on any path.
  const LocalRef<jobject> intent(env, env->CallObjectMethod(activity_.Get(), getIntent_));
  if (env->ExceptionCheck()) return {std::nullopt, text.TakeFailure(env)};
  if (!intent) return {std::nullopt, Missing("MissingIntent", "the host activity has no intent")};

  std::optional<HostFailure> noExtra;
  const jmethodID getStringExtra = FindMethod(env, intent.Get(), "getStringExtra",
                                              "(Ljava/lang/String;)Ljava/lang/String;", noExtra);
  if (getStringExtra == nullptr) return {std::nullopt, noExtra};
  const LocalRef<jstring> key = text.NewString(env, "config");
  if (!key) return {std::nullopt, text.TakeFailure(env)};
  const LocalRef<jstring> extra(
      env, static_cast<jstring>(env->CallObjectMethod(intent.Get(), getStringExtra, key.Get())));
  if (env->ExceptionCheck()) return {std::nullopt, text.TakeFailure(env)};
  if (!extra) return {};

  std::optional<std::string> config = text.Utf8(env, extra.Get());
  if (!config) return {std::nullopt, text.TakeFailure(env)};
  return {std::move(config), std::nullopt};
}

std::optional<HostFailure> JniHost::Deliver(std::string_view json) {
  JNIEnv* env = CurrentEnv();
  if (env == nullptr) return DetachedThread;
  if (noEvent_) return noEvent_;
  const JavaText& text = JavaText::Get(env);

  const LocalRef<jstring> message = text.NewString(env, json);
  if (!message) return text.TakeFailure(env);
  env->CallVoidMethod(activity_.Get(), onQorEvent_, message.Get());
  if (env->ExceptionCheck()) return text.TakeFailure(env);
  return std::nullopt;
}

}  // namespace qor::host::jni
