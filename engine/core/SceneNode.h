// An object of the scene graph: a transform in a tree (local and world position, rotation,
// scale), its own active flag, a physics layer, and the components attached to it.
// Nodes are created and owned by their Scene; keep Handle<SceneNode> across frames.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

class Scene;

class SceneNode final : public Object {
 public:
  ~SceneNode() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Scene& GetScene() const { return *scene_; }

  // --- hierarchy -------------------------------------------------------------------------
  // The parent node, or null for a node at the top of the scene.
  SceneNode* Parent() const;
  // Moves this node under `parent` (null: top of the scene), keeping its world pose when
  // `worldPositionStays`. Components change activity as the new place dictates.
  void SetParent(SceneNode* parent, bool worldPositionStays = true);
  size_t ChildCount() const { return children_.size(); }
  SceneNode& Child(size_t index) const { return *children_.at(index); }
  SceneNode* FindChild(const std::string& name) const;
  const std::vector<std::unique_ptr<SceneNode>>& Children() const { return children_; }
  // The node's place among its parent's children; kept up to date by every change of the
  // children, so asking costs nothing (lists sorted by it compare indices, not scan).
  int SiblingIndex() const { return parent_ ? siblingIndex_ : 0; }
  // Moves the node to `index` (clamped) among its siblings; the others keep their order.
  void SetSiblingIndex(int index);
  // Changes whenever the children change: one comes, goes, moves, is switched on or off, or is
  // about to be destroyed. A layout of the children need not run again while it stays.
  uint64_t ChildrenVersion() const { return childrenVersion_; }
  // The topmost ancestor (this node when it has no parent).
  SceneNode& Root();
  bool IsDescendantOf(const SceneNode& ancestor) const;
  // Creates a child node (the scene's CreateNode with this node as parent).
  SceneNode& CreateChild(std::string name);

  // Visits this node and every descendant, depth first, a node before its children.
  template <class F>
  void Walk(F&& visit) {
    visit(*this);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->Walk(visit);
  }

  // --- activity --------------------------------------------------------------------------
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Physics layer, 0..31.
  int Layer() const { return layer_; }
  void SetLayer(int layer);

  // --- transform -------------------------------------------------------------------------
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 position);
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat rotation);
  Vec3 LocalEulerAngles() const { return QuatToEuler(localRotation_); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(EulerToQuat(degrees)); }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 scale);

  Vec3 Position() const;
  void SetPosition(Vec3 position);
  Quat Rotation() const;
  void SetRotation(Quat rotation);
  Vec3 EulerAngles() const { return QuatToEuler(Rotation()); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(EulerToQuat(degrees)); }
  // World scale, ignoring any skew that rotated non-uniform parents would add.
  Vec3 LossyScale() const;
  void SetPositionAndRotation(Vec3 position, Quat rotation);

  const Mat4& LocalToWorld() const;
  Mat4 WorldToLocal() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
  Vec3 Forward() const { return Rotation() * kVecForward; }
  Vec3 Right() const { return Rotation() * kVecRight; }
  Vec3 Up() const { return Rotation() * kVecUp; }
  // Turns the node so that its forward axis points at `worldPoint`.
  void LookAt(Vec3 worldPoint, Vec3 worldUp = kVecUp);
  // Changes whenever this node's world transform may have changed (its own, a parent's or an
  // ancestor's change, or a move to another parent): the largest change stamp up the chain.
  uint64_t TransformVersion() const;

  // --- components ------------------------------------------------------------------------
  template <class T, class... A>
  T& AddComponent(A&&... args) {
    auto owned = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }

  // The first component of this node that is a T (a class or an interface), or null.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = As<T>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = As<T>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, this node first; inactive nodes only when `includeInactive`.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // This node first, then each ancestor.
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneNode* n = this; n; n = n->Parent())
      if (T* t = n->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class Scene;
  SceneNode(Scene& scene, std::string name);

  // `c` as a T, or null. A final T has no subclasses, so comparing the dynamic type says the
  // same as a cast, far cheaper than a dynamic_cast that fails after searching a hierarchy
  // with interfaces (hit tests ask every UI node for its rect and canvas).
  template <class T>
  static T* As(Component* c) {
    if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>)
      return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    else
      return dynamic_cast<T*>(c);
  }

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (auto* t = As<T>(c.get())) out.push_back(t);
    for (const auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
  }

  void Attach(std::unique_ptr<Component> component);
  // The children list changes only through these two, which keep every sibling index.
  void AppendChild(std::unique_ptr<SceneNode> child);
  std::unique_ptr<SceneNode> DetachChild(SceneNode& child);
  void RenumberChildren(size_t from, size_t to);
  void MarkTransformDirty();
  void PropagateDirty();
  void UpdateWorld() const;
  const Mat4& InverseWorld() const;
  void RefreshActiveInHierarchy();

  Scene* scene_;
  std::string name_;
  SceneNode* parent_ = nullptr;  // the scene's root node for top-level nodes
  std::vector<std::unique_ptr<SceneNode>> children_;
  int siblingIndex_ = 0;  // index in parent_->children_
  uint64_t childrenVersion_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  int layer_ = 0;

  Vec3 localPosition_{0.f};
  Quat localRotation_ = QuatIdentity();
  Vec3 localScale_{1.f};
  mutable Mat4 world_{1.f};
  // inverse(world_), worked out when first asked for after world_ changed: tweens moving
  // several children of one node in world space would otherwise invert it for each.
  mutable Mat4 worldInverse_{1.f};
  mutable bool worldInverseValid_ = false;
  mutable Quat worldRotation_ = QuatIdentity();
  mutable Vec3 worldScale_{1.f};
  mutable bool worldDirty_ = true;
  uint64_t changeStamp_ = 1;  // from one scene-wide counter, so stamps only grow
};

}  // namespace engine
