#pragma once
// The windowed start path: the game on the SDL backend (src/app/RunDesktop.cpp, built into
// desktop_start when the SDL backend is, which sets CATCOUNTER_HAVE_SDL).
#include "app/CommandLine.h"

int runDesktop(const CommandLine& cl);
