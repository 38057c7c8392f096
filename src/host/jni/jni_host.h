#pragma once
// The host bridge of a JVM host application, over JNI. It reads the launch
// request as the phone's engine bridge does, through the host activity's
// getIntent() and then the intent's getStringExtra("config"), and hands each
// event to the activity's onQorEvent(String). Text crosses as UTF-8 bytes
// (see java_text.h), so any code point arrives intact both ways.
//
// The activity is the host's current one at each call: a phone recreates its
// activity (a rotation, say), and the host hands the new one over with
// SetActivity, from any thread. Both methods are found by name and parameters
// on the current activity's class, whatever they return, and found again when
// a new activity is of another class.
//
// Threads: JNI is called only on threads the JVM knows. Each call takes the
// JNIEnv of the calling thread from the JavaVM; on a thread that is not
// attached it fails as "DetachedThread" rather than attaching the thread.
//
// Failures never escape into the JVM: a Java exception is cleared and
// returned as a HostFailure naming its class, and every local reference made
// during a call is released before it returns, on every path.

#include <jni.h>

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "host/jni/java_text.h"
#include "host/jni/jni_refs.h"

namespace qor::host::jni {

// Why a call into the host failed: a Java exception it threw, or one of the
// host's own, typed MissingActivity, MissingIntent, DetachedThread or
// UnpairedSurrogate (a launch text UTF-8 cannot carry, refused rather than
// changed: two run ids that differ only there would become one).
using HostFailure = JavaFailure;

// What the launch request holds.
struct LaunchRequest {
  std::optional<std::string> text;     // the "config" extra in UTF-8; none when absent
  std::optional<HostFailure> failure;  // set when the request could not be read
};

class JniHost {
 public:
  // `activity` is the host activity (may be null: every call then fails as
  // "MissingActivity" until one is set). Keeps a global reference to it
  // until it is replaced or released.
  JniHost(JNIEnv* env, jobject activity);
  JniHost(const JniHost&) = delete;
  JniHost& operator=(const JniHost&) = delete;

  // The current activity's launch request's "config" extra.
  LaunchRequest ReadLaunch();

  // Calls onQorEvent(json) on the current activity, ignoring what it returns;
  // nothing when it returned normally.
  std::optional<HostFailure> Deliver(std::string_view json);

  // Makes `activity` (may be null) the current one for every later call.
  // Safe from any thread the JVM knows, also while the game thread delivers.
  void SetActivity(JNIEnv* env, jobject activity);

  // Drops the global references; call on an attached thread before destroying.
  void Release(JNIEnv* env);

 private:
  // How onQorEvent returns: JNI calls a method through the Call function of
  // its return type.
  enum class Returns : char { Void, Object, Boolean, Byte, Char, Short, Int, Long, Float, Double };

  // The calling thread's JNIEnv, or null when the JVM does not know the thread.
  JNIEnv* CurrentEnv() const;
  // The current activity as a new local reference (null when there is none).
  LocalRef<jobject> Current(JNIEnv* env) const;
  // Looks the methods up on `activity`'s class unless they were found on it.
  void FindMethods(JNIEnv* env, jobject activity);

  JavaVM* vm_ = nullptr;
  mutable std::mutex activityMutex_;  // guards activity_ alone
  GlobalRef activity_;

  // Used only on the game's thread, so unguarded.
  GlobalRef methodsClass_;  // the class the ids below belong to
  jmethodID getIntent_ = nullptr;
  jmethodID onQorEvent_ = nullptr;
  Returns onQorEventReturns_ = Returns::Void;
  std::optional<HostFailure> noIntent_;  // why getIntent cannot be called
  std::optional<HostFailure> noEvent_;   // why onQorEvent cannot be called
};

}  // namespace qor::host::jni
