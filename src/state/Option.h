#pragma once
// The saved options: three volumes (0 to 1), vibration, and the touch hints on the can.

class Option {
public:
    float bgmVol = 0.5f;
    float seVol = 0.5f;
    float uiseVol = 0.5f;
    bool vib = true;
    bool uiGuide = true;

    void Load(float bgm, float se, float uise, bool vib_, bool uig) {
        bgmVol = bgm;
        seVol = se;
        uiseVol = uise;
        vib = vib_;
        uiGuide = uig;
    }

    bool operator==(const Option&) const = default;
};
