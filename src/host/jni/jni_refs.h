#pragma once
// Ownership of JNI references. Every local reference the bridge makes is held
// by a LocalRef, so it is released when the holder goes out of scope, on every
// path out of a call, failures included: a long native call (a whole run in
// one call) that leaked one reference per message would exhaust the JVM's
// local frame.

#include <jni.h>

#include <utility>

namespace qor::host::jni {

template <class Ref>
class LocalRef {
 public:
  LocalRef(JNIEnv* env, Ref ref) : env_(env), ref_(ref) {}
  ~LocalRef() {
    if (ref_ != nullptr) env_->DeleteLocalRef(ref_);
  }
  LocalRef(const LocalRef&) = delete;
  LocalRef& operator=(const LocalRef&) = delete;
  LocalRef(LocalRef&& other) noexcept
      : env_(other.env_), ref_(std::exchange(other.ref_, nullptr)) {}

  Ref Get() const { return ref_; }
  explicit operator bool() const { return ref_ != nullptr; }
  // Gives the reference up, to return it to Java from a native method.
  Ref Release() { return std::exchange(ref_, nullptr); }

 private:
  JNIEnv* env_;
  Ref ref_;
};

// A global reference, kept across calls; released with the JNIEnv of the
// thread that releases it.
class GlobalRef {
 public:
  GlobalRef() = default;
  GlobalRef(JNIEnv* env, jobject object)
      : ref_(object != nullptr ? env->NewGlobalRef(object) : nullptr) {}
  GlobalRef(const GlobalRef&) = delete;
  GlobalRef& operator=(const GlobalRef&) = delete;
  GlobalRef(GlobalRef&& other) noexcept : ref_(std::exchange(other.ref_, nullptr)) {}
  GlobalRef& operator=(GlobalRef&& other) noexcept {
    std::swap(ref_, other.ref_);
    return *this;
  }
  // The owner releases it explicitly: a destructor has no JNIEnv to do it with.
  void Release(JNIEnv* env) {
    if (ref_ != nullptr) env->DeleteGlobalRef(std::exchange(ref_, nullptr));
  }

  jobject Get() const { return ref_; }
  explicit operator bool() const { return ref_ != nullptr; }

 private:
  jobject ref_ = nullptr;
};

}  // namespace qor::host::jni
