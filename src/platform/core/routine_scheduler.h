// The routine scheduler behind Component::StartCoroutine; the world resumes routines once a frame.
#pragma once

#include <cstddef>

#include "platform/core/routine.h"

namespace engine {
class Component;
namespace detail {
RoutineId Start(Component* owner, Routine routine);
void Stop(RoutineId id);
void StopAll(const Component* owner);
void ResumeAll();
void StopEverything();
size_t Count();
}  // namespace detail
}  // namespace engine
