#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Ref.h"
#include "core/Value.h"
#include "scene/Types.h"

namespace engine {

class Node;

// One finger on the screen, in world (screen) points.
struct Touch {
  int id = 0;
  Vec2 location, previousLocation;
};

struct CustomEvent {
  std::string name;
  Value data;
  void* userData = nullptr;
};

enum class Key { Back, Menu, Other };

// A listener is bound either to a node (scene-graph priority: the node drawn last hears first, and only while the
// node is on stage) or to a fixed priority (lower first; negative before the scene graph, positive after).
class EventListener : public Ref {
 public:
  enum class Kind { Touch, Custom, Keyboard };
  explicit EventListener(Kind kind) : kind_(kind) {}
  Kind kind() const { return kind_; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }
  Node* node() const { return node_; }
  int fixedPriority() const { return fixedPriority_; }

 private:
  friend class EventDispatcher;
  Kind kind_;
  bool enabled_ = true;
  bool paused_ = false;
  bool registered_ = false;
  Node* node_ = nullptr;
  int fixedPriority_ = 0;
  uint64_t order_ = 0;
};

// Touches one by one: a listener claims a touch by returning true from onBegan, then hears its moves and end.
class TouchListener : public EventListener {
 public:
  static Ptr<TouchListener> create();
  TouchListener() : EventListener(Kind::Touch) {}
  // A claiming, swallowing listener keeps the touch from the listeners after it.
  void setSwallowTouches(bool on) { swallow_ = on; }
  Ptr<TouchListener> clone() const;

  std::function<bool(Touch&)> onBegan;
  std::function<void(Touch&)> onMoved, onEnded, onCancelled;

 private:
  friend class EventDispatcher;
  bool swallow_ = false;
  std::vector<Touch> claimed_;  // the touches this listener holds, as last seen
};

class CustomListener : public EventListener {
 public:
  static Ptr<CustomListener> create(std::string name, std::function<void(CustomEvent&)> callback);
  CustomListener() : EventListener(Kind::Custom) {}
  std::string eventName;
  std::function<void(CustomEvent&)> callback;
};

class KeyboardListener : public EventListener {
 public:
  static Ptr<KeyboardListener> create();
  KeyboardListener() : EventListener(Kind::Keyboard) {}
  std::function<void(Key)> onPressed, onReleased;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class EventDispatcher {
 public:
  void addListener(Ptr<EventListener> listener, Node* node);
  void addListener(Ptr<EventListener> listener, int fixedPriority);
  // A custom listener at fixed priority 1.
  Ptr<CustomListener> addCustomListener(const std::string& name, std::function<void(CustomEvent&)> callback);
  void removeListener(EventListener* listener);
  void removeListenersFor(Node* node, bool recursive = false);
  void removeCustomListeners(const std::string& name);
  void removeAll();

  // A paused node's listeners hear nothing until resumed.
  void pauseListenersFor(Node* node, bool recursive = false);
  void resumeListenersFor(Node* node, bool recursive = false);

  void dispatchCustom(const std::string& name, Value data = {}, void* userData = nullptr);
  void dispatchCustom(CustomEvent& event);
  void dispatchTouch(TouchPhase phase, Touch& touch);
  // Cancels every touch that a listener holds.
  void cancelAllTouches();
  void dispatchKey(Key key, bool pressed);

  // Off while a transition runs: touches are dropped, named events still go out.
  void setTouchEnabled(bool on) { touchEnabled_ = on; }
  bool touchEnabled() const { return touchEnabled_; }

  // The tree whose drawing order ranks node-bound listeners.
  void setRoot(Node* root) { root_ = root; }

  size_t listenerCount() const;
  // The nodes of the node-bound touch listeners that would hear a touch now, so that a test driver can aim at them.
  std::vector<Node*> touchNodes() const;

 private:
  void add(Ptr<EventListener> listener);
  std::vector<Ptr<EventListener>> ordered(EventListener::Kind kind);
  bool hears(const EventListener& l) const;
  template <class Fn>
  void forNodeListeners(Node* node, bool recursive, Fn fn);

  std::vector<Ptr<EventListener>> listeners_;
  Node* root_ = nullptr;
  bool touchEnabled_ = true;
  uint64_t nextOrder_ = 0;
  int dispatching_ = 0;
};

}  // namespace engine
