/*
 * Reads one language's texts out of an XML document into a map and serves them by element name.
 * Parsing lays English down first and the chosen language over it, so gaps fall back to English. A
 * lookup then falls back to the key itself.
 */
#include "menu/ControlsTexts.h"

#include <pugixml.hpp>

#include "menu/localisation/ItemLoader.h"
#include "platform/core/Assets.h"
#include "platform/core/Files.h"

namespace moto {

namespace {

// Every child element of the entries named `key`; a later entry wins, as
// the menu labels' walk does.
void Collect(const pugi::xml_node& items, const std::string& key, std::map<std::string, std::string>& out) {
  for (const pugi::xml_node item : items.children("Item")) {
    if (key != item.attribute("name").as_string()) continue;
    // Text and comment nodes between the elements are skipped; an empty element is still stored,
    // as an empty string.
    for (const pugi::xml_node field : item.children())
      if (field.type() == pugi::node_element) out[field.name()] = field.text().as_string();
  }
}

}  // namespace

ControlsTexts ControlsTexts::Parse(const std::string& xml, int d) {
  ControlsTexts t;
  pugi::xml_document doc;
  // Unparsable input gives an object with no texts, so each lookup returns its own key.
  if (!doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8)) return t;
  const pugi::xml_node items = doc.child("ItemCollection").child("Items");
  Collect(items, "English", t.texts_);
  std::map<std::string, std::string> own;
  Collect(items, ItemLoader::KeyOfLanguage(d), own);
  // An empty translation does not displace the English text.
  for (auto& [k, v] : own)
    if (!v.empty()) t.texts_[k] = std::move(v);
  t.rightToLeft_ = std::string(ItemLoader::KeyOfLanguage(d)) == "Arabic";
  return t;
}

ControlsTexts ControlsTexts::Load(int d, const std::string& path) {
  const auto text = ReadFile(AssetPath(path + ".xml"));
  return text ? Parse(*text, d) : ControlsTexts{};
}

std::string ControlsTexts::Get(const std::string& key) const {
  auto it = texts_.find(key);
  return it != texts_.end() ? it->second : key;
}

std::string ControlsTexts::Format(const std::string& key, const std::string& a, const std::string& b) const {
  std::string s = Get(key);
  for (const std::string* arg : {&a, &b}) {
    const std::size_t at = s.find("{}");
    // With fewer places than arguments the rest are dropped: "Press {}" takes only the first.
    if (at == std::string::npos) break;
    s.replace(at, 2, *arg);
  }
  return s;
}

}  // namespace moto
