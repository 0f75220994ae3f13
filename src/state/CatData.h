#pragma once
// The fixed description of one guest cat: number, name, nickname, which paw it reaches with,
// friendship thresholds and three tiers of five dialogue lines for the cat book. Never saved.
#include <string>
#include <vector>

class CatData {
public:
    CatData();
    CatData(int no, std::string name, std::string nickname, int footNum,
            std::vector<int> impLevel, std::vector<std::string> logLv1,
            std::vector<std::string> logLv2, std::vector<std::string> logLv3);

    int getNo() const { return no; }
    const std::string& getName() const { return name; }
    const std::string& getNickname() const { return nickname; }

private:
    int no = 0;
    std::string name;
    std::string nickname;

public:
    int footNum = 0;                    // index of the paw variant under the paw object
    std::vector<int> impLevel;          // 0, 800, 1600
    std::vector<std::string> logLv1;    // five lines each; narration is in parentheses
    std::vector<std::string> logLv2;
    std::vector<std::string> logLv3;
};
