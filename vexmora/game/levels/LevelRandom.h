#pragma once

// A draw in [0, 1): the process-wide generator's value scaled by 2^-31.
double levelRandomUnit();
