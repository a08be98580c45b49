// The language document "items": one Item per language with the menu's
// labels in it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace moto {

struct Item {
  std::string name;
  std::string singleRace, multiplayer, garage, shop, options, exit, level_acma, race;
  std::string mltpQuickRace, mltpFriend, mltpTournament;
  std::string mltpPlayer1, mltpPlayer2, mltpPlayer3, mltpPlayer4;
  std::string mltpPlayer1Race, mltpPlayer2Race, mltpPlayer3Race, mltpPlayer4Race;
  std::string tournamentAmator, tournamentProf, tournamentAllstar;
  std::string lowterrainquality, mediumterrainquality, highterrainquality;
  std::string bttnOn, bttnOFF, button, tilt;
  // Every further field of the entry (the texts of the screens beyond the
  // menu's labels above), by element name, in document order.
  std::vector<std::pair<std::string, std::string>> texts;
  // A further field whose element carries written="...": (element, what a
  // component writes where the field's text is to show). The free-ride menu
  // writes its lines as " Free Ride Level1 Txt1" and so on.
  std::vector<std::pair<std::string, std::string>> written;

  // The further field `field`, "" when the entry has none.
  const std::string& Text(const std::string& field) const;
  // Every field but `name`, the menu's labels first, as (element, text).
  std::vector<std::pair<std::string, std::string>> AllFields() const;
};

struct ItemContainer {
  std::vector<Item> items;

  // The last entry named `name` (a later duplicate wins), or nullptr.
  const Item* Find(const std::string& name) const;

  // Reads the text resource `path` ("items" is assets/items.xml) and parses
  // it; nothing when the resource is missing, malformed or not an
  // "ItemCollection", with the reason in *error when given.
  static std::optional<ItemContainer> Load(const std::string& path, std::string* error = nullptr);
  static std::optional<ItemContainer> Parse(const std::string& xml, std::string* error = nullptr);
};

}  // namespace moto
