// The shared test fixture (header only; this file keeps the support library non-empty).
#include "tests/support/fixture.h"
