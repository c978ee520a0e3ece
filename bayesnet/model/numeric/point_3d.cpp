/*
 * Turns a point by rotating two coordinates in their plane and keeping the third. Each method
 * passes its pair in cyclic order, y-z, z-x or x-y, which gives all three the same sense of
 * rotation.
 */
#include "bayesnet/model/numeric/point_3d.h"

#include <cmath>
#include <utility>

namespace {

std::pair<double, double> RotateInPlane(double a, double b, double radians) {
  const double cosine = std::cos(radians);
  const double sine = std::sin(radians);
  return {cosine * a - sine * b, cosine * b + sine * a};
}

}  // namespace

CPoint3D CPoint3D::RotateX(double radians) const {
  const auto [y, z] = RotateInPlane(Y(), Z(), radians);
  return {X(), y, z};
}

CPoint3D CPoint3D::RotateY(double radians) const {
  // Z comes before X here: a quarter turn takes (0,0,1) to (1,0,0), up to rounding.
  const auto [z, x] = RotateInPlane(Z(), X(), radians);
  return {x, Y(), z};
}

CPoint3D CPoint3D::RotateZ(double radians) const {
  const auto [x, y] = RotateInPlane(X(), Y(), radians);
  return {x, y, Z()};
}
