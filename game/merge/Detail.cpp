#include "game/merge/Detail.h"

#include "engine/view/SceneCamera.h"
#include "game/merge/Slot.h"

namespace Plugins::Code::Merge {

void Detail::Init(int level) { _level = level; }
void Detail::SetSlot(Merge::Slot& slot) { _slot = &slot; }
int Detail::MaxLevel() const { return 0; }
void Detail::GetMeshes() {}
void Detail::Inject(engine::InjectionContainer&) {}
void Detail::OnBeginDrag(const engine::PointerEvent&) {}
void Detail::OnDrag(const engine::PointerEvent&) {}
void Detail::OnEndDrag(const engine::PointerEvent&) {}
void Detail::ReturnToSlot() {}

}  // namespace Plugins::Code::Merge
