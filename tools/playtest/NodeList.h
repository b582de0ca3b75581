#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace engine {
class Node;
}

namespace playtest {

// Gives each node a small number on first sight that it keeps for the run. Nodes are not changed or kept alive
// for it.
class NodeIds {
 public:
  int of(const engine::Node* node);

 private:
  std::unordered_map<uint64_t, int> ids_;  // by the node's serial
  int next_ = 1;
};

// The node list of the driver for the tree under `root`, in drawing order.
nlohmann::ordered_json listNodes(engine::Node* root, NodeIds& ids);
// One node's entry of that list.
nlohmann::ordered_json describeNode(engine::Node* node, NodeIds& ids);

// A class name without its namespaces or template arguments' namespaces: "engine::Sprite" gives "Sprite".
std::string className(const std::type_info& type);
// What the driver calls the running scene (see Playtest::scene()).
std::string sceneName();

}  // namespace playtest
