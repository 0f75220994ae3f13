#pragma once
#include "guests/Other.h"
