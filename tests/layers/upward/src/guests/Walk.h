#pragma once
#include "state/Data.h"
#include "play/Control.h"
#include "guests/Other.h"
#include <vector>
