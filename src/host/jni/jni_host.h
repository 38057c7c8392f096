#pragma once
// The host bridge of a JVM host application, over JNI. It reads the launch
// request as the phone's engine bridge does, through the host activity's
// getIntent() and then the intent's getStringExtra("config"), and hands each
// event to the activity's onQorEvent(String). Text crosses as UTF-8 bytes
// (see java_text.h), so any code point arrives intact both ways.
//
// Threads: JNI is called only on threads the JVM knows. Each call takes the
// JNIEnv of the calling thread from the JavaVM; on a thread that is not
// attached it fails as "DetachedThread" rather than attaching the thread.
//
// Failures never escape into the JVM: a Java exception is cleared and
// returned as a HostFailure naming its class, and every local reference made
// during a call is released before it returns, on every path.

#include <jni.h>

#include <optional>
#include <string>
#include <string_view>

#include "host/jni/java_text.h"
#include "host/jni/jni_refs.h"

namespace qor::host::jni {

// Why a call into the host failed: a Java exception it threw, or one of the
// host's own, typed MissingActivity, MissingIntent or DetachedThread.
using HostFailure = JavaFailure;

// What the launch request holds.
struct LaunchRequest {
  std::optional<std::string> text;     // the "config" extra in UTF-8; none when absent
  std::optional<HostFailure> failure;  // set when the request could not be read
};

class JniHost {
 public:
  // `activity` is the host activity (may be null: every call then fails as
  // "MissingActivity"). Looks up its methods once and keeps a global
  // reference to it until Release.
  JniHost(JNIEnv* env, jobject activity);
  JniHost(const JniHost&) = delete;
  JniHost& operator=(const JniHost&) = delete;

  // The launch request's "config" extra.
  LaunchRequest ReadLaunch();

  // Calls onQorEvent(json) on the activity; nothing when it returned normally.
  std::optional<HostFailure> Deliver(std::string_view json);

  // Drops the global reference; call on an attached thread before destroying.
  void Release(JNIEnv* env) { activity_.Release(env); }

 private:
  // The calling thread's JNIEnv, or null when the JVM does not know the thread.
  JNIEnv* CurrentEnv() const;

  JavaVM* vm_ = nullptr;
  GlobalRef activity_;
  jmethodID getIntent_ = nullptr;
  jmethodID onQorEvent_ = nullptr;
  std::optional<HostFailure> noIntent_;  // why getIntent cannot be called
  std::optional<HostFailure> noEvent_;   // why onQorEvent cannot be called
};

}  // namespace qor::host::jni
