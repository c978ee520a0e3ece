/*
 * Gives a vector of three doubles named coordinates, with rotations that return a new point and
 * leave this one unchanged.
 */
#pragma once

#include "bayesnet/model/numeric/vector.h"

class CPoint3D : public CDoubleVector {
 public:
  CPoint3D(double x, double y, double z) : CDoubleVector{x, y, z} {}

  double X() const { return (*this)[0]; }
  double Y() const { return (*this)[1]; }
  double Z() const { return (*this)[2]; }

  void SetX(double x) { Set(0, x); }
  void SetY(double y) { Set(1, y); }
  void SetZ(double z) { Set(2, z); }
  // The braces build a whole new CPoint3D, so all three elements are replaced at once.
  void SetXYZ(double x, double y, double z) { *this = {x, y, z}; }

  // The point turned about one axis, by the right-hand rule.
  [[nodiscard]] CPoint3D RotateX(double radians) const;
  [[nodiscard]] CPoint3D RotateY(double radians) const;
  [[nodiscard]] CPoint3D RotateZ(double radians) const;
};
