#pragma once

#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/uhugeint.hpp"

#include <cstdint>

namespace vellum {

//! 16 bytes holding one value of a numeric physical type; which member is valid follows from
//! the statistics' physical type alone.
struct NumericValueUnion {
	union Val {
		bool boolean;
		int8_t tinyint;
		int16_t smallint;
		int32_t integer;
		int64_t bigint;
		uint8_t utinyint;
		uint16_t usmallint;
		uint32_t uinteger;
		uint64_t ubigint;
		hugeint_t hugeint;
		uhugeint_t uhugeint;
		float float_;
		double double_;
	} value_;

	//! The member of type T, read or written without any check.
	template <class T>
	T &GetReferenceUnsafe();
	template <class T>
	const T &GetReferenceUnsafe() const {
		return const_cast<NumericValueUnion *>(this)->GetReferenceUnsafe<T>();
	}
};

template <>
inline bool &NumericValueUnion::GetReferenceUnsafe() {
	return value_.boolean;
}
template <>
inline int8_t &NumericValueUnion::GetReferenceUnsafe() {
	return value_.tinyint;
}
template <>
inline int16_t &NumericValueUnion::GetReferenceUnsafe() {
	return value_.smallint;
}
template <>
inline int32_t &NumericValueUnion::GetReferenceUnsafe() {
	return value_.integer;
}
template <>
inline int64_t &NumericValueUnion::GetReferenceUnsafe() {
	return value_.bigint;
}
template <>
inline uint8_t &NumericValueUnion::GetReferenceUnsafe() {
	return value_.utinyint;
}
template <>
inline uint16_t &NumericValueUnion::GetReferenceUnsafe() {
	return value_.usmallint;
}
template <>
inline uint32_t &NumericValueUnion::GetReferenceUnsafe() {
	return value_.uinteger;
}
template <>
inline uint64_t &NumericValueUnion::GetReferenceUnsafe() {
	return value_.ubigint;
}
template <>
inline hugeint_t &NumericValueUnion::GetReferenceUnsafe() {
	return value_.hugeint;
}
template <>
inline uhugeint_t &NumericValueUnion::GetReferenceUnsafe() {
	return value_.uhugeint;
}
template <>
inline float &NumericValueUnion::GetReferenceUnsafe() {
	return value_.float_;
}
template <>
inline double &NumericValueUnion::GetReferenceUnsafe() {
	return value_.double_;
}

} // namespace vellum
