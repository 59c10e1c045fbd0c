#include "platform/services/store.h"

namespace engine::Store {

namespace {
bool g_available = false;  // no target of ours has a store yet
}  // namespace

bool Available() { return g_available; }
void SetAvailable(bool available) { g_available = available; }

}  // namespace engine::Store
