#include "engine/core/SceneNode.h"

#include "engine/core/Scene.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {
// One counter for every node of every scene: a stamp taken later is always larger, so the
// largest stamp up a node's chain changes whenever anything in that chain changes.
uint64_t NextChangeStamp() {
  static uint64_t counter = 1;
  return ++counter;
}
// A node's first component or child makes room for a few: parts are made and destroyed many
// times a second, and growing each list one size at a time allocated at every step.
constexpr size_t kFirstRoom = 4;

}  // namespace

SceneNode::SceneNode(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

SceneNode::~SceneNode() = default;

SceneNode* SceneNode::Parent() const {
  return (parent_ && parent_ != scene_->root_.get()) ? parent_ : nullptr;
}

SceneNode& SceneNode::Root() {
  SceneNode* n = this;
  while (SceneNode* p = n->Parent()) n = p;
  return *n;
}

bool SceneNode::IsDescendantOf(const SceneNode& ancestor) const {
  for (const SceneNode* n = Parent(); n; n = n->Parent())
    if (n == &ancestor) return true;
  return false;
}

SceneNode& SceneNode::CreateChild(std::string name) { return scene_->CreateNode(std::move(name), this); }

SceneNode* SceneNode::FindChild(const std::string& name) const {
  for (const auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

void SceneNode::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  const int from = siblingIndex_;
  const int last = static_cast<int>(siblings.size()) - 1;
  const int to = std::clamp(index, 0, last);
  if (from == to) return;
  // Only the nodes between the two places move, each by one.
  const auto first = siblings.begin();
  if (from < to)
    std::rotate(first + from, first + from + 1, first + to + 1);
  else
    std::rotate(first + to, first + from, first + from + 1);
  parent_->RenumberChildren(static_cast<size_t>(std::min(from, to)), static_cast<size_t>(std::max(from, to)) + 1);
  ++parent_->childrenVersion_;
}

void SceneNode::AppendChild(std::unique_ptr<SceneNode> child) {
  child->parent_ = this;
  child->siblingIndex_ = static_cast<int>(children_.size());
  if (children_.empty()) children_.reserve(kFirstRoom);
  children_.push_back(std::move(child));
  ++childrenVersion_;
}

std::unique_ptr<SceneNode> SceneNode::DetachChild(SceneNode& child) {
  const size_t at = static_cast<size_t>(child.siblingIndex_);
  if (child.parent_ != this || at >= children_.size() || children_[at].get() != &child)
    throw std::logic_error("DetachChild: node '" + child.name_ + "' is not a child of '" + name_ + "'");
  std::unique_ptr<SceneNode> owned = std::move(children_[at]);
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(at));
  RenumberChildren(at, children_.size());
  ++childrenVersion_;
  owned->siblingIndex_ = 0;
  return owned;
}

void SceneNode::RenumberChildren(size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) children_[i]->siblingIndex_ = static_cast<int>(i);
}

void SceneNode::SetParent(SceneNode* parent, bool worldPositionStays) {
  SceneNode* target = parent ? parent : scene_->root_.get();
  if (target == parent_) return;
  if (target == this || target->IsDescendantOf(*this))
    throw std::logic_error("SetParent: node '" + name_ + "' cannot be moved below itself");
  if (&target->GetScene() != scene_) throw std::logic_error("SetParent: node '" + name_ + "' belongs to another scene");

  const Vec3 worldPos = Position();
  const Quat worldRot = Rotation();
  const Vec3 worldScale = LossyScale();
  const bool wasActive = activeInHierarchy_;

  target->AppendChild(parent_->DetachChild(*this));

  if (worldPositionStays) {
    // Keep the world pose: express it in the new parent's space.
    const SceneNode* p = Parent();
    if (p) {
      localPosition_ = p->InverseTransformPoint(worldPos);
      localRotation_ = glm::normalize(glm::inverse(p->Rotation()) * worldRot);
      const Vec3 ps = p->LossyScale();
      localScale_ = Vec3(ps.x != 0.f ? worldScale.x / ps.x : 0.f, ps.y != 0.f ? worldScale.y / ps.y : 0.f,
                         ps.z != 0.f ? worldScale.z / ps.z : 0.f);
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
  }
  MarkTransformDirty();
  RefreshActiveInHierarchy();
  scene_->ActivityChanged(*this, wasActive);
}

void SceneNode::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (parent_) ++parent_->childrenVersion_;
  const bool wasActive = activeInHierarchy_;
  RefreshActiveInHierarchy();
  scene_->ActivityChanged(*this, wasActive);
}

void SceneNode::RefreshActiveInHierarchy() {
  const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  const bool now = activeSelf_ && parentActive;
  activeInHierarchy_ = now;
  // A child switched off itself is inactive, and so is all below it, whatever this node is.
  for (auto& c : children_)
    if (c->activeSelf_ || c->activeInHierarchy_) c->RefreshActiveInHierarchy();
}

