#pragma once
// The saved progress of one can type: unlocked or not, and its enhancement level (1 to 10).

class CanData {
public:
    bool openFlag = false;
    int curLevel = 1;

    void Load(const CanData& can) {
        openFlag = can.openFlag;
        curLevel = can.curLevel;
    }

    bool operator==(const CanData&) const = default;
};
