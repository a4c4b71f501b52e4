// The one conversion of a script number (a double) to an integer field or
// argument. Every script function and every bound setter and argument,
// the generated wrappers included, converts through it, so that no script
// value converts with undefined behaviour.
#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

// The number truncated toward zero; NaN gives 0, numbers beyond T's range
// (infinities included) T's smallest or largest value. An enumeration
// converts through its underlying type; a floating type takes the number
// as it is, a float clamped to its finite range.
template <class T>
T ScriptNumberTo(double value)
{
	if constexpr (std::is_enum_v<T>) {
		return static_cast<T>(ScriptNumberTo<std::underlying_type_t<T>>(value));
	} else if constexpr (std::is_floating_point_v<T>) {
		if constexpr (sizeof(T) < sizeof(double)) {
			constexpr double most = std::numeric_limits<T>::max();
			if (!std::isnan(value)) {
				value = value > most ? most : value < -most ? -most : value;
			}
		}
		return static_cast<T>(value);
	} else {
		static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>,
		              "a script number converts to an integer, enumeration or floating type");
		using Limits = std::numeric_limits<T>;
		if (std::isnan(value)) {
			return 0;
		}
		// Both bounds are exact as doubles (0 or a power of two, less one
		// for the largest: compared with >=, the rounding up is harmless).
		if (value <= static_cast<double>(Limits::min())) {
			return Limits::min();
		}
		if (value >= static_cast<double>(Limits::max())) {
			return Limits::max();
		}
		return static_cast<T>(value);
	}
}
