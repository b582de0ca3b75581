#pragma once

#include <map>
#include <string>

namespace bake::rigs {

// Arithmetic over named numbers, as the motion library writes its key values: "1 + amount / 2", "period * 0.25".
// Numbers, names, + - * /, unary minus and parentheses. False with the reason on a syntax error or an unknown name.
bool evaluate(const std::string& text, const std::map<std::string, double>& names, double& out, std::string& error);

}  // namespace bake::rigs
