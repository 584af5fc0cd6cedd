#include "game/merge/DetailBox.h"

namespace Plugins::Code::Merge {

void DetailBox::AddDetail(Detail&, bool) {}
void DetailBox::AddDetail(int, bool) {}
void DetailBox::OnPointerClick(const engine::PointerEvent&) {}
void DetailBox::Inject(engine::InjectionContainer&) {}
void DetailBox::OnStart() {}

}  // namespace Plugins::Code::Merge
