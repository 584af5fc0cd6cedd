#include "game/ui/DetailBoxView.h"

#include "game/ui/DetailUIView.h"

namespace Plugins::Code::UI {

DetailBoxView::DetailBoxView() = default;
DetailBoxView::~DetailBoxView() = default;
void DetailBoxView::AddDetail(int) {}
void DetailBoxView::RemoveDetail(DetailUIView&) {}
DetailUIView* DetailBoxView::GetFirstDetail() { return nullptr; }
std::vector<DetailUIView*> DetailBoxView::Entries() { return {}; }
void DetailBoxView::Show(bool) {}
void DetailBoxView::Hide(bool) {}
bool DetailBoxView::IsOpen() const { return false; }
void DetailBoxView::Inject(engine::InjectionContainer&) {}
void DetailBoxView::OnCreate() {}
void DetailBoxView::OnStart() {}
void DetailBoxView::Sort() {}
void DetailBoxView::Prune() {}

}  // namespace Plugins::Code::UI
