#pragma once
// The saved progress of one guest cat; entry k of the progress list belongs to roster entry k.

class Cats {
public:
    int exp = 0;          // friendship points, 0 to 2000
    int level = 1;        // dialogue tier shown in the cat book
    int maxExp = 2000;    // full friendship: the book shows the name instead of the nickname
    bool openFlag = false;

    void Load(const Cats& cat) {
        exp = cat.exp;
        level = cat.level;
        maxExp = cat.maxExp;
        openFlag = cat.openFlag;
    }

    bool operator==(const Cats&) const = default;
};
