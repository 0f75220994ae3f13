/*
 * Builds cat entries, either blank or from given values. A blank one already has three zero
 * thresholds and five empty lines per tier, so those positions can be indexed before real data
 * arrives.
 */
#include "state/CatData.h"

#include <utility>

CatData::CatData() : impLevel(3, 0), logLv1(5), logLv2(5), logLv3(5) {}

CatData::CatData(int no_, std::string name_, std::string nickname_, int footNum_,
                 std::vector<int> impLevel_, std::vector<std::string> logLv1_,
                 std::vector<std::string> logLv2_, std::vector<std::string> logLv3_)
    : no(no_),
      name(std::move(name_)),
      nickname(std::move(nickname_)),
      footNum(footNum_),
      impLevel(std::move(impLevel_)),
      logLv1(std::move(logLv1_)),
      logLv2(std::move(logLv2_)),
      logLv3(std::move(logLv3_)) {}
