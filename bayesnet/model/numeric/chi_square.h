#pragma once

// The chi-square distribution with k degrees of freedom. A k below 1 gives NaN.

double ChiSquareDensity(double x, int k);

// P(X <= x), for any x however large.
double ChiSquareCdf(double x, int k);

// An x whose ChiSquareCdf is within 1e-7 of p.
double ChiSquareInverse(double p, int k);
