/*
 * Instantiates both templates for int, float and double in this one translation unit.
 */
#include "core/actions/DynamicNumber.h"
template class DynamicNumberInner<int>;
template class DynamicNumberInner<float>;
template class DynamicNumberInner<double>;
template class DynamicNumber<int>;
template class DynamicNumber<float>;
template class DynamicNumber<double>;
