// The price tags of the assembled scene: one beside every button that spends
// (each building and character row, the cave unlock, the skills' upgrades and
// the shop's exchanges), each told how to read its price and its requirements.
#pragma once

namespace cavetap {

class DataController;
class InstateManager;
class LocalManage;
class Scene;
class SkillManager;

void AddPriceTags(Scene& scene, DataController& data, LocalManage& texts, InstateManager& field, SkillManager& skills);

}  // namespace cavetap
