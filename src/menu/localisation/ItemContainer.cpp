/*
 * Reads menu texts from an XML asset into a list of named items. Load reads the file and passes
 * its content to Parse, which fills the fixed labels through the kFields table and collects the
 * other child elements in texts. Parse, IsMenuLabel and AllFields share that table, so a new label
 * needs a row there to be read into its member. A failure returns an empty optional, with the
 * reason in error if the caller passed one.
 */
#include "menu/localisation/ItemContainer.h"

#include <pugixml.hpp>

#include "platform/core/Assets.h"
#include "platform/core/Files.h"

namespace moto {

namespace {

// Pairs an element name with a pointer to the Item member that holds its text, so one loop can
// serve all the labels.
struct Field {
  const char* element;
  std::string Item::*member;
};

const Field kFields[] = {
    {"singleRace", &Item::singleRace},
    {"multiplayer", &Item::multiplayer},
    {"garage", &Item::garage},
    {"shop", &Item::shop},
    {"options", &Item::options},
    {"exit", &Item::exit},
    {"level_acma", &Item::level_acma},
    {"race", &Item::race},
    {"mltpQuickRace", &Item::mltpQuickRace},
    {"mltpFriend", &Item::mltpFriend},
    {"mltpTournament", &Item::mltpTournament},
    {"mltpPlayer1", &Item::mltpPlayer1},
    {"mltpPlayer2", &Item::mltpPlayer2},
    {"mltpPlayer3", &Item::mltpPlayer3},
    {"mltpPlayer4", &Item::mltpPlayer4},
    {"mltpPlayer1Race", &Item::mltpPlayer1Race},
    {"mltpPlayer2Race", &Item::mltpPlayer2Race},
    {"mltpPlayer3Race", &Item::mltpPlayer3Race},
    {"mltpPlayer4Race", &Item::mltpPlayer4Race},
    {"tournamentAmator", &Item::tournamentAmator},
    {"tournamentProf", &Item::tournamentProf},
    {"tournamentAllstar", &Item::tournamentAllstar},
    {"lowterrainquality", &Item::lowterrainquality},
    {"mediumterrainquality", &Item::mediumterrainquality},
    {"highterrainquality", &Item::highterrainquality},
    {"bttnOn", &Item::bttnOn},
    {"bttnOFF", &Item::bttnOFF},
    {"button", &Item::button},
    {"tilt", &Item::tilt},
};

bool IsMenuLabel(const std::string& element) {
  for (const Field& f : kFields)
    if (element == f.element) return true;
  return false;
}

}  // namespace

// Searches texts only, so the labels of kFields are not found here. The first of several equal
// names wins. The empty result is static because a reference to it is returned.
const std::string& Item::Text(const std::string& field) const {
  static const std::string kNone;
  for (const auto& [name, value] : texts)
    if (name == field) return value;
  return kNone;
}

std::vector<std::pair<std::string, std::string>> Item::AllFields() const {
  std::vector<std::pair<std::string, std::string>> out;
  for (const Field& f : kFields) out.emplace_back(f.element, this->*f.member);
  out.insert(out.end(), texts.begin(), texts.end());
  return out;
}

// The loop runs to the end, so the last of several items with the same name wins. The result
// points into items and is null when no name matches.
const Item* ItemContainer::Find(const std::string& name) const {
  const Item* found = nullptr;
  for (const Item& item : items)
    if (item.name == name) found = &item;
  return found;
}

std::optional<ItemContainer> ItemContainer::Parse(const std::string& xml, std::string* error) {
  pugi::xml_document doc;
  if (const pugi::xml_parse_result r =
          doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
      !r) {
    if (error) *error = std::string("not XML: ") + r.description() + " at byte " + std::to_string(r.offset);
    return std::nullopt;
  }
  const pugi::xml_node root = doc.document_element();
  if (std::string(root.name()) != "ItemCollection") {
    if (error) *error = "its root is <" + std::string(root.name()) + ">, not <ItemCollection>";
    return std::nullopt;
  }
  ItemContainer container;
  // Without an Items element pugixml yields a null node with no children, so the result is an
  // empty container, not an error.
  for (const pugi::xml_node node : root.child("Items").children("Item")) {
    Item item;
    item.name = node.attribute("name").as_string();
    // A label whose element is absent becomes an empty string.
    for (const Field& f : kFields) item.*f.member = node.child(f.element).text().as_string();
    for (const pugi::xml_node field : node.children()) {
      if (field.type() != pugi::node_element || IsMenuLabel(field.name())) continue;
      item.texts.emplace_back(field.name(), field.text().as_string());
      // An attribute with an empty value is still recorded; without the attribute no entry is
      // added.
      if (const pugi::xml_attribute w = field.attribute("written"))
        item.written.emplace_back(field.name(), w.value());
    }
    container.items.push_back(std::move(item));
  }
  return container;
}

std::optional<ItemContainer> ItemContainer::Load(const std::string& path, std::string* error) {
  // The caller gives the path without its extension.
  const auto text = ReadFile(AssetPath(path + ".xml"));
  if (!text) {
    if (error) *error = "cannot be read";
    return std::nullopt;
  }
  return Parse(*text, error);
}

}  // namespace moto
