#include "game/ui/DetailUIView.h"

namespace Plugins::Code::UI {

void DetailUIView::Init(int level) { _level = level; }
void DetailUIView::Inject(engine::InjectionContainer&) {}
void DetailUIView::OnClick() {}
void DetailUIView::Lock(int) {}

}  // namespace Plugins::Code::UI
