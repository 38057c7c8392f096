// The frame loop of Scene: one frame as an ordered list of phases (see
// scene.h for the order and why destruction goes last).

#include <algorithm>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/echo_text.h"
#include "engine/core/log.h"
#include "engine/core/type_name.h"
#include "engine/input/input_state.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace qor::engine {
namespace {

// Component::IsActiveAndEnabled, spelled out where the frame asks it of every
// behaviour and system in every phase.
inline bool TakesPart(const Component& component) {
  return component.IsEnabled() && component.IsAttached() &&
         component.GetNode().IsActiveInHierarchy() && !component.GetNode().IsTemplate();
}

// The host's own words in a log line. A control character is escaped, so the
// warning stays one line and drives no terminal; every other byte, UTF-8
// included, is kept as the host sent it. A long text is cut where a
// character begins.
std::string LoggedWords(std::string_view text) {
  size_t kept = std::min(text.size(), EchoMaxChars);
  while (kept > 0 && kept < text.size() && (static_cast<unsigned char>(text[kept]) & 0xc0) == 0x80)
    --kept;
  std::string words;
  for (size_t i = 0; i < kept; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7f) {
      words += EchoText(text.substr(i, 1));
    } else {
      words += text[i];
    }
  }
  if (kept < text.size()) words += "...";
  return words;
}

}  // namespace

void Scene::RunFrame(float unscaledDelta) {
  clock_.Advance(unscaledDelta);
  // Behaviours read the pointer in this scene's screen pixels, also after a
  // change of render resolution in the middle of the frame.
  GlobalInput().ReportIn(&display_);
  // Starts first: a command queued before a behaviour's first frame (a host
  // that says Leave at once) reaches it started, rather than a behaviour that
  // has nothing yet to apply it to.
  RunPendingStarts();
  DeliverHostMessages();
  RunBehaviours(&Behaviour::OnFrame, "OnFrame");
  RunAnimation();
  RunBehaviours(&Behaviour::OnAfterAnimation, "OnAfterAnimation");
  RunFrameSystems();
  RunDueDestroys();
  FlushDestroyed();
}

void Scene::DeliverHostMessages() {
  if (hostCommands_.Empty()) return;
  hostCommands_.TakeAll(deliveries_);
  for (const HostMessage& message : deliveries_) {
    if (message.kind != HostMessage::Kind::Command) {
      const bool paused = message.kind == HostMessage::Kind::Pause;
      for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* behaviour = behaviours_[i];
        if (behaviour == nullptr || !behaviour->started_ || !TakesPart(*behaviour)) continue;
        Contain(*behaviour, "OnApplicationPause",
                [behaviour, paused] { behaviour->OnApplicationPause(paused); });
      }
      continue;
    }

    const HostCommand& command = message.command;
    bool handled = false;
    auto deliver = [&](Behaviour& behaviour) {
      Contain(behaviour, "OnHostCommand", [&] {
        if (behaviour.OnHostCommand(command.command, command.argument)) handled = true;
      });
    };
    if (Node* node = FindNode(command.target)) {
      // Collected first: a command may add components to the node.
      std::vector<Behaviour*> targets;
      for (const auto& component : node->components_) {
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) targets.push_back(behaviour);
      }
      for (Behaviour* behaviour : targets) deliver(*behaviour);
    } else {
      for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* behaviour = behaviours_[i];
        if (behaviour != nullptr && ShortTypeName(typeid(*behaviour)) == command.target) {
          deliver(*behaviour);
          break;
        }
      }
    }
    if (!handled) {
      LogWarning("host command " + LoggedWords(command.command) + "(\"" +
                 LoggedWords(command.argument) + "\") for " + LoggedWords(command.target) +
                 " reached no behaviour that knows it");
    }
  }
}

void Scene::RunPendingStarts() {
  // Indexing: a starting behaviour may create others, which start here too.
  bool anyStarted = false;
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {
    Behaviour* behaviour = pendingStarts_[i];
    if (behaviour == nullptr || !TakesPart(*behaviour)) continue;
    pendingStarts_[i] = nullptr;
    behaviour->started_ = true;
    anyStarted = true;
    Contain(*behaviour, "OnStart", [behaviour] { behaviour->OnStart(); });
  }
  if (anyStarted) std::erase(pendingStarts_, nullptr);
}

void Scene::RunBehaviours(void (Behaviour::*callback)(), const char* what) {
  // Indexing, not iterators: a callback may create behaviours, which join
  // the list (and wait for their start) without invalidating the walk.
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* behaviour = behaviours_[i];
    if (behaviour == nullptr || !behaviour->started_ || !TakesPart(*behaviour)) continue;
    if (presentationSkipped_ && behaviour->OnlyPresents()) continue;
    Contain(*behaviour, what, [behaviour, callback] { (behaviour->*callback)(); });
  }
}

void Scene::RunAnimation() {
  const float deltaTime = clock_.DeltaTime();
  if (presentationSkipped_) {
    // No pose is written, so the IK pass has nothing to work on.
    for (size_t i = 0; i < animationSystems_.size(); ++i) {
      AnimationSystem* system = animationSystems_[i];
      if (system == nullptr || !TakesPart(system->SystemComponent())) continue;
      Contain(system->SystemComponent(), "AdvanceUnseen",
              [system, deltaTime] { system->AdvanceUnseen(deltaTime); });
    }
    return;
  }
  for (size_t i = 0; i < animationSystems_.size(); ++i) {
    AnimationSystem* system = animationSystems_[i];
    if (system == nullptr || !TakesPart(system->SystemComponent())) continue;
    Contain(system->SystemComponent(), "SampleAnimation",
            [system, deltaTime] { system->SampleAnimation(deltaTime); });
  }
  RunBehaviours(&Behaviour::OnIkPass, "OnIkPass");
  for (size_t i = 0; i < animationSystems_.size(); ++i) {
    AnimationSystem* system = animationSystems_[i];
    if (system == nullptr || !TakesPart(system->SystemComponent())) continue;
    Contain(system->SystemComponent(), "ApplyAnimation", [system] { system->ApplyAnimation(); });
  }
}

void Scene::RunFrameSystems() {
  const float deltaTime = clock_.DeltaTime();
  for (auto& systems : frameSystems_) {
    for (size_t i = 0; i < systems.size(); ++i) {
      FrameSystem* system = systems[i];
      if (system == nullptr || !TakesPart(system->SystemComponent())) continue;
      Contain(system->SystemComponent(), "StepSystem",
              [system, deltaTime] { system->StepSystem(deltaTime); });
    }
  }
}

}  // namespace qor::engine
