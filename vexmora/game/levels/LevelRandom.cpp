#include "LevelRandom.h"

#include <cstdlib>

// Stand-in until the platform's shared generator is linked in; the scaling stays the same.
double levelRandomUnit()
{
    return static_cast<double>(std::rand() % 2147483648LL) / 2147483648.0;
}
