#pragma once

// Bernstein polynomials of four and five control values, the easing curves of the reels.
class BezierUtil {
public:
    // The quartic curve through p0 .. p4 at t in [0, 1].
    template <class T>
    static T calc(T t, T p0, T p1, T p2, T p3, T p4) {
        const T u = T(1) - t;
        return u * u * u * u * p0 + T(4) * t * u * u * u * p1 + T(6) * t * t * u * u * p2 +
               T(4) * t * t * t * u * p3 + t * t * t * t * p4;
    }

    // The cubic curve through p0 .. p3 at t in [0, 1].
    template <class T>
    static T calc(T t, T p0, T p1, T p2, T p3) {
        const T u = T(1) - t;
        return u * u * u * p0 + T(3) * t * u * u * p1 + T(3) * t * t * u * p2 + t * t * t * p3;
    }
};
