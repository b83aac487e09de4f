#pragma once

// Angle functions of the gameplay code. The cosine and sine are truncated Taylor series used
// without range reduction, so they drift away from the true values as |x| grows (at pi the
// cosine gives about -0.976); the laser aim relies on exactly these values.
float TaylorCos(float radians);
float TaylorSin(float radians);
float RadiansToDegrees(float radians);
