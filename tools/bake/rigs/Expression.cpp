/*
 * Computes the value of an arithmetic text with named numbers in a single pass, without building a
 * tree. Each grammar level is a method that calls the next tighter one and leaves its result in
 * out, while all of them advance the same position in the text. A false return passes straight up
 * to run, which hands over the reason; out may then hold a partial result.
 */
#include "rigs/Expression.h"

#include <cctype>
#include <cstdlib>

namespace bake::rigs {

namespace {

// Recursive descent: sum := product (('+'|'-') product)*; product := unary (('*'|'/') unary)*;
// unary := '-' unary | atom; atom := number | name | '(' sum ')'.
class Parser {
 public:
  // Both arguments are kept by reference and must outlive the parser.
  Parser(const std::string& text, const std::map<std::string, double>& names) : text_(text), names_(names) {}

  bool run(double& out, std::string& error) {
    if (!sum(out)) {
      error = error_;
      return false;
    }
    skipSpace();
    // Text left after a complete sum is an error: "2 3" stops at "3".
    if (at_ != text_.size()) {
      error = "unexpected \"" + text_.substr(at_) + "\" in \"" + text_ + "\"";
      return false;
    }
    return true;
  }

 private:
  void skipSpace() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }
  bool take(char c) {
    skipSpace();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  // Keeps the first reason and returns false, so callers can return it directly.
  bool fail(const std::string& reason) {
    if (error_.empty()) error_ = reason + " in \"" + text_ + "\"";
    return false;
  }

  // Folding as it reads makes operators group from the left: "8 - 3 - 2" goes 8, 5, 3. In "2 + 3 *
  // 4" product consumes "3 * 4" first, giving 14.
  bool sum(double& out) {
    if (!product(out)) return false;
    for (;;) {
      double rhs;
      if (take('+')) {
        if (!product(rhs)) return false;
        out += rhs;
      } else if (take('-')) {
        if (!product(rhs)) return false;
        out -= rhs;
      } else {
        return true;
      }
    }
  }
  bool product(double& out) {
    if (!unary(out)) return false;
    for (;;) {
      double rhs;
      if (take('*')) {
        if (!unary(rhs)) return false;
        out *= rhs;
      } else if (take('/')) {
        if (!unary(rhs)) return false;
        // Also catches a negative zero, which compares equal to 0.
        if (rhs == 0) return fail("a division by zero");
        out /= rhs;
      } else {
        return true;
      }
    }
  }
  bool unary(double& out) {
    if (take('-')) {
      if (!unary(out)) return false;
      out = -out;
      return true;
    }
    return atom(out);
  }
  bool atom(double& out) {
    if (take('(')) return sum(out) && (take(')') || fail("a missing \")\""));
    skipSpace();
    if (at_ >= text_.size()) return fail("a missing value");
    char c = text_[at_];
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
      const char* start = text_.c_str() + at_;
      char* end = nullptr;
      out = std::strtod(start, &end);
      // A lone "." passes the test above, but strtod consumes nothing.
      if (end == start) return fail("a bad number");
      at_ += size_t(end - start);
      return true;
    }
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      size_t begin = at_;
      while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_')) ++at_;
      std::string name = text_.substr(begin, at_ - begin);
      auto found = names_.find(name);
      if (found == names_.end()) return fail("an unknown name \"" + name + "\"");
      out = found->second;
      return true;
    }
    return fail(std::string("an unexpected \"") + c + "\"");
  }

  const std::string& text_;
  const std::map<std::string, double>& names_;
  size_t at_ = 0;
  std::string error_;
};

}  // namespace

bool evaluate(const std::string& text, const std::map<std::string, double>& names, double& out, std::string& error) {
  return Parser(text, names).run(out, error);
}

}  // namespace bake::rigs
