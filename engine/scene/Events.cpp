/*
 * Keeps one list of listeners and hands touches, named events and keys to those of the matching
 * kind. Each dispatch sorts a counted copy through ordered(), then asks hears() right before
 * calling a listener, so one that an earlier callback removed, paused or disabled is skipped, and
 * one added meanwhile waits for the next dispatch. Touches also have a memory: a listener that
 * accepts the start of a touch stores it in claimed_, and later phases reach only the holders of
 * that touch id.
 */
#include "scene/Events.h"

#include <algorithm>
#include <unordered_map>

#include "scene/Node.h"

namespace engine {

Ptr<TouchListener> TouchListener::create() { return make<TouchListener>(); }

// The node, the registration and the claimed touches are not copied, so the clone can be added on
// its own.
Ptr<TouchListener> TouchListener::clone() const {
  auto copy = make<TouchListener>();
  copy->swallow_ = swallow_;
  copy->onBegan = onBegan;
  copy->onMoved = onMoved;
  copy->onEnded = onEnded;
  copy->onCancelled = onCancelled;
  return copy;
}

Ptr<CustomListener> CustomListener::create(std::string name, std::function<void(CustomEvent&)> callback) {
  auto l = make<CustomListener>();
  l->eventName = std::move(name);
  l->callback = std::move(callback);
  return l;
}

Ptr<KeyboardListener> KeyboardListener::create() { return make<KeyboardListener>(); }

void EventDispatcher::add(Ptr<EventListener> listener) {
  listener->registered_ = true;
  // Breaks ties in ordered(): of two equals, the one added first hears first. A listener removed
  // and added again goes behind its equals.
  listener->order_ = nextOrder_++;
  listeners_.push_back(std::move(listener));
}

void EventDispatcher::addListener(Ptr<EventListener> listener, Node* node) {
  // A listener that is already registered keeps its old node or priority; it has to be removed
  // before it can be bound anew.
  if (!listener || !node || listener->registered_) return;
  listener->node_ = node;
  listener->fixedPriority_ = 0;
  add(std::move(listener));
}

void EventDispatcher::addListener(Ptr<EventListener> listener, int fixedPriority) {
  if (!listener || listener->registered_) return;
  listener->node_ = nullptr;
  listener->fixedPriority_ = fixedPriority;
  add(std::move(listener));
}

Ptr<CustomListener> EventDispatcher::addCustomListener(const std::string& name,
                                                       std::function<void(CustomEvent&)> callback) {
  auto l = CustomListener::create(name, std::move(callback));
  addListener(l, 1);
  return l;
}

void EventDispatcher::removeListener(EventListener* listener) {
  if (!listener) return;
  // A dispatch under way may still hold this listener in its copy; hears() reads the flag and
  // skips it.
  listener->registered_ = false;
  // Dispatch works on its own counted copy of the list, so erasing here is safe mid-dispatch.
  std::erase_if(listeners_, [&](const Ptr<EventListener>& l) { return l.get() == listener; });
}

// Climbs from the node through its parents, so with `recursive` set it accepts top and its
// descendants, and without it top alone.
static bool isInside(const Node* node, const Node* top, bool recursive) {
  for (const Node* n = node; n; n = n->parent()) {
    if (n == top) return true;
    if (!recursive) break;
  }
  return false;
}

// fn runs while listeners_ itself is being walked, so it must not add or remove listeners.
template <class Fn>
void EventDispatcher::forNodeListeners(Node* node, bool recursive, Fn fn) {
  for (auto& l : listeners_)
    if (l->node_ && isInside(l->node_, node, recursive)) fn(*l);
}

void EventDispatcher::removeListenersFor(Node* node, bool recursive) {
  // Collected first, because removeListener() erases from the list that the walk goes through.
  std::vector<EventListener*> doomed;
  forNodeListeners(node, recursive, [&](EventListener& l) { doomed.push_back(&l); });
  for (auto* l : doomed) removeListener(l);
}

void EventDispatcher::removeCustomListeners(const std::string& name) {
  std::vector<EventListener*> doomed;
  for (auto& l : listeners_)
    if (l->kind() == EventListener::Kind::Custom && static_cast<CustomListener&>(*l).eventName == name)
      doomed.push_back(l.get());
  for (auto* l : doomed) removeListener(l);
}

void EventDispatcher::removeAll() {
  for (auto& l : listeners_) l->registered_ = false;
  listeners_.clear();
}

// Marks the listeners registered at this moment; one added to the node afterwards is not paused by
// this call.
void EventDispatcher::pauseListenersFor(Node* node, bool recursive) {
  forNodeListeners(node, recursive, [](EventListener& l) { l.paused_ = true; });
}

void EventDispatcher::resumeListenersFor(Node* node, bool recursive) {
  forNodeListeners(node, recursive, [](EventListener& l) { l.paused_ = false; });
}

size_t EventDispatcher::listenerCount() const { return listeners_.size(); }

// Nodes come in the order their listeners were added, and a node with two such listeners appears
// twice. The touch switch is not looked at.
std::vector<Node*> EventDispatcher::touchNodes() const {
  std::vector<Node*> nodes;
  for (auto& l : listeners_)
    if (l->kind() == EventListener::Kind::Touch && l->node_ && hears(*l)) nodes.push_back(l->node_);
  return nodes;
}

// A listener without a node needs no stage: only its own flags count.
bool EventDispatcher::hears(const EventListener& l) const {
  return l.registered_ && l.enabled_ && !l.paused_ && (!l.node_ || l.node_->isRunning());
}

// Fixed negative priorities first, then nodes from the top of the drawing down, then fixed positive ones.
std::vector<Ptr<EventListener>> EventDispatcher::ordered(EventListener::Kind kind) {
  std::vector<Ptr<EventListener>> result;
  for (auto& l : listeners_)
    if (l->kind() == kind) result.push_back(l);
  std::unordered_map<const Node*, size_t> drawIndex;
  if (root_) {
    std::vector<Node*> order;
    root_->collectInDrawOrder(order);
    for (size_t i = 0; i < order.size(); ++i) drawIndex[order[i]] = i;
  }
  // Lower pairs hear first. Priority -10 gives {0, -10}, a node drawn at index 5 gives {1, -5} and
  // so beats index 2 with {1, -2}, and priority 1 gives {2, 1}. Priority 0 also falls in the last
  // group, after the nodes. A node outside the root's tree ranks level with index 0, behind the
  // other drawn nodes.
  auto rank = [&](const EventListener& l) -> std::pair<int, long> {
    if (!l.node_) return {l.fixedPriority_ < 0 ? 0 : 2, l.fixedPriority_};
    auto it = drawIndex.find(l.node_);
    return {1, it == drawIndex.end() ? 0 : -long(it->second)};
  };
  std::stable_sort(result.begin(), result.end(), [&](const auto& a, const auto& b) {
    auto ra = rank(*a), rb = rank(*b);
    if (ra != rb) return ra < rb;
    return a->order_ < b->order_;
  });
  return result;
}

void EventDispatcher::dispatchCustom(const std::string& name, Value data, void* userData) {
  CustomEvent event{name, std::move(data), userData};
  dispatchCustom(event);
}

// The listeners share one event object, so what one callback changes in it is seen by the next.
void EventDispatcher::dispatchCustom(CustomEvent& event) {
  for (auto& l : ordered(EventListener::Kind::Custom)) {
    auto& custom = static_cast<CustomListener&>(*l);
    if (hears(custom) && custom.eventName == event.name && custom.callback) custom.callback(event);
  }
}

void EventDispatcher::dispatchTouch(TouchPhase phase, Touch& touch) {
  // Cancels pass even when touches are off, so that claims made earlier can still be released.
  if (!touchEnabled_ && phase != TouchPhase::Cancelled) return;
  for (auto& l : ordered(EventListener::Kind::Touch)) {
    auto& t = static_cast<TouchListener&>(*l);
    if (phase == TouchPhase::Began) {
      if (!hears(t) || !t.onBegan) continue;
      if (t.onBegan(touch)) {
        // Without swallowing the loop goes on, so several listeners can claim the same touch and
        // each hears its later phases.
        t.claimed_.push_back(touch);
        if (t.swallow_) break;
      }
      continue;
    }
    auto it = std::find_if(t.claimed_.begin(), t.claimed_.end(), [&](const Touch& c) { return c.id == touch.id; });
    if (it == t.claimed_.end()) continue;
    if (phase == TouchPhase::Moved)
      *it = touch;
    else
      t.claimed_.erase(it);
    // The claim is updated or dropped before this check, so a paused listener does not go on
    // holding a touch that has ended. It also means that a cancelAllTouches() made inside onEnded
    // no longer finds this touch.
    if (!hears(t)) continue;
    auto& handler = phase == TouchPhase::Moved ? t.onMoved : phase == TouchPhase::Ended ? t.onEnded : t.onCancelled;
    if (handler) handler(touch);
    if (t.swallow_) break;
  }
}

void EventDispatcher::cancelAllTouches() {
  for (auto& l : ordered(EventListener::Kind::Touch)) {
    auto& t = static_cast<TouchListener&>(*l);
    // Taken out before the callbacks, so a nested call finds nothing left to cancel. Claims go
    // even when the listener cannot hear, and onCancelled gets the touch as last stored.
    auto claimed = std::exchange(t.claimed_, {});
    for (auto& touch : claimed) {
      if (hears(t) && t.onCancelled) t.onCancelled(touch);
    }
  }
}

// Keys are neither claimed nor swallowed: each keyboard listener that hears gets the key, even
// while touches are off.
void EventDispatcher::dispatchKey(Key key, bool pressed) {
  for (auto& l : ordered(EventListener::Kind::Keyboard)) {
    auto& k = static_cast<KeyboardListener&>(*l);
    if (!hears(k)) continue;
    auto& handler = pressed ? k.onPressed : k.onReleased;
    if (handler) handler(key);
  }
}

}  // namespace engine