void SceneNode::SetLayer(int layer) {
  if (layer < 0 || layer > 31) throw std::out_of_range("SetLayer: layer of node '" + name_ + "' must be 0..31");
  layer_ = layer;
  changeStamp_ = NextChangeStamp();  // physics re-reads filters on version change
}

uint64_t SceneNode::TransformVersion() const {
  // Physics asks this of every collider in every step: the raw parent chain is walked, the
  // scene's invisible root included (its stamp never changes: nothing moves it).
  uint64_t v = changeStamp_;
  for (const SceneNode* p = parent_; p; p = p->parent_) v = std::max(v, p->changeStamp_);
  return v;
}

void SceneNode::MarkTransformDirty() {
  changeStamp_ = NextChangeStamp();
  PropagateDirty();
}

void SceneNode::PropagateDirty() {
  // A dirty node's descendants are dirty already (a node is only cleaned after its parent),
  // so the walk stops there: moving a big subtree every frame costs one node when nobody read
  // its world transforms in between.
  if (worldDirty_) return;
  worldDirty_ = true;
  for (auto& c : children_) c->PropagateDirty();
}

void SceneNode::UpdateWorld() const {
  if (!worldDirty_) return;
  // translate * rotate * scale, written out: the two products with the translation and the
  // scale matrices only copy and scale columns (the other terms are zeros), so this gives
  // the same numbers for a third of the work.
  const glm::mat3 r = glm::mat3_cast(localRotation_);
  Mat4 local(1.f);
  local[0] = Vec4(r[0] * localScale_.x, 0.f);
  local[1] = Vec4(r[1] * localScale_.y, 0.f);
  local[2] = Vec4(r[2] * localScale_.z, 0.f);
  local[3] = Vec4(localPosition_, 1.f);
  if (const SceneNode* p = Parent()) {
    p->UpdateWorld();
    world_ = p->world_ * local;
    worldRotation_ = glm::normalize(p->worldRotation_ * localRotation_);
    worldScale_ = p->worldScale_ * localScale_;
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  worldInverseValid_ = false;
  worldDirty_ = false;
}

void SceneNode::SetLocalPosition(Vec3 position) {
  localPosition_ = position;
  MarkTransformDirty();
}

void SceneNode::SetLocalRotation(Quat rotation) {
  localRotation_ = glm::normalize(rotation);
  MarkTransformDirty();
}

void SceneNode::SetLocalScale(Vec3 scale) {
  localScale_ = scale;
  MarkTransformDirty();
}

Vec3 SceneNode::Position() const {
  UpdateWorld();
  return Vec3(world_[3]);
}

void SceneNode::SetPosition(Vec3 position) {
  if (const SceneNode* p = Parent())
    localPosition_ = p->InverseTransformPoint(position);
  else
    localPosition_ = position;
  MarkTransformDirty();
}

Quat SceneNode::Rotation() const {
  UpdateWorld();
  return worldRotation_;
}

void SceneNode::SetRotation(Quat rotation) {
  if (const SceneNode* p = Parent())
    localRotation_ = glm::normalize(glm::inverse(p->Rotation()) * rotation);
  else
    localRotation_ = glm::normalize(rotation);
  MarkTransformDirty();
}

void SceneNode::SetPositionAndRotation(Vec3 position, Quat rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

Vec3 SceneNode::LossyScale() const {
  UpdateWorld();
  return worldScale_;
}

const Mat4& SceneNode::LocalToWorld() const {
  UpdateWorld();
  return world_;
}

const Mat4& SceneNode::InverseWorld() const {
  UpdateWorld();
  if (!worldInverseValid_) {
    worldInverse_ = glm::inverse(world_);
    worldInverseValid_ = true;
  }
  return worldInverse_;
}

Mat4 SceneNode::WorldToLocal() const { return InverseWorld(); }

Vec3 SceneNode::TransformPoint(Vec3 local) const { return Vec3(LocalToWorld() * Vec4(local, 1.f)); }

Vec3 SceneNode::InverseTransformPoint(Vec3 world) const { return Vec3(InverseWorld() * Vec4(world, 1.f)); }

void SceneNode::LookAt(Vec3 worldPoint, Vec3 worldUp) {
  const Vec3 d = worldPoint - Position();
  if (glm::length(d) < 1e-6f) return;
  SetRotation(LookRotation(d, worldUp));
}

void SceneNode::Attach(std::unique_ptr<Component> component) {
  component->node_ = this;
  Component& ref = *component;
  if (components_.empty()) components_.reserve(kFirstRoom);
  components_.push_back(std::move(component));
  scene_->OnComponentAttached(ref);
}

}  // namespace engine
