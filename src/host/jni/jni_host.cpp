/*
 * Lets native code read the launch text from a Java host's activity and pass events back to it. A
 * read or a delivery follows one path: get the calling thread's JNIEnv, take a local reference to
 * the current activity, make sure the method ids belong to that activity's class, then call and
 * turn any Java exception into a returned failure. The ids, and the reasons a lookup failed, are
 * kept between calls and renewed only when the activity's class changes. The activity can be
 * swapped from another thread under a mutex; the kept ids have no lock, so reads and deliveries
 * must stay on one thread.
 */
#include "host/jni/jni_host.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

#include "host/jni/java_text.h"

namespace qor::host::jni {
namespace {

// For failures where Java threw nothing: TakeFailure needs a pending exception, so these are put
// together by hand.
HostFailure Missing(const char* type, const char* description) {
  return {type, description};
}

const HostFailure DetachedThread{"DetachedThread",
                                 "the host was called from a thread the JVM does not know"};
const HostFailure NoActivity{"MissingActivity", "there is no host activity"};

// The id of an instance method of `object`'s class, or the failure that kept
// it from being found (a NoSuchMethodError, cleared).
jmethodID FindMethod(JNIEnv* env, jobject object, const char* name, const char* signature,
                     std::optional<HostFailure>& failure) {
  // The class reference is needed only for the lookup; the id outlives it, since ids stay valid
  // while their class is loaded.
  const LocalRef<jclass> type(env, env->GetObjectClass(object));
  jmethodID method = env->GetMethodID(type.Get(), name, signature);
  if (method == nullptr) failure = JavaText::Get(env).TakeFailure(env);
  return method;
}

// A public method of `type` by name and parameter types, found through
// reflection as Class.getMethod finds it (inherited ones included), with the
// name of the type it returns ("void", "boolean", "java.lang.String"); or the
// failure that kept it from being found. Found this way, a method is found
// whatever it returns: an Android activity's getIntent returns
// android.content.Intent, a stand-in host's its own intent class, and a
// host's onQorEvent may return a value the game ignores.
struct FoundMethod {
  jmethodID id = nullptr;
  std::string returns;
};

// A null `parameter` asks for the overload without parameters. On failure the returned id is null
// and `failure` is set, so a caller may test either one.
FoundMethod FindPublicMethod(JNIEnv* env, jclass type, const char* name, jclass parameter,
                             std::optional<HostFailure>& failure) {
  const JavaText& text = JavaText::Get(env);
  auto fail = [&]() -> FoundMethod {
    failure = text.TakeFailure(env);
    return {};
  };
  // Each lookup is checked before the next: no JNI call may follow a failed
  // one while its exception is pending.
  const LocalRef<jclass> classClass(env, env->GetObjectClass(type));
  const jmethodID getMethod =
      env->GetMethodID(classClass.Get(), "getMethod",
                       "(Ljava/lang/String;[Ljava/lang/Class;)Ljava/lang/reflect/Method;");
  if (getMethod == nullptr) return fail();
  const jmethodID getName = env->GetMethodID(classClass.Get(), "getName", "()Ljava/lang/String;");
  if (getName == nullptr) return fail();
  const LocalRef<jstring> methodName = text.NewString(env, name);
  if (!methodName) return fail();
  // The third argument fills every slot: for onQorEvent this makes a one-element array holding
  // String's class, for getIntent an empty array.
  const LocalRef<jobjectArray> parameters(
      env, env->NewObjectArray(parameter != nullptr ? 1 : 0, classClass.Get(), parameter));
  if (!parameters) return fail();
  // getMethod reports an absent method by throwing, so the exception check covers the ordinary
  // "not found" case as well.
  const LocalRef<jobject> method(
      env, env->CallObjectMethod(type, getMethod, methodName.Get(), parameters.Get()));
  if (env->ExceptionCheck() || !method) return fail();

  const LocalRef<jclass> methodClass(env, env->GetObjectClass(method.Get()));
  const jmethodID returnType =
      env->GetMethodID(methodClass.Get(), "getReturnType", "()Ljava/lang/Class;");
  if (returnType == nullptr) return fail();
  const LocalRef<jobject> returned(env, env->CallObjectMethod(method.Get(), returnType));
  if (env->ExceptionCheck() || !returned) return fail();
  // The returned type is itself a Class object, so the getName id found on Class above serves here
  // too.
  const LocalRef<jstring> returnedName(
      env, static_cast<jstring>(env->CallObjectMethod(returned.Get(), getName)));
  if (env->ExceptionCheck() || !returnedName) return fail();
  JavaFailure notText;
  std::optional<std::string> returns = text.Utf8(env, returnedName.Get(), notText);
  // Utf8 has already taken any exception into `notText`, so `fail`, which takes a pending one,
  // does not fit here.
  if (!returns) {
    failure = notText;
    return {};
  }
  return {env->FromReflectedMethod(method.Get()), std::move(*returns)};
}

}  // namespace

JniHost::JniHost(JNIEnv* env, jobject activity) {
  // A JNIEnv is valid only on its own thread, so the JavaVM is what is kept; each later call gets
  // its own JNIEnv from it.
  env->GetJavaVM(&vm_);
  JavaText::Get(env);  // the conversions' ids, once per process
  if (activity != nullptr) activity_ = GlobalRef(env, activity);
}

void JniHost::SetActivity(JNIEnv* env, jobject activity) {
  GlobalRef next(env, activity);
  {
    // The new global reference is made before the lock and the old one deleted after it, so the
    // mutex is held only for the swap.
    const std::lock_guard lock(activityMutex_);
    std::swap(activity_, next);
  }
  next.Release(env);  // the one replaced
}

void JniHost::Release(JNIEnv* env) {
  {
    const std::lock_guard lock(activityMutex_);
    activity_.Release(env);
  }
  // Outside the lock, because the mutex covers only the activity. With this reference gone, the
  // next FindMethods would look everything up again.
  methodsClass_.Release(env);
}

JNIEnv* JniHost::CurrentEnv() const {
  void* env = nullptr;
  if (vm_ == nullptr || vm_->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return nullptr;
  return static_cast<JNIEnv*>(env);
}

LocalRef<jobject> JniHost::Current(JNIEnv* env) const {
  // The lock must last until the local reference exists: otherwise SetActivity could delete the
  // global one between the read and NewLocalRef. Afterwards the local reference keeps the activity
  // alive for the whole call, even if it is replaced meanwhile.
  const std::lock_guard lock(activityMutex_);
  return LocalRef<jobject>(env, activity_ ? env->NewLocalRef(activity_.Get()) : nullptr);
}

void JniHost::FindMethods(JNIEnv* env, jobject activity) {
  const LocalRef<jclass> type(env, env->GetObjectClass(activity));
  // A failed lookup is remembered like a successful one, so a class without onQorEvent is not
  // searched again at each event.
  if (methodsClass_ && env->IsSameObject(type.Get(), methodsClass_.Get())) return;
  methodsClass_.Release(env);
  noIntent_.reset();
  noEvent_.reset();

  const FoundMethod getIntent = FindPublicMethod(env, type.Get(), "getIntent", nullptr, noIntent_);
  getIntent_ = getIntent.id;
  // A getter of a primitive could not be called as one returning an object.
  static constexpr std::string_view Primitives[] = {"void", "boolean", "byte",  "char",  "short",
                                                    "int",  "long",    "float", "double"};
  // Class.getName gives "int" for the primitive but "java.lang.Integer" for the object type, so
  // only true primitives and void are turned away.
  if (getIntent_ != nullptr &&
      std::ranges::find(Primitives, getIntent.returns) != std::end(Primitives)) {
    getIntent_ = nullptr;
    noIntent_ = Missing("NoSuchMethodError", "the host activity's getIntent returns no object");
  }

  const LocalRef<jclass> string(env, env->FindClass("java/lang/String"));
  if (!string) {
    noEvent_ = JavaText::Get(env).TakeFailure(env);
  } else {
    const FoundMethod onQorEvent =
        FindPublicMethod(env, type.Get(), "onQorEvent", string.Get(), noEvent_);
    onQorEvent_ = onQorEvent.id;
    static constexpr std::pair<std::string_view, Returns> Kinds[] = {
        {"void", Returns::Void}, {"boolean", Returns::Boolean}, {"byte", Returns::Byte},
        {"char", Returns::Char}, {"short", Returns::Short},     {"int", Returns::Int},
        {"long", Returns::Long}, {"float", Returns::Float},     {"double", Returns::Double}};
    // Object is what remains when no name below matches, as with "java.lang.String". A method that
    // was not found has an empty name and also ends here, but noEvent_ then stops Deliver before
    // the kind is used.
    onQorEventReturns_ = Returns::Object;
    for (const auto& [name, kind] : Kinds) {
      if (onQorEvent.returns == name) onQorEventReturns_ = kind;
    }
  }
  // Set last, once both lookups have run. The global reference keeps the class loaded, and with it
  // the ids valid.
  methodsClass_ = GlobalRef(env, type.Get());
}

LaunchRequest JniHost::ReadLaunch() {
  JNIEnv* env = CurrentEnv();
  if (env == nullptr) return {std::nullopt, DetachedThread};
  const LocalRef<jobject> activity = Current(env);
  if (!activity) return {std::nullopt, NoActivity};
  FindMethods(env, activity.Get());
  if (noIntent_) return {std::nullopt, noIntent_};
  const JavaText& text = JavaText::Get(env);

  // The handles are released in the reverse order of their making, the
  // extra first, then the intent, and the activity last, when this scope
  // ends on any path.
  const LocalRef<jobject> intent(env, env->CallObjectMethod(activity.Get(), getIntent_));
  // The exception is checked before null, because a getIntent that threw also yields null; only
  // null without an exception means the activity has no intent.
  if (env->ExceptionCheck()) return {std::nullopt, text.TakeFailure(env)};
  if (!intent) return {std::nullopt, Missing("MissingIntent", "the host activity has no intent")};

  std::optional<HostFailure> noExtra;
  // Looked up at each read on the intent's own class, which may differ from host to host, and not
  // kept.
  const jmethodID getStringExtra = FindMethod(env, intent.Get(), "getStringExtra",
                                              "(Ljava/lang/String;)Ljava/lang/String;", noExtra);
  if (getStringExtra == nullptr) return {std::nullopt, noExtra};
  const LocalRef<jstring> key = text.NewString(env, "config");
  if (!key) return {std::nullopt, text.TakeFailure(env)};
  const LocalRef<jstring> extra(
      env, static_cast<jstring>(env->CallObjectMethod(intent.Get(), getStringExtra, key.Get())));
  if (env->ExceptionCheck()) return {std::nullopt, text.TakeFailure(env)};
  // No "config" extra is a success: both the text and the failure stay empty.
  if (!extra) return {};

  JavaFailure unreadable;
  std::optional<std::string> config = text.Utf8(env, extra.Get(), unreadable);
  if (!config) return {std::nullopt, unreadable};
  return {std::move(config), std::nullopt};
}

std::optional<HostFailure> JniHost::Deliver(std::string_view json) {
  JNIEnv* env = CurrentEnv();
  if (env == nullptr) return DetachedThread;
  const LocalRef<jobject> activity = Current(env);
  if (!activity) return NoActivity;
  FindMethods(env, activity.Get());
  // A missing getIntent does not matter here: the two lookups fail separately, so events can still
  // be delivered.
  if (noEvent_) return noEvent_;
  const JavaText& text = JavaText::Get(env);

  const LocalRef<jstring> message = text.NewString(env, json);
  if (!message) return text.TakeFailure(env);
  jobject target = activity.Get();
  jstring argument = message.Get();
  switch (onQorEventReturns_) {
    case Returns::Void:
      env->CallVoidMethod(target, onQorEvent_, argument);
      break;
    // An object result is a new local reference, so it needs a holder even though it is ignored;
    // primitive results leave nothing to release. DeleteLocalRef is one of the JNI calls allowed
    // while an exception is pending, so the holder may end before the check below.
    case Returns::Object: {
      const LocalRef<jobject> ignored(env, env->CallObjectMethod(target, onQorEvent_, argument));
      break;
    }
    case Returns::Boolean:
      env->CallBooleanMethod(target, onQorEvent_, argument);
      break;
    case Returns::Byte:
      env->CallByteMethod(target, onQorEvent_, argument);
      break;
    case Returns::Char:
      env->CallCharMethod(target, onQorEvent_, argument);
      break;
    case Returns::Short:
      env->CallShortMethod(target, onQorEvent_, argument);
      break;
    case Returns::Int:
      env->CallIntMethod(target, onQorEvent_, argument);
      break;
    case Returns::Long:
      env->CallLongMethod(target, onQorEvent_, argument);
      break;
    case Returns::Float:
      env->CallFloatMethod(target, onQorEvent_, argument);
      break;
    case Returns::Double:
      env->CallDoubleMethod(target, onQorEvent_, argument);
      break;
  }
  if (env->ExceptionCheck()) return text.TakeFailure(env);
  return std::nullopt;
}

}  // namespace qor::host::jni
