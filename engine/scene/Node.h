#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Ref.h"
#include "scene/Action.h"
#include "scene/Types.h"

namespace engine {

class Renderer;
class Scene;

// The tree of everything on screen. Positions are in points, y up, relative to the parent's bottom-left corner;
// the anchor is the point of the node (as a fraction of its content size) that sits at its position.
// Rotation is in degrees, clockwise; rotationY turns the node about its vertical axis under the perspective camera.
class Node : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  static Ptr<Node> create();
  Node();
  ~Node() override;

  // Tree.
  void addChild(Node* child);
  // Containers that place their children elsewhere (scroll views, layouts) override these two.
  virtual void addChild(Node* child, int localZ);
  void addChild(Node* child, int localZ, int tag);
  void addChild(Node* child, int localZ, const std::string& name);
  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeAllChildren(bool cleanup = true);
  void removeFromParent(bool cleanup = true);
  Node* parent() const { return parent_; }
  const std::vector<Ptr<Node>>& children() const { return children_; }
  Node* childByTag(int tag) const;
  Node* childByName(const std::string& name) const;
  // The scene this node is in, or nullptr.
  Scene* scene() const;

  int localZ() const { return localZ_; }
  void setLocalZ(int z);
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  const std::string& name() const { return name_; }
  void setName(const std::string& name) { name_ = name; }

  // Geometry.
  Vec2 position() const { return position_; }
  void setPosition(Vec2 p);
  void setPosition(float x, float y) { setPosition({x, y}); }
  // A position given as a fraction of the parent's content size.
  void setNormalizedPosition(Vec2 fraction);
  float positionZ() const { return positionZ_; }
  void setPositionZ(float z);
  Vec2 anchor() const { return anchor_; }
  void setAnchor(Vec2 a);
  Size contentSize() const { return contentSize_; }
  virtual void setContentSize(Size s);
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  float scale() const { return scaleX_; }
  void setScale(float s) { setScale(s, s); }
  void setScale(float sx, float sy);
  void setScaleX(float sx) { setScale(sx, scaleY_); }
  void setScaleY(float sy) { setScale(scaleX_, sy); }
  float rotation() const { return rotation_; }
  void setRotation(float degrees);
  float rotationY() const { return rotationY_; }
  void setRotationY(float degrees);

  // Own box in the parent's space (the axis-aligned bounds of the transformed content rectangle).
  Rect boundingBox() const;
  // Box on the screen (world space), used by hit tests and the playtest driver.
  Rect worldBoundingBox() const;
  const Mat4& localTransform() const;
  Mat4 worldTransform() const;
  Vec2 convertToWorldSpace(Vec2 local) const;
  // World point to this node's space; with perspective the screen ray is met with the node's plane.
  Vec2 convertToNodeSpace(Vec2 world) const;
  Vec2 convertToWorldSpaceAR(Vec2 local) const { return convertToWorldSpace(local + anchorInPoints()); }
  Vec2 anchorInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }
  // Whether a world point falls inside the content rectangle.
  bool hitTest(Vec2 world) const;

  // Appearance. Colour and opacity cascade to children unless a node opts out.
  bool isVisible() const { return visible_; }
  virtual void setVisible(bool v) { visible_ = v; }
  // Visible itself and every ancestor.
  bool isVisibleOnScreen() const;
  Color3B color() const { return color_; }
  void setColor(Color3B c);
  uint8_t opacity() const { return opacity_; }
  void setOpacity(uint8_t o);
  Color3B displayedColor() const { return displayedColor_; }
  uint8_t displayedOpacity() const { return displayedOpacity_; }
  void setCascadeColor(bool on);
  void setCascadeOpacity(bool on);

  // Life on stage.
  bool isRunning() const { return running_; }
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  virtual void onExitTransitionDidStart();
  virtual void onExit();
  // Hooks for code that owns the node but does not subclass it.
  std::function<void()> onEnterHook, onExitHook;
  // Stops actions and schedules of this node and its subtree.
  virtual void cleanup();

  // Actions (run while the node is on stage; ended with it).
  Action* run(Ptr<Action> action);
  void stopAllActions();
  void stopActionByTag(int tag);
  Action* actionByTag(int tag) const;
  size_t runningActionCount() const;

  // Schedules (run while the node is on stage).
  using Callback = std::function<void(float)>;
  void schedule(Callback callback, float interval, const std::string& key);
  void schedule(Callback callback, float interval, unsigned repeat, float delay, const std::string& key);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  void unscheduleAll();
  // Calls update(dt) every frame.
  void scheduleUpdate();
  virtual void update(float) {}

  // Drawing.
  virtual void visit(Renderer& renderer, const Mat4& parentTransform, bool parentVisible = true);
  virtual void draw(Renderer&, const Mat4&) {}
  // Every node of this subtree in drawing order, hidden ones too.
  virtual void collectInDrawOrder(std::vector<Node*>& out);

  // Who made this node and from what (a file or frame name), shown by the playtest driver.
  const std::string& source() const { return source_; }
  void setSource(std::string s) { source_ = std::move(s); }
  // A number unique to this node for the whole run.
  uint64_t serial() const { return serial_; }
  // Extra fields for the playtest driver's node list, as JSON members without braces.
  virtual std::string describe() const { return {}; }

 protected:
  void sortChildren();
  virtual void updateDisplayedColor(Color3B parentColor);
  virtual void updateDisplayedOpacity(uint8_t parentOpacity);
  // Called after any change of colour or opacity as shown.
  virtual void onDisplayedColorChanged() {}

 private:
  void insertChild(Node* child, int localZ);
  void detachChild(size_t index, bool cleanup);

  Node* parent_ = nullptr;
  std::vector<Ptr<Node>> children_;
  bool childrenSorted_ = true;
  int localZ_ = 0;
  uint32_t orderOfArrival_ = 0;
  int tag_ = kInvalidTag;
  std::string name_;
  std::string source_;

  Vec2 position_{0, 0};
  float positionZ_ = 0;
  Vec2 anchor_{0, 0};
  Size contentSize_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0, rotationY_ = 0;
  mutable Mat4 localTransform_{1.f};
  mutable bool transformDirty_ = true;

  bool visible_ = true;
  Color3B color_, displayedColor_;
  uint8_t opacity_ = 255, displayedOpacity_ = 255;
  bool cascadeColor_ = true, cascadeOpacity_ = true;

  bool running_ = false;
  uint64_t serial_;
};

}  // namespace engine
