// The native methods of qor.QorGame: a thin layer over the C interface. A
// game is started on a host activity, whose launch request the JNI bridge
// reads and whose onQorEvent(String) receives every message; the Java side
// then runs frames, passes the screen's size, the player's pointer and keys,
// draws into the caller's GL context, pulls the sound, delivers commands and
// the pause notice, and hands over a new activity or a new thread.
//
// Misuse from Java (a closed game, another thread) raises a Java exception in
// the caller; nothing the game does raises one, and no C++ exception reaches
// the JVM.

#include "jvm/native/game_natives.h"

#include <atomic>
#include <cstdio>
#include <string>

#include "host/jni/java_text.h"
#include "host/jni/jni_host.h"
#include "jvm/native/java_errors.h"
#include "qor.h"

namespace qor::jvm {
namespace {

using host::jni::GlobalRef;
using host::jni::JavaText;
using host::jni::JniHost;
using host::jni::LocalRef;

// One game and its host, behind the Java object's handle.
struct JvmGame {
  JvmGame(JNIEnv* env, jobject activity, jobject hostLog)
      : host(env, activity), log(env, hostLog) {}

  JniHost host;
  GlobalRef log;                // the Java QorLog, or null: the log goes to stderr
  jmethodID logLine = nullptr;  // QorLog.line(int, String)
  JavaVM* vm = nullptr;
  qor_game* game = nullptr;
  std::string failure;  // the last failed delivery, named for the game
  // The device's channels once audioFormat took them, else 0; read by the
  // audio thread.
  std::atomic<int> channels{0};
};

std::string Named(const host::jni::HostFailure& failure) {
  return failure.type + ": " + failure.description;
}

// The callbacks are called from C: nothing may be thrown out of them.
const char* OnEvent(void* user, const char* json, size_t length) noexcept {
  auto* self = static_cast<JvmGame*>(user);
  try {
    if (auto failure = self->host.Deliver(std::string_view(json, length))) {
      self->failure = Named(*failure);
      return self->failure.c_str();
    }
    return nullptr;
  } catch (...) {
    return "BridgeFailure: the JNI bridge could not deliver the message";
  }
}

void OnLog(void* user, qor_log_level level, const char* line, size_t length) noexcept {
  auto* self = static_cast<JvmGame*>(user);
  void* found = nullptr;
  if (self->log && self->vm->GetEnv(&found, JNI_VERSION_1_6) == JNI_OK) {
    auto* env = static_cast<JNIEnv*>(found);
    try {
      const JavaText& text = JavaText::Get(env);
      const LocalRef<jstring> message = text.NewString(env, std::string_view(line, length));
      if (message) {
        env->CallVoidMethod(self->log.Get(), self->logLine, static_cast<jint>(level),
                            message.Get());
      }
      if (!env->ExceptionCheck()) return;
      const host::jni::JavaFailure failure = text.TakeFailure(env);
      std::fprintf(stderr, "[qor] the host's log failed (%s)\n", failure.description.c_str());
    } catch (...) {
      if (env->ExceptionCheck()) env->ExceptionClear();
    }
  }
  // No Java log to write to on this thread: the process's standard error.
  std::fprintf(stderr, "[qor] %.*s\n", static_cast<int>(length), line);
}

JvmGame* GameOf(JNIEnv* env, jlong handle) {
  auto* game = reinterpret_cast<JvmGame*>(handle);
  if (game == nullptr) ThrowJava(env, "java/lang/IllegalStateException", "the game was stopped");
  return game;
}

// The launch request, read through the JNI bridge, and the game started on it.
jlong StartOn(JNIEnv* env, JvmGame* self) {
  if (self->log) {
    const LocalRef<jclass> type(env, env->GetObjectClass(self->log.Get()));
    self->logLine = env->GetMethodID(type.Get(), "line", "(ILjava/lang/String;)V");
    if (self->logLine == nullptr) {
      env->ExceptionClear();
      self->log.Release(env);  // not a QorLog after all: stderr
    }
  }

  const host::jni::LaunchRequest request = self->host.ReadLaunch();
  const std::string failure = request.failure ? Named(*request.failure) : std::string();
  qor_launch launch{};
  if (request.text) {
    launch.text = request.text->data();
    launch.length = request.text->size();
  }
  if (request.failure) launch.failure = failure.c_str();
  const qor_host host{&OnEvent, &OnLog, self};

  const qor_status status = qor_start(&launch, &host, &self->game);
  if (status != QOR_OK) {
    ThrowStatus(env, status);
    return 0;
  }
  return reinterpret_cast<jlong>(self);
}

void Free(JNIEnv* env, JvmGame* self) {
  self->host.Release(env);
  self->log.Release(env);
  delete self;
}

jlong Start(JNIEnv* env, jclass, jobject activity, jobject log) {
  JvmGame* self = Guarded(env, static_cast<JvmGame*>(nullptr), [&] {
    auto* made = new JvmGame(env, activity, log);
    env->GetJavaVM(&made->vm);
    return made;
  });
  if (self == nullptr) return 0;
  const jlong handle = Guarded(env, jlong{0}, [&] { return StartOn(env, self); });
  if (handle == 0) Free(env, self);
  return handle;
}

void Frames(JNIEnv* env, jclass, jlong handle, jint count, jfloat seconds) {
  JvmGame* self = GameOf(env, handle);
  if (self == nullptr) return;
  for (jint i = 0; i < count; ++i) {
    if (const qor_status status = qor_frame(self->game, seconds); status != QOR_OK) {
      ThrowStatus(env, status);
      return;
    }
  }
}

void Command(JNIEnv* env, jclass, jlong handle, jbyteArray name, jbyteArray text) {
  JvmGame* self = GameOf(env, handle);
  if (self == nullptr) return;
  if (name == nullptr || text == nullptr) {
    ThrowJava(env, "java/lang/NullPointerException", "a command needs a name and a text");
    return;
  }
  Guarded(env, 0, [&] {
    const std::string commandName = JavaText::Bytes(env, name);
    const std::string commandText = JavaText::Bytes(env, text);
    ThrowStatus(
        env, qor_command(self->game, commandName.c_str(), commandText.data(), commandText.size()));
    return 0;
  });
}

void ApplicationPause(JNIEnv* env, jclass, jlong handle, jboolean paused) {
  if (JvmGame* self = GameOf(env, handle)) {
    ThrowStatus(env, qor_application_pause(self->game, paused != JNI_FALSE));
  }
}

void SetAutopilot(JNIEnv* env, jclass, jlong handle, jboolean on) {
  if (JvmGame* self = GameOf(env, handle))
    ThrowStatus(env, qor_autopilot(self->game, on != JNI_FALSE));
}

void Surface(JNIEnv* env, jclass, jlong handle, jint width, jint height) {
  if (JvmGame* self = GameOf(env, handle)) ThrowStatus(env, qor_surface(self->game, width, height));
}

void Pointer(JNIEnv* env, jclass, jlong handle, jint phase, jint id, jfloat x, jfloat y) {
  JvmGame* self = GameOf(env, handle);
  if (self == nullptr) return;
  if (phase < QOR_POINTER_DOWN || phase > QOR_POINTER_CANCEL) {
    ThrowJava(env, "java/lang/IllegalArgumentException", "no such pointer phase");
    return;
  }
  ThrowStatus(env, qor_pointer(self->game, static_cast<qor_pointer_phase>(phase), id, x, y));
}

void Key(JNIEnv* env, jclass, jlong handle, jint key, jboolean down) {
  JvmGame* self = GameOf(env, handle);
  if (self == nullptr) return;
  if (key < QOR_KEY_LEFT || key > QOR_KEY_BACK) {
    ThrowJava(env, "java/lang/IllegalArgumentException", "no such key");
    return;
  }
  ThrowStatus(env, qor_key(self->game, static_cast<qor_key_code>(key), down != JNI_FALSE));
}

void Render(JNIEnv* env, jclass, jlong handle, jint framebuffer) {
  if (JvmGame* self = GameOf(env, handle)) {
    ThrowStatus(env, qor_render(self->game, static_cast<unsigned>(framebuffer)));
  }
}

void GraphicsLost(JNIEnv* env, jclass, jlong handle) {
  if (JvmGame* self = GameOf(env, handle)) ThrowStatus(env, qor_graphics_lost(self->game));
}

void AudioFormat(JNIEnv* env, jclass, jlong handle, jint sampleRate, jint channels) {
  JvmGame* self = GameOf(env, handle);
  if (self == nullptr) return;
  const qor_status status = qor_audio_format(self->game, sampleRate, channels);
  if (status == QOR_OK) self->channels.store(channels, std::memory_order_release);
  ThrowStatus(env, status);
}

// The audio thread's call: it never blocks, and the samples are written in
// place (a critical region makes no copy and calls no other JNI function).
jint AudioRead(JNIEnv* env, jclass, jlong handle, jfloatArray samples) {
  JvmGame* self = GameOf(env, handle);
  if (self == nullptr) return 0;
  if (samples == nullptr) {
    ThrowJava(env, "java/lang/NullPointerException", "audioRead needs an array");
    return 0;
  }
  const int channels = self->channels.load(std::memory_order_acquire);
  if (channels == 0) return 0;
  const auto frames =
      static_cast<size_t>(env->GetArrayLength(samples)) / static_cast<size_t>(channels);
  if (frames == 0) return 0;
  void* floats = env->GetPrimitiveArrayCritical(samples, nullptr);
  if (floats == nullptr) return 0;  // the JVM's OutOfMemoryError is on its way
  const size_t read = qor_audio_read(self->game, static_cast<float*>(floats), frames);
  env->ReleasePrimitiveArrayCritical(samples, floats, 0);
  return static_cast<jint>(read);
}

void Adopt(JNIEnv* env, jclass, jlong handle) {
  if (JvmGame* self = GameOf(env, handle)) ThrowStatus(env, qor_adopt(self->game));
}

// Any thread: the bridge guards its activity. The Java side keeps the game
// from being stopped meanwhile.
void SetActivity(JNIEnv* env, jclass, jlong handle, jobject activity) {
  if (JvmGame* self = GameOf(env, handle)) {
    Guarded(env, 0, [&] {
      self->host.SetActivity(env, activity);
      return 0;
    });
  }
}

void Stop(JNIEnv* env, jclass, jlong handle) {
  JvmGame* self = GameOf(env, handle);
  if (self == nullptr) return;
  const qor_status status = qor_stop(self->game);
  // Refused from another thread or from inside a callback, the game runs on;
  // otherwise it is gone (a failure while tearing it down included).
  if (status == QOR_WRONG_THREAD || status == QOR_BUSY) {
    ThrowStatus(env, status);
    return;
  }
  Free(env, self);
}

}  // namespace

bool RegisterGameNatives(JNIEnv* env) {
  const LocalRef<jclass> type(env, env->FindClass("qor/QorGame"));
  if (!type) return false;
  static const JNINativeMethod methods[] = {
      {const_cast<char*>("nativeStart"), const_cast<char*>("(Ljava/lang/Object;Lqor/QorLog;)J"),
       reinterpret_cast<void*>(&Start)},
      {const_cast<char*>("nativeFrames"), const_cast<char*>("(JIF)V"),
       reinterpret_cast<void*>(&Frames)},
      {const_cast<char*>("nativeCommand"), const_cast<char*>("(J[B[B)V"),
       reinterpret_cast<void*>(&Command)},
      {const_cast<char*>("nativeApplicationPause"), const_cast<char*>("(JZ)V"),
       reinterpret_cast<void*>(&ApplicationPause)},
      {const_cast<char*>("nativeAutopilot"), const_cast<char*>("(JZ)V"),
       reinterpret_cast<void*>(&SetAutopilot)},
      {const_cast<char*>("nativeSurface"), const_cast<char*>("(JII)V"),
       reinterpret_cast<void*>(&Surface)},
      {const_cast<char*>("nativePointer"), const_cast<char*>("(JIIFF)V"),
       reinterpret_cast<void*>(&Pointer)},
      {const_cast<char*>("nativeKey"), const_cast<char*>("(JIZ)V"), reinterpret_cast<void*>(&Key)},
      {const_cast<char*>("nativeRender"), const_cast<char*>("(JI)V"),
       reinterpret_cast<void*>(&Render)},
      {const_cast<char*>("nativeGraphicsLost"), const_cast<char*>("(J)V"),
       reinterpret_cast<void*>(&GraphicsLost)},
      {const_cast<char*>("nativeAudioFormat"), const_cast<char*>("(JII)V"),
       reinterpret_cast<void*>(&AudioFormat)},
      {const_cast<char*>("nativeAudioRead"), const_cast<char*>("(J[F)I"),
       reinterpret_cast<void*>(&AudioRead)},
      {const_cast<char*>("nativeAdopt"), const_cast<char*>("(J)V"),
       reinterpret_cast<void*>(&Adopt)},
      {const_cast<char*>("nativeSetActivity"), const_cast<char*>("(JLjava/lang/Object;)V"),
       reinterpret_cast<void*>(&SetActivity)},
      {const_cast<char*>("nativeStop"), const_cast<char*>("(J)V"), reinterpret_cast<void*>(&Stop)},
  };
  return env->RegisterNatives(type.Get(), methods, sizeof methods / sizeof methods[0]) == JNI_OK;
}

}  // namespace qor::jvm
