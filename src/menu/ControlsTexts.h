// The texts of the controls page and of the first-ride hints, in the
// player's language: the elements of the language document's entry that
// the fixed menu labels do not use, looked up by element name.
#pragma once

#include <map>
#include <string>

namespace moto {

class ControlsTexts {
 public:
  // The entry of "dil" index d in the document `path` ("items"); English
  // for any text the entry lacks; empty when the document cannot be read.
  static ControlsTexts Load(int d, const std::string& path = "items");
  static ControlsTexts Parse(const std::string& xml, int d);

  // The text of element `key`, or `key` itself when no language has it
  // (a missing text shows, it never blanks a button).
  std::string Get(const std::string& key) const;
  // Get(key) with every "{}" replaced by `a` in turn, then `b`.
  std::string Format(const std::string& key, const std::string& a, const std::string& b = {}) const;
  bool rightToLeft() const { return rightToLeft_; }

 private:
  std::map<std::string, std::string> texts_;
  bool rightToLeft_ = false;
};

}  // namespace moto
