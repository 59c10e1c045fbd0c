/*
 * Gives components their creation numbers, class numbers, enabled state and routines. The
 * transform, name and tag accessors read straight through owner_, so they need a component already
 * attached to an object. Changes of the enabled flag go through set_enabled, which tells the world
 * and runs the hooks only on an awake component of an active object.
 */
#include "platform/core/component.h"

#include "platform/core/routine_scheduler.h"
#include "platform/core/world.h"

namespace engine {

namespace {
uint64_t g_nextSeq = 1;
// Slot 0 holds null, so class numbers start at 1 and TypeOfKind(0) finds nothing.
std::vector<const std::type_info*>& Kinds() {
    static std::vector<const std::type_info*> kinds{nullptr};
    return kinds;
}
}  // namespace

namespace detail {
uint32_t NewKind(const std::type_info& type) {
    Kinds().push_back(&type);
    return uint32_t(Kinds().size() - 1);
}
const std::type_info* TypeOfKind(uint32_t kind) { return kind < Kinds().size() ? Kinds()[kind] : nullptr; }
}  // namespace detail

Component::Component() : seq_(g_nextSeq++) {}
uint64_t Component::nextCreationSeq() { return g_nextSeq; }
// A copy keeps the enabled flag but takes a new creation number and starts with no owner, not
// awake and without routines.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_), seq_(g_nextSeq++) {}

Component::~Component() {
    if (startedRoutines_) detail::StopAll(this);
}

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name; }
const std::string& Component::tag() const { return owner_->tag; }
bool Component::CompareTag(const std::string& t) const { return owner_ && owner_->tag == t; }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy() && !destroying_; }

void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is stored even when no hook can run yet.
    if (!owner_ || !owner_->activeInHierarchy() || !awoken_) return;
    // enableCalled_ keeps OnEnable and OnDisable in pairs.
    if (enabled && !enableCalled_) {
        World::Get().Listed(this, true);
        OnEnable();
    } else if (!enabled && enableCalled_) {
        World::Get().Listed(this, false);
        OnDisable();
    }
}

RoutineId Component::StartCoroutine(Routine routine) {
    if (!owner_ || !owner_->activeInHierarchy()) return 0;  // an inactive object runs no routines
    startedRoutines_ = true;
    return detail::Start(this, std::move(routine));
}
void Component::StopCoroutine(RoutineId id) { detail::Stop(id); }
void Component::StopAllCoroutines() {
    if (startedRoutines_) detail::StopAll(this);
}

}  // namespace engine
