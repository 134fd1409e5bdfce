// The price tags of the assembled scene: one beside every button that spends
// (each building and character row, the cave unlock, the skills' purchases and
// upgrades, the event characters' gem unlocks, the shop's exchanges and gem
// packs), each told how to read its price and its requirements.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace cavetap {

class DataController;
class CaveStages;
class GameTexts;
class Scene;
class SkillPanel;

// `packPrices`: what the store lists each gem pack for, by pack.
void AddPriceTags(Scene& scene, DataController& data, GameTexts& texts, CaveStages& field, SkillPanel& skills,
                  const std::map<std::string, std::string, std::less<>>& packPrices);

}  // namespace cavetap
