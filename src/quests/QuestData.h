#pragma once
// The fixed description of one quest: title, description, rewards and its kind ("once" or
// "step", descriptive only). Built in code, never saved.
#include <string>
#include <utility>

class QuestData {
public:
    std::string name;
    std::string info;
    int rewardAwa = 0;
    int rewardGold = 0;
    int rewardDia = 0;
    std::string type;

    QuestData(std::string name_, std::string info_, int rewardAwa_, int rewardGold_,
              int rewardDia_, std::string type_)
        : name(std::move(name_)),
          info(std::move(info_)),
          rewardAwa(rewardAwa_),
          rewardGold(rewardGold_),
          rewardDia(rewardDia_),
          type(std::move(type_)) {}
};
