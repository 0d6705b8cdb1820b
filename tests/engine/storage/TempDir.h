#pragma once
// A fresh folder for a records test, removed with its contents at the end of the test.
#include "support/ScratchDir.h"

struct TempDir : support::ScratchDir {
    TempDir() : ScratchDir("records") {}
};
