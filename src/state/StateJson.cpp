#include "state/StateJson.h"

#include "platform/Portability.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace state {
namespace {

plat::Json text(const std::optional<std::string>& s) {
    return s ? plat::Json(*s) : plat::Json();
}

template <class T, class Fn>
plat::Json listJson(const std::vector<T>& list, Fn one) {
    plat::Json a = plat::Json::array();
    for (const T& t : list) a.push(one(t));
    return a;
}

}  // namespace

plat::Json floatJson(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    char buf[32];
    auto r = plat::toChars(buf, buf + sizeof buf, f);
    // The double nearest to the float's shortest decimal prints as that same decimal.
    return std::strtod(std::string(buf, r.ptr).c_str(), nullptr);
}

plat::Json playerJson(const Player& p) {
    plat::Json j = plat::Json::object();
    j.set("newPlayer", p.newPlayer);
    j.set("tutorial", p.tutorial);
    j.set("Gold", p.Gold);
    j.set("Dia", p.Dia);
    j.set("TotalGold", p.getTotalGold());
    j.set("TotalDia", p.getTotalDia());
    j.set("Life", p.Life);
    j.set("maxLife", p.maxLife);
    j.set("curCan", p.curCan);
    j.set("totalCan", p.totalCan);
    j.set("bestCan", p.bestCan);
    j.set("failCan", p.failCan);
    j.set("brokenheart", p.brokenheart);
    j.set("exp", p.exp);
    j.set("awareness", p.awareness);
    j.set("achRate", p.achRate);
    j.set("resetGameFlag", p.resetGameFlag);
    j.set("stage", p.stage);
    j.set("catNum", p.catNum);
    j.set("maxCatNum", p.maxCatNum);
    j.set("tablecloth", p.tablecloth);
    j.set("curMap", p.curMap);
    j.set("curDay", p.curDay);
    plat::Json coupon = plat::Json::array();
    for (bool b : p.coupon.flags()) coupon.push(b);
    j.set("coupon", std::move(coupon));
    return j;
}

plat::Json optionJson(const Option& o) {
    plat::Json j = plat::Json::object();
    j.set("bgmVol", floatJson(o.bgmVol));
    j.set("seVol", floatJson(o.seVol));
    j.set("uiseVol", floatJson(o.uiseVol));
    j.set("vib", o.vib);
    j.set("uiGuide", o.uiGuide);
    return j;
}

plat::Json catsJson(const std::vector<Cats>& cats) {
    return listJson(cats, [](const Cats& c) {
        plat::Json j = plat::Json::object();
        j.set("exp", c.exp);
        j.set("level", c.level);
        j.set("maxExp", c.maxExp);
        j.set("openFlag", c.openFlag);
        return j;
    });
}

plat::Json cansJson(const std::vector<CanData>& cans) {
    return listJson(cans, [](const CanData& c) {
        plat::Json j = plat::Json::object();
        j.set("openFlag", c.openFlag);
        j.set("curLevel", c.curLevel);
        return j;
    });
}

plat::Json itemsJson(const std::vector<Items>& items) {
    return listJson(items, [](const Items& it) {
        plat::Json j = plat::Json::object();
        j.set("name", text(it.name));
        j.set("type", text(it.type));
        j.set("possession", it.possession);
        return j;
    });
}

plat::Json questsJson(const std::vector<Quest>& quests) {
    return listJson(quests, [](const Quest& q) {
        plat::Json j = plat::Json::object();
        j.set("name", text(q.name));
        j.set("step", q.step);
        j.set("clear", q.clear);
        return j;
    });
}

}  // namespace state
