#include "actions/Instants.h"

namespace engine {

void CallFunc::update(float) {
  // A copy, so that the function outlives anything it does to this action.
  if (auto function = function_) function();
}

Ptr<Action> CallFunc::clone() const { return make<CallFunc>(function_); }
Ptr<FiniteTimeAction> CallFunc::reverse() const { return make<CallFunc>(function_); }

Ptr<Action> Show::clone() const { return make<Show>(); }
Ptr<FiniteTimeAction> Show::reverse() const { return make<Hide>(); }
Ptr<Action> Hide::clone() const { return make<Hide>(); }
Ptr<FiniteTimeAction> Hide::reverse() const { return make<Show>(); }
Ptr<Action> RemoveSelf::clone() const { return make<RemoveSelf>(cleanup_); }
Ptr<Action> Place::clone() const { return make<Place>(position_); }

}  // namespace engine
